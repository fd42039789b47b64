// The sessions behind HttpServer: one per connection, each on its own strand, reading a request
// in phases (waiting, header, body) each under its own deadline, so a slow or idle client costs
// a socket and a few kilobytes, never a thread; then the request goes to its route's handler.
#include "HttpServer.h"

#include "FormBody.h"

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace zel::server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

// The switch has no default, so a compiler that checks enum switches can point out a Refusal added
// without a name. The "unknown" at the end serves a value outside the enum.
const char* RefusalName(Refusal r) {
    switch (r) {
        case Refusal::Connections: return "connections";
        case Refusal::AddressConnections: return "address_connections";
        case Refusal::HeaderTooLarge: return "header_too_large";
        case Refusal::TooManyHeaders: return "too_many_headers";
        case Refusal::BodyTooLarge: return "body_too_large";
        case Refusal::SlowHeader: return "slow_header";
        case Refusal::SlowBody: return "slow_body";
        case Refusal::RequestRate: return "request_rate";
        case Refusal::Framing: return "framing";
    }
    return "unknown";
}

namespace {

// The size test must come first: std::equal reads as many characters from `b` as `a` has. The
// casts matter because std::tolower is undefined for negative values, which a plain char above 127
// can be.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Going through the JSON library escapes quotes and control characters in the message.
// ErrorReply(404, "no such path") gives the body {"error":"no such path"}.
HttpResponse ErrorReply(int status, const std::string& message) {
    HttpResponse r;
    r.status = status;
    r.contentType = "application/json";
    r.body = nlohmann::json{{"error", message}}.dump();
    return r;
}

// How long a refused client is given to take its refusal, and how long a closing connection
// waits for the client's end before the socket goes.
constexpr std::chrono::milliseconds kRefusalTimeout{2000};
constexpr std::chrono::milliseconds kLingerTimeout{1000};

// Written to the socket as it stands, ahead of the real reply. The array also holds a terminating
// zero, which is why the write in HeaderRead sends one byte less than its size.
constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

// Open connections and the request budget of each client address. The budget is a bucket that
// holds a minute's worth of requests and refills at that rate, so a client may come in bursts
// but not exceed the rate over a minute.
class AddressBook {
public:
    // Keeps a reference, so the limits must outlive the book; Impl declares `limits` before
    // `addresses` for that reason.
    explicit AddressBook(const HttpLimits& limits) : limits_(limits) {}

    // Counts the connection unless it returns false, so Disconnect must be called only after a
    // true. With a limit of 256 the 256th connection gets in and the 257th does not. A limit of 0
    // still counts but refuses nobody.
    bool Connect(const std::string& address) {
        std::lock_guard lock(mutex_);
        Entry& e = Find(address, Clock::now());
        if (limits_.maxConnectionsPerAddress && e.connections >= limits_.maxConnectionsPerAddress) return false;
        ++e.connections;
        return true;
    }
    // The entry stays even at zero connections, because it also holds the request budget: dropping
    // it here would hand a client a full bucket for reconnecting.
    void Disconnect(const std::string& address) {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(address);
        if (it != entries_.end() && it->second.connections > 0) --it->second.connections;
    }
    // 0 when the request may go on; otherwise the whole seconds until it could.
    int TakeRequest(const std::string& address) {
        if (limits_.requestsPerAddressPerMinute <= 0) return 0;
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        // Sweeping has to come before Find, since it may erase the very entry that the reference
        // `e` would point to.
        Sweep(now);
        Entry& e = Find(address, now);
        const double capacity = limits_.requestsPerAddressPerMinute;
        const double perSecond = capacity / 60.0;
        // Tokens are added for the time since the last request, up to the capacity. At 1200 a
        // minute that is 20 tokens a second: 0.5 seconds after the last request, 10 are back.
        // Nothing runs in the background to refill buckets.
        e.tokens = std::min(capacity, e.tokens + std::chrono::duration<double>(now - e.refilled).count() * perSecond);
        e.refilled = now;
        if (e.tokens >= 1) {
            e.tokens -= 1;
            return 0;
        }
        // Time until one whole token is there, rounded up. At 6 a minute, 0.1 tokens a second, a
        // bucket holding 0.4 gives 0.6 / 0.1 = 6 seconds. At least 1 is returned because 0 means
        // "go on". A refused request takes no token.
        return std::max(1, static_cast<int>(std::ceil((1 - e.tokens) / perSecond)));
    }

private:
    struct Entry {
        std::size_t connections = 0;
        // Fractional, so that short gaps between requests still add their share of a token.
        double tokens = 0;
        // When `tokens` was last brought up to date; Sweep also reads it as the time of the
        // address's last request.
        Clock::time_point refilled;
    };
    // The caller must hold `mutex_`. A new address starts with a full bucket, so its first burst
    // is let through. The reference stays valid when the table grows, but not once its entry is
    // erased.
    Entry& Find(const std::string& address, Clock::time_point now) {
        auto [it, fresh] = entries_.try_emplace(address);
        if (fresh) {
            it->second.tokens = limits_.requestsPerAddressPerMinute;
            it->second.refilled = now;
        }
        return it->second;
    }
    // An address with no connection whose bucket has had a minute to fill up again is as good
    // as new: forgotten, so the table does not grow with every address ever seen.
    void Sweep(Clock::time_point now) {
        // The whole table is walked with the mutex held, so this happens at most once a minute
        // rather than on every request.
        if (now - lastSweep_ < std::chrono::seconds(60)) return;
        lastSweep_ = now;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.connections == 0 && now - it->second.refilled >= std::chrono::seconds(60))
                it = entries_.erase(it);
            else
                ++it;
        }
    }

    const HttpLimits& limits_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    Clock::time_point lastSweep_ = Clock::now();
};

