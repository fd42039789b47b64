// Form posts through libcurl's multi interface, advanced by Poll once per frame. The
// library (and the dozens it pulls in: TLS, Kerberos, LDAP, SSH...) is loaded when the
// first request is made, not when the game starts: loading them cost the window's first
// paint about 11 ms, for a leaderboard the player may never open.
#include "platform/curl/CurlHttpClient.h"

#include <cmath>
#include <cstdlib>

#include <algorithm>

#include <curl/curl.h>

#include "platform/LoadedLibrary.h"

namespace zel {

// Runs form posts side by side on one shared libcurl multi handle. PostForm stores a Request under
// a new id, Poll advances the transfers and passes completed ones to Finish, and Take hands over
// the outcome and forgets the id. Cancel and the destructor drop requests at whatever stage they
// are. The caller has to keep calling Poll, since a transfer that has started gets its outcome
// only there.
struct CurlHttpClient::Request {
    // Non-null while the transfer is attached to the multi handle, null once it has finished or
    // failed to start. Cancel and the destructor rely on this to decide whether there is a handle
    // to release.
    CURL* easy = nullptr;
    std::string body;  // what was posted; curl copies it, kept only for its lifetime rules
    std::string reply;
    // Set together with a null easy handle; Take gives out nothing until it is true.
    bool done = false;
    HttpOutcome outcome;
};

namespace {

// The functions taken from the library, each as X(member, symbol): the table and its
// look-ups are made from this one list.
#define LIBCURL_FUNCTIONS(X) \
    X(global_init, curl_global_init) \
    X(global_cleanup, curl_global_cleanup) \
    X(easy_init, curl_easy_init) \
    X(easy_setopt, curl_easy_setopt) \
    X(easy_getinfo, curl_easy_getinfo) \
    X(easy_cleanup, curl_easy_cleanup) \
    X(easy_escape, curl_easy_escape) \
    X(free, curl_free) \
    X(multi_init, curl_multi_init) \
    X(multi_cleanup, curl_multi_cleanup) \
    X(multi_add_handle, curl_multi_add_handle) \
    X(multi_remove_handle, curl_multi_remove_handle) \
    X(multi_perform, curl_multi_perform) \
    X(multi_info_read, curl_multi_info_read) \
    X(multi_poll, curl_multi_poll)

// libcurl's functions, looked up once in the library loaded at first use.
struct Curl {
    LIBCURL_FUNCTIONS(ZEL_LIBRARY_MEMBER)
    bool ok = false;
};

// The library is never unloaded: its global state outlives every client.
const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c = ZEL_LOAD_LIBRARY(Curl, "libcurl.so.4", LIBCURL_FUNCTIONS);
        c.ok = c.ok && c.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return c;
    }();
    return curl;
}

// Keeps the reply up to the client's limit; a longer one ends the transfer there (curl
// takes a short count as a failed write) and fails like a broken connection.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    std::string& reply = *static_cast<std::string*>(user);
    const std::size_t n = size * count;
    if (n > CurlHttpClient::kMaxReplyBytes - std::min(reply.size(), CurlHttpClient::kMaxReplyBytes)) return 0;
    reply.append(data, n);
    return n;
}

// name=value pairs joined with '&', each side percent-encoded by the library.
std::string EncodeForm(const Curl& curl, CURL* easy, const Form& form) {
    std::string out;
    auto escape = [&curl, easy](const std::string& s) {
        // The returned buffer belongs to libcurl, so it is copied and then released with the
        // library's own free. A field "player" with value "a b" ends up as player=a%20b.
        char* e = curl.easy_escape(easy, s.data(), static_cast<int>(s.size()));
        std::string r = e ? e : "";
        curl.free(e);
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
    // Setting the no-proxy option makes libcurl ignore these variables, so their value is carried
    // over by hand. The first non-empty one wins, lower case before upper case; the two are not
    // merged.
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) return list + "," + v;
    return list;
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::string caFile) : caFile_(std::move(caFile)) {}

