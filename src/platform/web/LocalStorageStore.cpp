// localStorage as the preference store (see LocalStorageStore.h).
#include "platform/web/LocalStorageStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zel::web {

namespace {

// clang-format off
EM_JS(char*, js_storage_get, (const char* item), {
    let v = null;
    try { v = window.localStorage.getItem(UTF8ToString(item)); } catch (e) { v = null; }
    if (v === null) return 0;
    const n = lengthBytesUTF8(v) + 1, p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// Answers the browser's reason when it refused (storage full or turned off), else null.
EM_JS(char*, js_storage_set, (const char* item, const char* value), {
    try { window.localStorage.setItem(UTF8ToString(item), UTF8ToString(value)); return 0; }
    catch (e) {
        // Uses the exception's name, such as QuotaExceededError, or the thrown value itself as
        // text. The length is in UTF-8 bytes plus the terminator, and Take frees the buffer.
        const why = String(e && e.name || e), n = lengthBytesUTF8(why) + 1, p = _malloc(n);
        stringToUTF8(why, p, n);
        return p;
    }
});
// clang-format on

std::string Take(char* p) {
    // Null turns into an empty string, so a missing item reads like an empty one, and for a write
    // empty means success.
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string item, Log* log) : item_(std::move(item)), log_(log) {
    const std::string text = Take(js_storage_get(item_.c_str()));
    if (text.empty()) return;
    // With exceptions off, malformed text yields a discarded value, which is not an object and so
    // takes the same branch as a stored array or number.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        if (log_) log_->Error("prefs: the page's stored preferences are not a JSON object; starting afresh");
        return;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // An integer outside int is left out rather than cut down: 3000000000 exceeds 2147483647
        // and goes to the error branch, as does a fraction such as 1.5.
        if (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
            v.get<long long>() <= std::numeric_limits<int>::max())
            values_[it.key()] = static_cast<int>(v.get<long long>());
        else if (v.is_string())
            values_[it.key()] = v.get<std::string>();
        else if (log_)
            log_->Error("prefs: stored \"" + it.key() + "\" is not an integer or a string; left out");
    }
}

// Rewrites the whole item from values_ each time, so entries left out on loading disappear from
// the page's storage with the first successful write. Returns the browser's reason, or an empty
// string when it was stored.
std::string LocalStorageStore::Write() {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const int* i = std::get_if<int>(&value))
            j[key] = *i;
        else
            j[key] = std::get<std::string>(value);
    }
    // The replace handler turns invalid UTF-8 in a string into U+FFFD, where dump would otherwise
    // throw.
    const std::string why = Take(js_storage_set(item_.c_str(), j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str()));
    if (!why.empty() && log_) log_->Error("prefs: the page could not keep the preferences: " + why);
    return why;
}

}  // namespace zel::web