// Gives plain and TLS sessions, which are different template instances, one type under which the
// server can list and close them.
class SessionBase {
public:
    virtual ~SessionBase() = default;
    // On Stop, from any thread: closes the connection unless a reply is under way.
    virtual void Shut() = 0;
};

}  // namespace

// The first match wins when a name is repeated; HeaderCount tells a caller whether it was. A
// missing header and one with an empty value look the same here.
std::string HttpRequest::Header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (SameName(n, name)) return v;
    return {};
}

// Parses the whole query on each call, so an error anywhere in it empties the answer for every
// name, not just for the broken parameter.
std::string HttpRequest::Param(std::string_view name) const {
    const FormFields form = ParseForm(query);
    if (!form.error.empty()) return {};
    const auto it = form.values.find(name);
    return it == form.values.end() ? std::string() : it->second;
}

std::size_t HttpRequest::HeaderCount(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& h) { return SameName(h.first, name); }));
}

// What the acceptor, the sessions and the public class share. Member order matters: `largestBody`
// and `addresses` are both initialised from `limits`, which therefore has to come first.
struct HttpServer::Impl {
    Impl(HttpLimits l, Observers o) : limits(std::move(l)), observers(std::move(o)), addresses(limits) {}

    struct RouteEntry {
        std::string method, path;
        Handler handler;
        std::size_t maxBodyBytes = 0;
    };

    HttpLimits limits;
    Observers observers;
    std::vector<RouteEntry> routes;
    std::size_t largestBody = limits.maxBodyBytes;  // the limits' own, or a route's larger one
    Handler otherwise;
    AddressBook addresses;
    // Sessions admitted and not yet destroyed: raised in OnAccepted, lowered in the session's
    // destructor. Those accepted just to be told 503 are not counted.
    std::atomic<std::size_t> open{0};
    std::atomic<bool> stopping{false};
    std::mutex sessionsMutex;
    // Weak pointers, so being listed does not keep a session alive; its pending handlers do that.
    // The raw pointer is the key because the destructor must find its entry when the weak pointer
    // has already expired.
    std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;

    // Declared after what the sessions touch: destroying it destroys the sessions still queued.
    asio::io_context ioc;
    // When set, OnAccepted wraps each new connection in TLS; when empty, connections are plain.
    std::optional<asio::ssl::context> tls;
    // Accepting, the pause after an error and closing all run on this strand, so they need no lock
    // among themselves.
    tcp::acceptor acceptor{asio::make_strand(ioc)};
    asio::steady_timer acceptPause{acceptor.get_executor()};
    std::vector<std::thread> threads;
    bool started = false;

    void Accept();
    void OnAccepted(tcp::socket socket);
    template <typename Stream>
    void Launch(Stream stream, std::string address, bool viaProxy, std::optional<Refusal> refusal);

    // The entry is erased in the session's destructor, before its memory can be reused, so a new
    // session at the same address does not meet an old key.
    void Register(SessionBase* s, std::weak_ptr<SessionBase> w) {
        std::lock_guard lock(sessionsMutex);
        sessions.emplace(s, std::move(w));
    }
    void Unregister(SessionBase* s) {
        std::lock_guard lock(sessionsMutex);
        sessions.erase(s);
    }
    void Log(const std::string& line) const {
        if (observers.log) observers.log(line);
    }
};

