// The leaderboard's HTTP(S) front: an event-driven server on Boost.Beast that holds thousands of
// open connections on a few threads, refuses hostile or broken clients by its limits, and hands
// each well-framed request to the handler its route names.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel::server {

struct TlsFiles {
    std::string certFile;  // PEM certificate chain of the server
    std::string keyFile;   // PEM private key
};

// What one instance lets its clients do. A value of 0 for a count or a rate means "no limit".
struct HttpLimits {
    std::size_t maxConnections = 20000;           // open at once; more are answered 503 and closed
    std::size_t maxConnectionsPerAddress = 256;   // open at once from one client address; 503
    std::size_t maxHeaderBytes = 8192;            // request line and header lines together; 431
    std::size_t maxHeaderCount = 64;              // header lines; 431
    std::size_t maxBodyBytes = 8192;              // 413
    std::chrono::milliseconds headerTimeout{10000};  // TLS handshake, or first byte to end of header; 408
    std::chrono::milliseconds bodyTimeout{10000};    // end of header to end of body; 408
    std::chrono::milliseconds idleTimeout{30000};    // a kept-alive connection with no request; closed
    std::chrono::milliseconds writeTimeout{10000};   // a reply the client does not take; closed
    int requestsPerAddressPerMinute = 1200;          // 429 with Retry-After past it
    int maxRequestsPerConnection = 10000;            // then the reply says Connection: close
    int ioThreads = 2;
    // Proxies in front (HAProxy with "option forwardfor"): their connections are not limited
    // per address, and the last X-Forwarded-For address of their requests is the client's.
    std::vector<std::string> trustedProxies;
};

// Why a client was refused or dropped, for the metrics.
enum class Refusal {
    Connections,          // 503: the instance holds its most connections
    AddressConnections,   // 503: the client's address holds its most connections
    HeaderTooLarge,       // 431
    TooManyHeaders,       // 431
    BodyTooLarge,         // 413
    SlowHeader,           // 408 (or dropped, during a TLS handshake)
    SlowBody,             // 408
    RequestRate,          // 429
    Framing,              // 400: broken request, duplicate or malformed Content-Length, Transfer-Encoding
};
const char* RefusalName(Refusal r);
inline constexpr Refusal kAllRefusals[] = {Refusal::Connections,  Refusal::AddressConnections, Refusal::HeaderTooLarge,
                                          Refusal::TooManyHeaders, Refusal::BodyTooLarge,      Refusal::SlowHeader,
                                          Refusal::SlowBody,       Refusal::RequestRate,        Refusal::Framing};

struct HttpRequest {
    std::string method;
    std::string path;   // the target up to any "?"
    std::string query;  // what follows the "?", as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string clientAddress;  // the peer's, or the one a trusted proxy forwarded for

    // The value of query parameter `name` ("day=2027-01-04&name=Ada", %XX and "+" decoded);
    // empty when it is missing or its escapes are broken.
    std::string Param(std::string_view name) const;
    // The value of the one header of this name (case-insensitive); empty when there is none.
    std::string Header(std::string_view name) const;
    std::size_t HeaderCount(std::string_view name) const;
};

struct HttpResponse {
    int status = 200;
    std::string contentType;  // none when empty
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    bool close = false;  // end the connection after this reply

    void SetHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};

// One answered request (or refused client), after its reply went out.
struct HttpExchange {
    std::string method;  // "-" when the request was refused before its line was read
    std::string path;
    std::string route;   // the route's path, or "" for none (unknown path, refusal)
    std::string clientAddress;
    int status = 0;
    double milliseconds = 0;  // from the request's first byte to its reply written
    std::size_t bodyBytes = 0;
    std::optional<Refusal> refusal;
};

class HttpServer {
public:
    // Sends the reply. Callable once, from any thread; the handler may keep it and answer later.
    using Respond = std::function<void(HttpResponse)>;
    using Handler = std::function<void(HttpRequest&, Respond)>;

    struct Observers {
        std::function<void(const HttpExchange&)> answered;  // on an I/O thread, once per reply
        std::function<void(const std::string&)> log;        // failures of the server itself
    };

    HttpServer(HttpLimits limits, Observers observers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Before Start. A request whose method and path match no route gets 404 (through `Otherwise`
    // when one is set). Handlers run on the I/O threads: work that waits goes elsewhere.
    // `maxBodyBytes` above 0 lets this route's requests carry bodies up to that size instead of
    // the limits' own.
    void Route(std::string method, std::string path, Handler handler, std::size_t maxBodyBytes = 0);
    void Otherwise(Handler handler);

    // Binds host:port (0: any free port), starts the I/O threads and returns the port. Throws
    // std::runtime_error when the certificate files do not load or the address cannot be bound.
    int Start(const std::string& host, int port, const std::optional<TlsFiles>& tls);
    // Stops accepting, closes idle connections, waits a little for replies in progress, ends.
    void Stop();

    std::size_t OpenConnections() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace zel::server
