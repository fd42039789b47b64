// The HTTP client service on the browser's fetch: each form post runs in the browser
// beside the frame loop, ended by an AbortController when its time is up; every frame's
// Poll gathers the finished ones. A refused connection, a cross-origin answer the page may
// not read, a time-out (the body's reading included) or a reply over 1 MB is a transport
// failure, as on the desktop.
#pragma once

#include <map>

#include "engine/http.h"

namespace zel::web {

class WebHttpClient : public HttpClient {
public:
    WebHttpClient() = default;
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;

    std::uint64_t PostForm(const std::string& url, const Form& form, double timeoutSeconds) override;
    std::uint64_t Get(const std::string& url, double timeoutSeconds) override;
    void Poll() override;
    std::optional<HttpOutcome> Take(std::uint64_t id) override;
    void Cancel(std::uint64_t id) override;
    std::size_t Pending() const override { return requests_.size(); }
    // The page cannot block; its replies arrive between frames.
    void WaitForActivity(int) override {}

private:
    struct Request {
        bool done = false;
        HttpOutcome outcome;
    };
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, Request> requests_;
};

// name=value pairs joined with '&', each side percent-encoded except for the unreserved
// characters (letters, digits, "-._~"), as a form body.
std::string EncodeForm(const Form& form);

}  // namespace zel::web
