// The HTTP client service: form posts (and GETs) that run beside the frame loop. A request is started,
// the frame loop advances every transfer once per frame without waiting (Poll), and the
// request's owner picks up the outcome in a later frame (Take). Backends: src/platform/curl.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel {

// One named text field of a form; a form is sent in the order of its fields.
struct FormField {
    std::string name;
    std::string value;
};
using Form = std::vector<FormField>;

struct HttpOutcome {
    bool transportOk = false;  // false: no connection, name, TLS or socket failure, or out of time
    long status = 0;           // the reply's status when transportOk
    std::string body;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts a POST of `form` as an application/x-www-form-urlencoded body, ended as a
    // transport failure after `timeoutSeconds`. Answers the request's id (never 0).
    virtual std::uint64_t PostForm(const std::string& url, const Form& form, double timeoutSeconds) = 0;
    // Starts a GET of `url` (its query already encoded), with the same time limit.
    virtual std::uint64_t Get(const std::string& url, double timeoutSeconds) = 0;
    // Advances every transfer as far as it goes without blocking; called once per frame.
    virtual void Poll() = 0;
    // The outcome of a finished request, which is then released; nothing while it runs.
    virtual std::optional<HttpOutcome> Take(std::uint64_t id) = 0;
    // Drops a request whose outcome nobody will take.
    virtual void Cancel(std::uint64_t id) = 0;
    // Requests started and not yet taken or cancelled.
    virtual std::size_t Pending() const = 0;
    // Blocks until a transfer has something to do or `milliseconds` pass. For runners
    // that step frames faster than real time and must give the network real time.
    virtual void WaitForActivity(int milliseconds) = 0;
};

}  // namespace zel