namespace {

// The last address of X-Forwarded-For: the one the proxy itself added; any before it came
// from the client and prove nothing.
std::optional<std::string> LastForwardedAddress(const http::request<http::string_body>& m) {
    std::string last;
    for (const auto& f : m)
        if (SameName(std::string(f.name_string()), "X-Forwarded-For")) last = std::string(f.value());
    // With no comma the whole value is the candidate; from "a, b" it takes " b", and the two
    // erases below trim the blanks. An all-blank value becomes empty and fails to parse.
    const auto comma = last.rfind(',');
    std::string candidate = comma == std::string::npos ? last : last.substr(comma + 1);
    candidate.erase(0, candidate.find_first_not_of(" \t"));
    candidate.erase(candidate.find_last_not_of(" \t") + 1);
    beast::error_code ec;
    const auto address = asio::ip::make_address(candidate, ec);
    if (ec) return std::nullopt;
    // Printed back from the parsed form, so that different spellings of one IPv6 address share one
    // request budget.
    return address.to_string();
}

// A request passes through WaitForRequest, ReadHeader, HeaderRead, Dispatch, Reply and Written,
// then back to the start or on to Linger. Each pending operation holds a shared pointer from
// Self(), so the session lives as long as something is outstanding and goes when the last handler
// lets go. Handlers run on the stream's strand, so the members need no lock; code from other
// threads has to post to Executor() first.
template <typename Stream>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
    static constexpr bool kTls = !std::is_same_v<Stream, tcp::socket>;

public:
    Session(HttpServer::Impl& server, Stream stream, std::string address, bool viaProxy,
            std::optional<Refusal> refusal)
        : server_(server),
          limits_(server.limits),
          stream_(std::move(stream)),
          timer_(stream_.get_executor()),
          address_(std::move(address)),
          viaProxy_(viaProxy),
          refuseAtOnce_(refusal) {}

    // Undoes exactly what OnAccepted counted: a session refused on arrival raised neither counter,
    // and one from a trusted proxy was not counted for its address.
    ~Session() override {
        if (!refuseAtOnce_) {
            if (!viaProxy_) server_.addresses.Disconnect(address_);
            --server_.open;
        }
        server_.Unregister(this);
    }

    auto Executor() { return stream_.get_executor(); }

    // Separate from the constructor because Self() needs a shared pointer that already owns the
    // session.
    void Begin() {
        if constexpr (kTls) {
            phase_ = Phase::Handshake;
            // A client to be refused still goes through the handshake, as it could not read the
            // 503 otherwise, but gets less time for it.
            Deadline(refuseAtOnce_ ? kRefusalTimeout : limits_.headerTimeout);
            stream_.async_handshake(asio::ssl::stream_base::server, [self = Self()](beast::error_code ec) {
                if (ec) {
                    // No HTTP reply is possible before the handshake is done, so the refusal is
                    // only reported to the observer.
                    if (self->deadlineHit_) self->Note(Refusal::SlowHeader);
                    return self->CloseNow();
                }
                self->AfterConnect();
            });
        } else {
            AfterConnect();
        }
    }

    void Shut() override {
        // Posted because `phase_` belongs to the strand while Stop calls from another thread.
        asio::post(Executor(), [self = Self()] {
            if (self->phase_ == Phase::Handling || self->phase_ == Phase::Writing) return;  // closes after its reply
            self->CloseNow();
        });
    }

private:
    // The phase decides what a passed deadline does, whether Shut may close the connection, and
    // whether Reply still writes. It has to be set before the phase's deadline and operation are
    // started.
    enum class Phase { Handshake, Waiting, Header, Body, Handling, Writing, Closing, Closed };

    std::shared_ptr<Session> Self() { return this->shared_from_this(); }
    // The TCP socket itself, beneath TLS if there is any: cancelling, shutting down and closing
    // act on it directly.
    tcp::socket& Socket() {
        if constexpr (kTls)
            return stream_.next_layer();
        else
            return stream_;
    }

