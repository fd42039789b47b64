// Form posts through libcurl's multi interface, advanced by Poll once per frame.
#include "platform/curl/CurlHttpClient.h"

#include <cmath>
#include <cstdlib>

#include <curl/curl.h>

namespace zel {

struct CurlHttpClient::Request {
    CURL* easy = nullptr;
    std::string body;  // what was posted; curl copies it, kept only for its lifetime rules
    std::string reply;
    bool done = false;
    HttpOutcome outcome;
};

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// name=value pairs joined with '&', each side percent-encoded by the library.
std::string EncodeForm(CURL* easy, const Form& form) {
    std::string out;
    auto escape = [easy](const std::string& s) {
        char* e = curl_easy_escape(easy, s.data(), static_cast<int>(s.size()));
        std::string r = e ? e : "";
        curl_free(e);
        return r;
    };
    for (const FormField& f : form) {
        if (!out.empty()) out += '&';
        out += escape(f.name) + '=' + escape(f.value);
    }
    return out;
}

// Loopback traffic never goes through a proxy, whatever the environment says.
std::string NoProxyList() {
    std::string list = "127.0.0.1,localhost,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) return list + "," + v;
    return list;
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::string caFile) : caFile_(std::move(caFile)) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, r] : requests_) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
        curl_easy_cleanup(r->easy);
    }
    requests_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

std::uint64_t CurlHttpClient::PostForm(const std::string& url, const Form& form, double timeoutSeconds) {
    const std::uint64_t id = nextId_++;
    auto r = std::make_unique<Request>();
    r->easy = curl_easy_init();
    if (!r->easy || !multi_) {
        r->done = true;  // fails in the next Take, like any transport failure
        requests_[id] = std::move(r);
        return id;
    }
    CURL* e = r->easy;
    r->body = EncodeForm(e, form);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r->body.c_str());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r->reply);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    const std::string noProxy = NoProxyList();
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    const long ms = timeoutSeconds > 0 ? static_cast<long>(std::ceil(timeoutSeconds * 1000)) : 10000L;
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl_easy_cleanup(e);
        r->easy = nullptr;
        r->done = true;
    }
    requests_[id] = std::move(r);
    return id;
}

void CurlHttpClient::Finish(Request& r, bool transportOk) {
    r.done = true;
    r.outcome.transportOk = transportOk;
    if (transportOk) {
        curl_easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &r.outcome.status);
        r.outcome.body = std::move(r.reply);
    }
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
    curl_easy_cleanup(r.easy);
    r.easy = nullptr;
}

void CurlHttpClient::Poll() {
    if (!multi_ || requests_.empty()) return;
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto& [id, r] : requests_)
            if (r->easy == msg->easy_handle) {
                Finish(*r, msg->data.result == CURLE_OK);
                break;
            }
    }
}

std::optional<HttpOutcome> CurlHttpClient::Take(std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end() || !it->second->done) return std::nullopt;
    HttpOutcome out = std::move(it->second->outcome);
    requests_.erase(it);
    return out;
}

void CurlHttpClient::Cancel(std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    if (it->second->easy) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
        curl_easy_cleanup(it->second->easy);
    }
    requests_.erase(it);
}

void CurlHttpClient::WaitForActivity(int milliseconds) {
    if (!multi_) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

}  // namespace zel