CurlHttpClient::~CurlHttpClient() {
    // No multi handle means no transfer was ever started, and returning here avoids loading the
    // library just to shut down.
    if (!multi_) return;
    const Curl& curl = LoadCurl();
    for (auto& [id, r] : requests_)
        if (r->easy) {
            // Each easy handle is detached before it is freed, and the multi handle goes last, the
            // order libcurl requires.
            curl.multi_remove_handle(static_cast<CURLM*>(multi_), r->easy);
            curl.easy_cleanup(r->easy);
        }
    requests_.clear();
    curl.multi_cleanup(static_cast<CURLM*>(multi_));
}

std::uint64_t CurlHttpClient::PostForm(const std::string& url, const Form& form, double timeoutSeconds) {
    return Start(url, timeoutSeconds, &form);
}

std::uint64_t CurlHttpClient::Get(const std::string& url, double timeoutSeconds) {
    return Start(url, timeoutSeconds, nullptr);
}

std::uint64_t CurlHttpClient::Start(const std::string& url, double timeoutSeconds, const Form* form) {
    const std::uint64_t id = nextId_++;
    auto r = std::make_unique<Request>();
    const Curl& curl = LoadCurl();
    if (curl.ok && !multi_) multi_ = curl.multi_init();
    r->easy = curl.ok ? curl.easy_init() : nullptr;
    if (!r->easy || !multi_) {
        if (r->easy) curl.easy_cleanup(r->easy);
        r->easy = nullptr;
        r->done = true;  // fails in the next Take, like any transport failure
        requests_[id] = std::move(r);
        return id;
    }
    CURL* e = r->easy;
    curl.easy_setopt(e, CURLOPT_URL, url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    if (form) {
        r->body = EncodeForm(curl, e, *form);
        curl.easy_setopt(e, CURLOPT_POST, 1L);
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->body.size()));
        curl.easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r->body.c_str());
    } else {
        curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, Collect);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, &r->reply);
    // A reply that says it is longer than the limit is refused before its body.
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxReplyBytes));
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl.easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    const std::string noProxy = NoProxyList();
    curl.easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
    const long ms = timeoutSeconds > 0 ? static_cast<long>(std::ceil(timeoutSeconds * 1000)) : 10000L;
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, ms);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, ms);
    if (curl.multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) {
        curl.easy_cleanup(e);
        r->easy = nullptr;
        r->done = true;
    }
    requests_[id] = std::move(r);
    return id;
}

// transportOk says that an exchange completed, not that the server agreed: a 404 reply still
// arrives with its status and body. After a transport failure neither is filled in, and a partly
// received reply is not passed on.
void CurlHttpClient::Finish(Request& r, bool transportOk) {
    r.done = true;
    r.outcome.transportOk = transportOk;
    const Curl& curl = LoadCurl();
    if (transportOk) {
        // The status lives in the easy handle, so it has to be read before the cleanup below.
        curl.easy_getinfo(r.easy, CURLINFO_RESPONSE_CODE, &r.outcome.status);
        r.outcome.body = std::move(r.reply);
    }
    curl.multi_remove_handle(static_cast<CURLM*>(multi_), r.easy);
    curl.easy_cleanup(r.easy);
    r.easy = nullptr;
}

void CurlHttpClient::Poll() {
    if (!multi_ || requests_.empty()) return;
    const Curl& curl = LoadCurl();
    int running = 0;
    curl.multi_perform(static_cast<CURLM*>(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = curl.multi_info_read(static_cast<CURLM*>(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        for (auto& [id, r] : requests_)
            if (r->easy == msg->easy_handle) {
                // The result is read before Finish runs, because detaching the handle invalidates
                // msg. Finish leaves the map entry in place for Take, so the loop over requests_
                // is not disturbed.
                Finish(*r, msg->data.result == CURLE_OK);
                break;
            }
    }
}

// Gives an empty result both for an unknown id and for a transfer still running. An outcome can be
// taken once; afterwards its id is unknown. Until then a finished request still counts in Pending.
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
    // A finished request has already released its handle and only needs erasing.
    if (it->second->easy) {
        const Curl& curl = LoadCurl();
        curl.multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
        curl.easy_cleanup(it->second->easy);
    }
    requests_.erase(it);
}

void CurlHttpClient::WaitForActivity(int milliseconds) {
    if (!multi_) return;
    // Sleeps until a transfer has socket activity or the time is up, but moves no data itself;
    // Poll must follow.
    LoadCurl().multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, milliseconds, nullptr);
}

}  // namespace zel