    void AfterConnect() {
        if (refuseAtOnce_) {
            // Only two refusals are decided at accept time, so whatever is not the per-address one
            // is the server's overall connection limit.
            const bool mine = *refuseAtOnce_ == Refusal::AddressConnections;
            HttpResponse r = ErrorReply(503, mine ? "too many connections from your address"
                                                  : "the leaderboard is busy, try again");
            r.SetHeader("Retry-After", "1");
            return Refuse(*refuseAtOnce_, std::move(r));
        }
        WaitForRequest();
    }

    // A deadline for the current phase; when it passes, the phase's reads or writes are
    // cancelled and OnDeadline decides what the client gets.
    void Deadline(std::chrono::milliseconds d) {
        deadlineHit_ = false;
        timer_.expires_after(d);
        // Cancelling a timer cannot recall a handler that has already been queued as expired.
        // Suppose number 1 expires just as the read completes and ReadHeader arms number 2:
        // handler 1 still runs without an error, sees that 2 is current and does nothing.
        timer_.async_wait([self = Self(), generation = ++deadlineGeneration_](beast::error_code ec) {
            if (ec || generation != self->deadlineGeneration_) return;
            self->deadlineHit_ = true;
            // While a request is being read only the read is cancelled, since the socket is still
            // needed for the 408. In the other phases there is nobody to answer, so the connection
            // is closed.
            if (self->phase_ == Phase::Header || self->phase_ == Phase::Body) {
                beast::error_code ignored;
                self->Socket().cancel(ignored);  // the read ends with operation_aborted: 408
            } else {
                self->CloseNow();
            }
        });
    }
    void NoDeadline() {
        // Raising the generation is what disarms an expiry that is already queued; the cancel
        // alone would miss it.
        ++deadlineGeneration_;
        timer_.cancel();
    }

    void WaitForRequest() {
        // A Beast parser handles one message, so each request gets a new one. `buffer_` is kept,
        // as it may hold bytes of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
        // The largest body any route takes; a route's own limit is held to once its path is read.
        parser_->body_limit(server_.largestBody);
        // Starts a new record, so that nothing from the previous request shows up in the report of
        // this one.
        exchange_ = HttpExchange{};
        exchange_.clientAddress = address_;
        exchange_.method = "-";
        exchange_.path = "-";
        // Reading here instead would wait for more bytes while a complete request might already
        // lie in the buffer, until the idle deadline closed the connection.
        if (buffer_.size() > 0) return ReadHeader();  // the next request came with the last
        phase_ = Phase::Waiting;
        // A new connection has the shorter-lived header allowance to send its first byte; one that
        // has been served before gets the idle allowance.
        Deadline(served_ == 0 ? limits_.headerTimeout : limits_.idleTimeout);
        // The first bytes are read apart from the header so that silence and a slow header can be
        // told apart: silence ends in a quiet close, while a header that has begun gets a 408.
        stream_.async_read_some(buffer_.prepare(2048), [self = Self()](beast::error_code ec, std::size_t n) {
            if (ec) return self->CloseNow();  // gone, or idle for too long
            self->buffer_.commit(n);
            self->ReadHeader();
        });
    }

