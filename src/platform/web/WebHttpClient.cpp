// Form posts through fetch (see WebHttpClient.h). The browser keeps each transfer in a
// table on the module, by the request's id, until Poll copies its outcome out.
#include "platform/web/WebHttpClient.h"

#include "protocol/UrlText.h"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>

namespace zel::web {

namespace {

// clang-format off
// A null body is a GET.
EM_JS(void, js_fetch_start, (double id, const char* url, const char* body, double timeoutMs), {
    const table = Module.zelFetches || (Module.zelFetches = new Map());
    const abort = new AbortController();
    const r = { state: 0, status: 0, body: null, abort: abort };
    r.timer = setTimeout(function () { abort.abort(); }, timeoutMs);
    table.set(id, r);
    const options = {
        signal: abort.signal,
        cache: 'no-store',
        credentials: 'omit',
        redirect: 'error',
    };
    if (body) {
        options.method = 'POST';
        options.headers = { 'Content-Type': 'application/x-www-form-urlencoded' };
        options.body = UTF8ToString(body);
    } else {
        options.method = 'GET';
    }
    fetch(UTF8ToString(url), options).then(function (reply) {
        // The reply is read piece by piece and given up past the limit: a peer that sends
        // an endless body must not fill the page's memory.
        const limit = 1048576;
        // A missing Content-Length reads as 0 and passes here, so the running count below is what
        // holds the limit for such a reply.
        const length = Number(reply.headers.get('Content-Length'));
        if (length > limit) throw new Error('reply too long');
        const reader = reply.body.getReader();
        const parts = [];
        let size = 0;
        const next = function () {
            return reader.read().then(function (step) {
                // Returning nothing ends the chain of reads and lets the outer `then` join the
                // pieces.
                if (step.done) return;
                size += step.value.length;
                // The size is tested before the piece is kept, so `parts` holds at most 1048576
                // bytes. The throw ends in the catch below, as state 2.
                if (size > limit) {
                    reader.cancel();
                    throw new Error('reply too long');
                }
                parts.push(step.value);
                return next();
            });
        };
        return next().then(function () {
            // The final size is known only now. Pieces of 3 and 5 bytes go to offsets 0 and 3 and
            // fill the 8 bytes.
            const bytes = new Uint8Array(size);
            let at = 0;
            for (const p of parts) {
                bytes.set(p, at);
                at += p.length;
            }
            // State 1 is what makes Poll read the status and the body, so both are set before it.
            // An answer such as 404 also counts as answered, since fetch rejects on transport
            // trouble and not on a status.
            r.status = reply.status;
            r.body = bytes;
            r.state = 1;
        });
    }).catch(function () {
        // Every rejection ends here: the timer's abort, a refused redirect, a network error or a
        // reply past the limit.
        r.state = 2;
    }).finally(function () {
        // The timer is stopped only after the body has been read or given up, so the time limit
        // covers the whole transfer.
        clearTimeout(r.timer);
    });
});
// 0: still running (or unknown), 1: answered, 2: failed.
EM_JS(int, js_fetch_state, (double id), {
    const r = Module.zelFetches && Module.zelFetches.get(id);
    return r ? r.state : 0;
});
// This and the next two look the entry up unchecked: call them only after js_fetch_state gave 1,
// as the body is null until then.
EM_JS(int, js_fetch_status, (double id), { return Module.zelFetches.get(id).status; });
EM_JS(int, js_fetch_size, (double id), { return Module.zelFetches.get(id).body.length; });
// Writes js_fetch_size bytes at `to`, so the caller must have allocated that many.
EM_JS(void, js_fetch_copy, (double id, char* to), { HEAPU8.set(Module.zelFetches.get(id).body, to); });
// The pending callbacks hold the entry itself, not its id, so a fetch that settles after the drop
// writes to an object the table no longer has.
EM_JS(void, js_fetch_drop, (double id, int abort), {
    const r = Module.zelFetches && Module.zelFetches.get(id);
    if (!r) return;
    Module.zelFetches.delete(id);
    clearTimeout(r.timer);
    if (abort && r.state === 0) r.abort.abort();
});
// clang-format on

}  // namespace

std::string EncodeForm(const Form& form) {
    std::string out;
    for (const FormField& f : form) {
        // Every field adds at least its '=', so `out` is empty only before the first one.
        if (!out.empty()) out += '&';
        // Escaping both sides keeps a '&' or '=' inside a value from reading as a separator: a
        // value "1&2" goes out as "1%262".
        out += UrlEscape(f.name) + '=' + UrlEscape(f.value);
    }
    return out;
}

WebHttpClient::~WebHttpClient() {
    // Finished requests are skipped because Poll has already dropped their table entries; the rest
    // are aborted.
    for (const auto& [id, r] : requests_)
        if (!r.done) js_fetch_drop(static_cast<double>(id), 1);
}

std::uint64_t WebHttpClient::PostForm(const std::string& url, const Form& form, double timeoutSeconds) {
    const std::uint64_t id = nextId_++;
    requests_[id] = Request{};
    // A zero or negative timeout means ten seconds. Rounding up keeps a tiny one from becoming 0
    // ms: 0.0004 s gives 1 ms.
    const double ms = timeoutSeconds > 0 ? std::ceil(timeoutSeconds * 1000) : 10000;
    // The encoded form is a temporary that lives until this call returns, which is enough as the
    // script copies both texts before then. An empty form still posts, because the script tests
    // the pointer and not the text.
    js_fetch_start(static_cast<double>(id), url.c_str(), EncodeForm(form).c_str(), ms);
    return id;
}

std::uint64_t WebHttpClient::Get(const std::string& url, double timeoutSeconds) {
    const std::uint64_t id = nextId_++;
    requests_[id] = Request{};
    const double ms = timeoutSeconds > 0 ? std::ceil(timeoutSeconds * 1000) : 10000;
    js_fetch_start(static_cast<double>(id), url.c_str(), nullptr, ms);
    return id;
}

void WebHttpClient::Poll() {
    for (auto& [id, r] : requests_) {
        // A finished request waits here for Take or Cancel and has no table entry left to ask
        // about.
        if (r.done) continue;
        const double key = static_cast<double>(id);
        const int state = js_fetch_state(key);
        if (state == 0) continue;
        r.done = true;
        r.outcome.transportOk = state == 1;
        if (state == 1) {
            r.outcome.status = js_fetch_status(key);
            const int size = js_fetch_size(key);
            // An empty body needs no copy, and the outcome stays a success with its status.
            if (size > 0) {
                char* bytes = static_cast<char*>(std::malloc(static_cast<std::size_t>(size)));
                if (bytes) {
                    js_fetch_copy(key, bytes);
                    // The explicit length keeps any zero bytes in the reply.
                    r.outcome.body.assign(bytes, static_cast<std::size_t>(size));
                    std::free(bytes);
                } else {
                    r.outcome = HttpOutcome{};  // no room for the reply: it is lost like a broken connection
                }
            }
        }
        // The fetch has settled, so nothing is aborted; this frees the browser's copy of the body.
        js_fetch_drop(key, 0);
    }
}

// An unknown id and an unfinished request both give nullopt. A taken outcome is erased, so a
// second Take of the same id gives nullopt too.
std::optional<HttpOutcome> WebHttpClient::Take(std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end() || !it->second.done) return std::nullopt;
    HttpOutcome out = std::move(it->second.outcome);
    requests_.erase(it);
    return out;
}

// Aborts a running transfer or throws away an outcome not yet taken; an unknown or already taken
// id does nothing.
void WebHttpClient::Cancel(std::uint64_t id) {
    auto it = requests_.find(id);
    if (it == requests_.end()) return;
    if (!it->second.done) js_fetch_drop(static_cast<double>(id), 1);
    requests_.erase(it);
}

}  // namespace zel::web
