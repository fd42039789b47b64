// The HTTP client service on libcurl's multi interface: every transfer advances a little
// in each frame's Poll, none blocks the frame loop. HTTPS verifies the peer and the host
// name; an extra CA file can be trusted besides the system's certificates. A transfer
// ends at its time limit or at kMaxReplyBytes of reply, whichever comes first.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/http.h"

namespace zel {

class CurlHttpClient : public HttpClient {
public:
    // A reply longer than this fails like a broken connection: a leaderboard's hundred rows
    // take a few kilobytes, and a peer that sends more must not fill the memory.
    static constexpr std::size_t kMaxReplyBytes = 1u << 20;

    // `caFile`: an extra certificate authority (PEM) to trust; empty for none.
    explicit CurlHttpClient(std::string caFile = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::uint64_t PostForm(const std::string& url, const Form& form, double timeoutSeconds) override;
    std::uint64_t Get(const std::string& url, double timeoutSeconds) override;
    void Poll() override;
    std::optional<HttpOutcome> Take(std::uint64_t id) override;
    void Cancel(std::uint64_t id) override;
    std::size_t Pending() const override { return requests_.size(); }
    void WaitForActivity(int milliseconds) override;

private:
    struct Request;
    void Finish(Request& r, bool transportOk);
    // Starts a POST of `form`, or a GET when there is none.
    std::uint64_t Start(const std::string& url, double timeoutSeconds, const Form* form);

    std::string caFile_;
    void* multi_ = nullptr;  // CURLM*
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::unique_ptr<Request>> requests_;
};

}  // namespace zel