    void ReadHeader() {
        phase_ = Phase::Header;
        // Starts the time reported for this exchange; waiting for the request to arrive is not
        // part of it.
        started_ = Clock::now();
        Deadline(limits_.headerTimeout);
        http::async_read_header(stream_, buffer_, *parser_, [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) return self->ReadFailed(ec);
            self->HeaderRead();
        });
    }

    // Decides from the header alone whether to go on, before any further body bytes are read. The
    // checks for size and framing come before the request budget, so a request refused by them
    // costs its address no token.
    void HeaderRead() {
        const auto& m = parser_->get();
        exchange_.method = std::string(m.method_string());
        const std::string target(m.target());
        // "/top?day=1" gives the path "/top" and the query "day=1". Without a "?" the whole target
        // is the path, since substr up to npos takes everything.
        const std::size_t mark = target.find('?');
        exchange_.path = target.substr(0, mark);
        query_ = mark == std::string::npos ? std::string() : target.substr(mark + 1);
        bodyLimit_ = limits_.maxBodyBytes;
        for (const auto& route : server_.routes)
            if (route.maxBodyBytes && route.path == exchange_.path && route.method == exchange_.method)
                bodyLimit_ = route.maxBodyBytes;
        if (const auto length = parser_->content_length(); length && *length > bodyLimit_)
            return Refuse(Refusal::BodyTooLarge,
                          ErrorReply(413, "the body is over " + std::to_string(bodyLimit_) + " bytes"));
        parser_->body_limit(bodyLimit_);
        if (limits_.maxHeaderCount &&
            static_cast<std::size_t>(std::distance(m.begin(), m.end())) > limits_.maxHeaderCount)
            return Refuse(Refusal::TooManyHeaders,
                          ErrorReply(431, "over " + std::to_string(limits_.maxHeaderCount) + " header lines"));
        // One body, one way to find its end: a repeated length or any transfer coding is refused
        // rather than guessed at, so no proxy in front can read this request differently.
        if (m.count(http::field::content_length) > 1)
            return Refuse(Refusal::Framing, ErrorReply(400, "Content-Length is given more than once"));
        // Digits only: "+12" fails on its sign and "12, 12" on its comma.
        if (const auto it = m.find(http::field::content_length);
            it != m.end() && (it->value().empty() || it->value().find_first_not_of("0123456789") != beast::string_view::npos))
            return Refuse(Refusal::Framing, ErrorReply(400, "Content-Length is not a number"));
        if (m.count(http::field::transfer_encoding) > 0)
            return Refuse(Refusal::Framing, ErrorReply(400, "chunked or encoded transfers are not accepted"));
        // The address that is charged for the request. If a proxy sends no usable forwarded
        // address, its own stays in place, and such requests share the proxy's budget.
        client_ = address_;
        if (viaProxy_) {
            if (auto forwarded = LastForwardedAddress(m)) client_ = std::move(*forwarded);
            exchange_.clientAddress = client_;
        }
        if (const int wait = server_.addresses.TakeRequest(client_)) {
            HttpResponse r = ErrorReply(429, "too many requests from your address, try again later");
            r.SetHeader("Retry-After", std::to_string(wait));
            return Refuse(Refusal::RequestRate, std::move(r));
        }
        // A request without a body is complete once its header is, so there is nothing to wait
        // for.
        if (parser_->is_done()) return Dispatch();
        phase_ = Phase::Body;
        Deadline(limits_.bodyTimeout);
        // Kept as a function because it starts either at once or after the interim "100 Continue"
        // has been written.
        auto readBody = [self = Self()] {
            http::async_read(self->stream_, self->buffer_, *self->parser_,
                             [self](beast::error_code ec, std::size_t) {
                                 if (ec) return self->ReadFailed(ec);
                                 self->Dispatch();
                             });
        };
        // Such a client holds its body back until told to go on. By now every check of the header
        // has passed, so a refused one has not been asked for its body. Reading begins after the
        // write has finished, so a refusal from ReadFailed cannot overlap with it on the stream.
        if (SameName(std::string(m[http::field::expect]), "100-continue")) {
            asio::async_write(stream_, asio::buffer(kContinue, sizeof kContinue - 1),
                              [self = Self(), readBody](beast::error_code ec, std::size_t) {
                                  if (ec) return self->CloseNow();
                                  readBody();
                              });
        } else {
            readBody();
        }
    }

    void ReadFailed(beast::error_code ec) {
        // Has to be tested first: a read cancelled by the deadline ends with operation_aborted,
        // which would otherwise fall through to the silent close at the end.
        if (deadlineHit_) {
            const bool header = phase_ == Phase::Header;
            return Refuse(header ? Refusal::SlowHeader : Refusal::SlowBody,
                          ErrorReply(408, header ? "the request's header came too slowly"
                                                 : "the request's body came too slowly"));
        }
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return Refuse(Refusal::HeaderTooLarge,
                          ErrorReply(431, "the request line and header are over " +
                                              std::to_string(limits_.maxHeaderBytes) + " bytes"));
        if (ec == http::error::body_limit)
            return Refuse(Refusal::BodyTooLarge,
                          ErrorReply(413, "the body is over " + std::to_string(bodyLimit_) + " bytes"));
        if (ec == http::error::bad_content_length || ec == http::error::bad_transfer_encoding)
            return Refuse(Refusal::Framing, ErrorReply(400, "the body's length is ambiguous or malformed"));
        // Any other error of Beast's HTTP category means the bytes were not valid HTTP. The two
        // exceptions say that the client closed the connection, between requests or in the middle
        // of one, so no reply is due. bad_method is used here just to get at the category.
        if (ec.category() == http::make_error_code(http::error::bad_method).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return Refuse(Refusal::Framing, ErrorReply(400, "bad request"));
        CloseNow();  // the client went away
    }

    void Dispatch() {
        phase_ = Phase::Handling;
        // The handler may answer much later from another thread, and the client is not to be cut
        // off for that.
        NoDeadline();
        auto& m = parser_->get();
        keepAliveAsked_ = m.keep_alive();
        // Lives until Dispatch returns. A handler that answers later has to move or copy out what
        // it needs instead of keeping the reference.
        HttpRequest req;
        req.method = exchange_.method;
        req.path = exchange_.path;
        req.query = query_;
        req.headers.reserve(static_cast<std::size_t>(std::distance(m.begin(), m.end())));
        for (const auto& f : m) req.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        req.body = std::move(m.body());
        req.clientAddress = client_;
        exchange_.bodyBytes = req.body.size();

        const HttpServer::Handler* handler = &server_.otherwise;
        for (const auto& route : server_.routes) {
            if (route.path == req.path && route.method == req.method) {
                handler = &route.handler;
                exchange_.route = route.path;
                break;
            }
        }
        // Copies of the function share one flag, so the first answer counts and later ones are
        // dropped, including the 500 below when a handler answers and then throws. The reply is
        // posted to the strand because the call may come from any thread. The captured session
        // keeps the connection open until the handler answers or drops its last copy.
        HttpServer::Respond respond = [self = Self(), once = std::make_shared<std::atomic<bool>>(false)](HttpResponse r) {
            if (once->exchange(true)) return;
            asio::post(self->Executor(), [self, r = std::move(r)]() mutable { self->Reply(std::move(r)); });
        };
        // An empty function here means that no route matched and no fallback was set with
        // Otherwise.
        if (!*handler) return respond(ErrorReply(404, "no such path"));
        // An exception that left the handler would travel out of ioc.run() and end the process, as
        // nothing on the I/O thread catches it.
        try {
            (*handler)(req, respond);
        } catch (const std::exception& e) {
            server_.Log(std::string("request failed: ") + e.what());
            respond(ErrorReply(500, "the leaderboard could not answer"));
        }
    }

    // For a client dropped without a reply: status 0 marks it in the report. During a handshake
    // the record is still blank, hence the "-" for the method.
    void Note(Refusal r) {
        exchange_.refusal = r;
        if (exchange_.method.empty()) exchange_.method = "-";
        if (server_.observers.answered) {
            exchange_.status = 0;
            exchange_.clientAddress = address_;
            server_.observers.answered(exchange_);
        }
    }

    void Refuse(Refusal why, HttpResponse r) {
        exchange_.refusal = why;
        // What remains of a refused request may be unread, so the start of a next one could not be
        // found on this connection.
        r.close = true;
        Reply(std::move(r));
    }

    void Reply(HttpResponse r) {
        // Shut may close the socket after a deadline has cancelled the read but before the read's
        // handler runs; the 408 then arrives here with nobody to send it to.
        if (phase_ == Phase::Closing || phase_ == Phase::Closed) return;
        res_ = {};
        res_.version(11);
        res_.result(static_cast<unsigned>(r.status));
        // insert keeps several headers of one name, whereas set, used for the content type,
        // replaces an earlier one.
        for (auto& [name, value] : r.headers) res_.insert(name, value);
        if (!r.contentType.empty()) res_.set(http::field::content_type, r.contentType);
        res_.body() = std::move(r.body);
        // `served_` does not yet include this reply. With a limit of 2 the first reply has 0 + 1 <
        // 2 and keeps the connection; the second has 1 + 1 and closes it.
        keepAlive_ = !r.close && keepAliveAsked_ && !server_.stopping &&
                     (limits_.maxRequestsPerConnection <= 0 || served_ + 1 < limits_.maxRequestsPerConnection);
        keepAliveAsked_ = false;
        res_.keep_alive(keepAlive_);
        // Sets Content-Length from the body, so it has to follow the line that fills it.
        res_.prepare_payload();
        exchange_.status = r.status;
        phase_ = Phase::Writing;
        Deadline(exchange_.refusal ? kRefusalTimeout : limits_.writeTimeout);
        http::async_write(stream_, res_, [self = Self()](beast::error_code ec, std::size_t) { self->Written(ec); });
    }

    void Written(beast::error_code ec) {
        if (server_.observers.answered) {
            // A client refused on arrival never got to ReadHeader and has no start time; its
            // duration comes out as about 0.
            exchange_.milliseconds =
                std::chrono::duration<double, std::milli>(Clock::now() - (started_ ? *started_ : Clock::now())).count();
            server_.observers.answered(exchange_);
        }
        started_.reset();
        if (ec) return CloseNow();
        if (!keepAlive_) return Linger();
        ++served_;
        WaitForRequest();
    }

    // Ends our side and reads what the client still sends until it closes too: closing with
    // unread bytes would reset the connection and could destroy the reply in flight.
    void Linger() {
        phase_ = Phase::Closing;
        // Set once for the whole drain and not renewed per read, so a client that keeps sending is
        // cut off when it passes.
        Deadline(kLingerTimeout);
        beast::error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_send, ignored);
        Drain();
    }
    void Drain() {
        // Reads beneath TLS as well, since the bytes are thrown away and need no decrypting.
        Socket().async_read_some(asio::buffer(drain_), [self = Self()](beast::error_code ec, std::size_t) {
            if (ec) return self->CloseNow();
            self->Drain();
        });
    }

    // May be called repeatedly: closing makes pending operations fail, and their handlers end up
    // here again. The session object itself goes when the last of those handlers is done.
    void CloseNow() {
        if (phase_ == Phase::Closed) return;
        phase_ = Phase::Closed;
        NoDeadline();
        beast::error_code ignored;
        Socket().shutdown(tcp::socket::shutdown_both, ignored);
        Socket().close(ignored);
    }

    HttpServer::Impl& server_;
    const HttpLimits& limits_;
    Stream stream_;
    asio::steady_timer timer_;
    std::uint64_t deadlineGeneration_ = 0;
    bool deadlineHit_ = false;
    std::string address_;
    std::string client_;  // address_, or the address a trusted proxy forwarded for
    bool viaProxy_ = false;
    std::optional<Refusal> refuseAtOnce_;
    Phase phase_ = Phase::Waiting;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    // A member rather than a local because the asynchronous write refers to it until Written is
    // called.
    http::response<http::string_body> res_;
    std::optional<Clock::time_point> started_;
    HttpExchange exchange_;
    std::string query_;
    std::size_t bodyLimit_ = 0;
    bool keepAliveAsked_ = false;
    bool keepAlive_ = false;
    int served_ = 0;
    char drain_[1024];
};

