// Reads the deployment settings file and keeps every value that passes its check.
#include "game/config/DeploymentSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace zel {

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The identifier is appended to the store address unescaped, so it must be a plain
// package name: letters, digits, '_' and '.', not starting or ending with a dot.
bool IsPackageName(const std::string& id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    for (char ch : id) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == '.';
        if (!ok) return false;
    }
    return true;
}

// The store page is opened by the platform: only an https address with no spaces.
bool IsStoreAddress(const std::string& url) {
    if (!StartsWith(url, "https://") || url.size() <= 8) return false;
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == '"' || ch == '\\' || ch == 0x7f) return false;
    return true;
}

}  // namespace

DeploymentSettings ParseDeploymentSettings(const std::string& text, const std::string& source, Log& log) {
    DeploymentSettings out;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("config: " + source + " is not a JSON object; using the built-in settings");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& value = it.value();
        std::string* target = nullptr;
        bool (*check)(const std::string&) = nullptr;
        const char* expected = "";
        if (key == "storeBaseUrl") {
            target = &out.storeBaseUrl;
            check = IsStoreAddress;
            expected = "an https address";
        } else if (key == "appIdentifier") {
            target = &out.appIdentifier;
            check = IsPackageName;
            expected = "a package name such as com.example.game";
        } else {
            log.Info("config: " + source + ": unknown member \"" + key + "\" ignored");
            continue;
        }
        if (!value.is_string() || !check(value.get<std::string>())) {
            log.Error("config: " + source + ": \"" + key + "\" must be " + expected + "; using the built-in \"" +
                      *target + "\"");
            continue;
        }
        *target = value.get<std::string>();
    }
    return out;
}

DeploymentSettings LoadDeploymentSettings(const std::string& path, Log& log) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log.Error("config: cannot read " + path + "; using the built-in settings");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseDeploymentSettings(text.str(), path, log);
}

}  // namespace zel