// A listener on IPv6 may see IPv4 clients as mapped IPv6 addresses. Turning these back into plain
// IPv4 lets them match the trusted proxies as configured and keeps one client under one key.
std::string AddressText(const tcp::endpoint& ep) {
    auto a = ep.address();
    if (a.is_v6() && a.to_v6().is_v4_mapped()) a = asio::ip::make_address_v4(asio::ip::v4_mapped, a.to_v6());
    return a.to_string();
}

}  // namespace

void HttpServer::Impl::Accept() {
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec) {
            // The acceptor has been closed by Stop, so the chain of accepts ends here.
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            // Out of file descriptors, say: pause instead of spinning on the same error.
            Log("accept failed: " + ec.message());
            acceptPause.expires_after(std::chrono::milliseconds(100));
            acceptPause.async_wait([this](beast::error_code waitEc) {
                if (!waitEc && acceptor.is_open()) Accept();
            });
            return;
        }
        OnAccepted(std::move(socket));
        // The next accept starts after this connection has been counted. With one OnAccepted at a
        // time, checking `open` and then raising it cannot overshoot the limit.
        Accept();
    });
}

void HttpServer::Impl::OnAccepted(tcp::socket socket) {
    beast::error_code ec;
    const auto peer = socket.remote_endpoint(ec);
    // The client has already gone; the socket closes as it leaves scope.
    if (ec) return;
    // Small replies go out at once instead of being held back to be merged with later data.
    socket.set_option(tcp::no_delay(true), ec);
    std::string address = AddressText(peer);
    // Compared as text, so a configured proxy has to be written the way Asio prints the address.
    const bool viaProxy =
        std::find(limits.trustedProxies.begin(), limits.trustedProxies.end(), address) != limits.trustedProxies.end();
    std::optional<Refusal> refusal;
    // The order matters, because Connect counts as it checks: asking it first would leave a count
    // behind for a connection that the overall limit then refuses.
    if (limits.maxConnections && open.load() >= limits.maxConnections)
        refusal = Refusal::Connections;
    else if (!viaProxy && !addresses.Connect(address))
        refusal = Refusal::AddressConnections;
    else
        ++open;
    if (tls)
        Launch(asio::ssl::stream<tcp::socket>(std::move(socket), *tls), std::move(address), viaProxy, refusal);
    else
        Launch(std::move(socket), std::move(address), viaProxy, refusal);
}

template <typename Stream>
void HttpServer::Impl::Launch(Stream stream, std::string address, bool viaProxy, std::optional<Refusal> refusal) {
    auto session = std::make_shared<Session<Stream>>(*this, std::move(stream), std::move(address), viaProxy, refusal);
    Register(session.get(), session);
    // Begin runs on the session's own strand, not on the acceptor's; the captured pointer keeps
    // the session alive until then.
    asio::post(session->Executor(), [session] { session->Begin(); });
}

HttpServer::HttpServer(HttpLimits limits, Observers observers)
    : impl_(std::make_shared<Impl>(std::move(limits), std::move(observers))) {}

HttpServer::~HttpServer() { Stop(); }

// The I/O threads read the routes without a lock, and running requests point into this vector, so
// it must not change after Start.
void HttpServer::Route(std::string method, std::string path, Handler handler, std::size_t maxBodyBytes) {
    impl_->routes.push_back({std::move(method), std::move(path), std::move(handler), maxBodyBytes});
    impl_->largestBody = std::max(impl_->largestBody, maxBodyBytes);
}

void HttpServer::Otherwise(Handler handler) { impl_->otherwise = std::move(handler); }

std::size_t HttpServer::OpenConnections() const { return impl_->open.load(); }

int HttpServer::Start(const std::string& host, int port, const std::optional<TlsFiles>& tls) {
    Impl& s = *impl_;
    if (s.started) throw std::logic_error("the HTTP server is already started");
    if (tls) {
        s.tls.emplace(asio::ssl::context::tls_server);
        s.tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                           asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                           asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        try {
            s.tls->use_certificate_chain_file(tls->certFile);
            s.tls->use_private_key_file(tls->keyFile, asio::ssl::context::pem);
        } catch (const boost::system::system_error&) {
            // OnAccepted goes by whether `tls` is set, so a half-loaded context must not stay
            // behind for a later Start.
            s.tls.reset();
            throw std::runtime_error("cannot load the certificate " + tls->certFile + " with the key " + tls->keyFile);
        }
    }
    try {
        tcp::resolver resolver(s.ioc);
        const auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
        const tcp::endpoint endpoint = *results.begin();
        s.acceptor.open(endpoint.protocol());
        s.acceptor.set_option(asio::socket_base::reuse_address(true));
        s.acceptor.bind(endpoint);
        s.acceptor.listen(asio::socket_base::max_listen_connections);
    } catch (const boost::system::system_error& e) {
        beast::error_code ignored;
        // Leaves the acceptor closed, so that Start can be tried again after a failure.
        s.acceptor.close(ignored);
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + ": " + e.code().message());
    }
    // Read back from the socket, because with port 0 the system has chosen it.
    const int bound = s.acceptor.local_endpoint().port();
    s.started = true;
    // Queued before the threads start: run() returns as soon as there is no work, so threads
    // started first could end at once.
    asio::post(s.acceptor.get_executor(), [&s] { s.Accept(); });
    for (int i = 0; i < std::max(1, s.limits.ioThreads); ++i) s.threads.emplace_back([&s] { s.ioc.run(); });
    return bound;
}

void HttpServer::Stop() {
    Impl& s = *impl_;
    // Does nothing before Start or on a second call, so the destructor may follow an explicit
    // Stop. It must not be called from a handler, as the I/O thread would then be joining itself.
    if (!s.started || s.stopping.exchange(true)) return;
    asio::post(s.acceptor.get_executor(), [&s] {
        beast::error_code ignored;
        s.acceptor.close(ignored);
        s.acceptPause.cancel();
    });
    // Sessions are collected under the lock but shut after it is released. Dropping the last
    // pointer to one runs its destructor, which takes the same mutex in Unregister and would
    // deadlock.
    std::vector<std::shared_ptr<SessionBase>> live;
    {
        std::lock_guard lock(s.sessionsMutex);
        for (const auto& [raw, weak] : s.sessions)
            if (auto p = weak.lock()) live.push_back(std::move(p));
    }
    for (auto& session : live) session->Shut();
    // These pointers would keep the sessions alive, and with them the `open` count that the wait
    // below wants to see at 0.
    live.clear();
    // Replies under way get a moment to go out.
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (s.open.load() > 0 && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Makes run() return on every thread even if connections are left after the wait, so that the
    // joins can finish.
    s.ioc.stop();
    for (auto& t : s.threads) t.join();
    s.threads.clear();
}

}  // namespace zel::server
