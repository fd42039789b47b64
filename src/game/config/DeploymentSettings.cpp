// Reads the deployment settings file and keeps every value that passes its check.
#include "game/config/DeploymentSettings.h"

#include "protocol/LeaderboardRules.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"

namespace zel {

namespace {

// Searching backwards from position 0 can match only at the very start, so the rest of the string
// is not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The identifier is appended to the store address unescaped, so it must be a plain
// package name: letters, digits, '_' and '.', not starting or ending with a dot.
bool IsPackageName(const std::string& id) {
    // The empty test has to come first, because front() and back() are undefined on an empty
    // string.
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    for (char ch : id) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == '.';
        if (!ok) return false;
    }
    return true;
}

// A host name or address as it stands in an address, with an optional port: letters,
// digits, dots and dashes (or a bracketed IPv6 literal), never a user part.
bool IsPlainHostAndPort(const std::string& authority) {
    // Both branches below leave i just past the host, where only the end of the text or a port may
    // follow.
    std::size_t i = 0;
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        // A closing bracket at index 1 means "[]", an empty literal.
        if (close == std::string::npos || close == 1) return false;
        // Only the character set is checked, not the structure of the IPv6 address.
        for (std::size_t k = 1; k < close; ++k) {
            const char ch = authority[k];
            const bool hex = (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
            if (!hex && ch != ':' && ch != '.') return false;
        }
        i = close + 1;
    } else {
        for (; i < authority.size() && authority[i] != ':'; ++i) {
            const char ch = authority[i];
            const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                            ch == '.' || ch == '-';
            if (!ok) return false;
        }
        // i is 0 for an empty authority and for one that starts with its port, such as ":443".
        if (i == 0 || authority[0] == '.' || authority[0] == '-') return false;
    }
    if (i == authority.size()) return true;
    // "host:" fails for having no digits. The cap of five digits keeps the sum below at 99999 at
    // most, so it cannot overflow.
    if (authority[i] != ':' || authority.size() - i - 1 < 1 || authority.size() - i - 1 > 5) return false;
    long port = 0;
    for (++i; i < authority.size(); ++i) {
        if (authority[i] < '0' || authority[i] > '9') return false;
        port = port * 10 + (authority[i] - '0');
    }
    // The digit cap alone would let 0 and 65536 through; this range refuses both.
    return port >= 1 && port <= 65535;
}

// The store page is opened by the platform: only an https address with a plain host
// (no "user@" part that would make the host something else), no spaces or control
// characters.
bool IsStoreAddress(const std::string& url) {
    if (!StartsWith(url, "https://")) return false;
    // Bytes are compared as unsigned because char may be signed, which would make bytes from 0x80
    // up negative.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= ' ' || static_cast<unsigned char>(ch) >= 0x7f || ch == '"' || ch == '\\')
            return false;
    const std::size_t end = url.find_first_of("/?#", 8);
    return IsPlainHostAndPort(url.substr(8, end == std::string::npos ? std::string::npos : end - 8));
}

// localhost, [::1], or an IPv4 literal 127.x.y.z (a name that merely starts with "127." is not).
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0, digits = 0;
    for (char ch : host) {
        if (ch == '.') {
            if (digits == 0 || digits > 3) return false;
            ++dots, digits = 0;
        } else if (ch >= '0' && ch <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return dots == 3 && digits > 0 && digits <= 3;
}

// The host part of an http(s) address: after the scheme, up to the port or the path.
std::string HostOf(const std::string& url) {
    // The address must contain "://", which IsServiceAddress makes sure of before calling.
    const std::size_t start = url.find("://") + 3;
    std::size_t end = url.find('/', start);
    if (end == std::string::npos) end = url.size();
    std::string hostPort = url.substr(start, end - start);
    if (!hostPort.empty() && hostPort[0] == '[') return hostPort.substr(0, hostPort.find(']') + 1);
    return hostPort.substr(0, hostPort.find(':'));
}

// The service is reached over https; plain http is only for a service on this machine.
bool IsServiceAddress(const std::string& url) {
    const bool https = StartsWith(url, "https://"), http = StartsWith(url, "http://");
    if (!https && !http) return false;
    // '?' and '#' are refused because paths such as "/point/get2" are appended to this address and
    // would otherwise land in the query or fragment.
    for (char ch : url)
        if (static_cast<unsigned char>(ch) <= ' ' || ch == '"' || ch == '\\' || ch == 0x7f || ch == '?' || ch == '#')
            return false;
    const std::string host = HostOf(url);
    if (host.empty() || host.find('@') != std::string::npos) return false;
    return https || IsLoopbackHost(host);
}

// The slash is kept so that a file name can be appended directly: "conf/game.json" gives "conf/".
// A bare name gives an empty folder, which leaves the result relative to the working directory.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The `leaderboard` member. Every problem names the member and turns the leaderboard
// off; the values of the signing constants never appear in a line.
LeaderBoardSettings ParseLeaderBoard(const nlohmann::json& value, const std::string& source, Log& log) {
    LeaderBoardSettings out;
    const std::string where = "config: " + source + ": ";
    if (!value.is_object()) {
        log.Error(where + "\"leaderboard\" must be an object; the leaderboard is off");
        return out;
    }
    bool ok = true;
    auto fail = [&](const std::string& member, const std::string& expected) {
        log.Error(where + "\"leaderboard." + member + "\" must be " + expected + "; the leaderboard is off");
        ok = false;
    };
    struct Text {
        const char* name;
        std::string* target;
        bool (*check)(const std::string&);
        const char* expected;
    };
    // The signing constants follow the protocol's rules, which the service holds its
    // settings to as well: a file one of them refuses, the other refuses too.
    std::string* const targets[] = {&out.gameId, &out.secretKey, &out.privateKey};
    const Text texts[] = {
        {"baseUrl", &out.baseUrl, IsServiceAddress, "an https address (http only for a loopback host)"},
        {kSigningConstantRules[0].member, targets[0], kSigningConstantRules[0].check, kSigningConstantRules[0].expected},
        {kSigningConstantRules[1].member, targets[1], kSigningConstantRules[1].check, kSigningConstantRules[1].expected},
        {kSigningConstantRules[2].member, targets[2], kSigningConstantRules[2].check, kSigningConstantRules[2].expected},
    };
    for (const Text& t : texts) {
        auto it = value.find(t.name);
        if (it == value.end() || !it->is_string() || !t.check(it->get<std::string>())) {
            fail(t.name, t.expected);
            continue;
        }
        *t.target = it->get<std::string>();
    }
    while (!out.baseUrl.empty() && out.baseUrl.back() == '/') out.baseUrl.pop_back();
    if (auto it = value.find("caFile"); it != value.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            fail("caFile", "a file name (relative to the settings file's folder)");
        } else {
            const std::string file = it->get<std::string>();
            out.caFile = file[0] == '/' ? file : FolderOf(source) + file;
        }
    }
    if (auto it = value.find("timeoutSeconds"); it != value.end()) {
        if (!it->is_number() || !(it->get<double>() > 0) || it->get<double>() > 600)
            fail("timeoutSeconds", "a number of seconds above 0 and at most 600");
        else
            out.timeoutSeconds = it->get<double>();
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        // allowOrigins is the service's own member, read from the same file.
        static const char* known[] = {"baseUrl",        "gameId",        "secretKey", "privateKey", "caFile",
                                      "timeoutSeconds", "allowOrigins"};
        bool isKnown = false;
        for (const char* k : known) isKnown |= it.key() == k;
        if (!isKnown) log.Info(where + "unknown member \"leaderboard." + it.key() + "\" ignored");
    }
    if (!ok) return LeaderBoardSettings{};
    out.enabled = true;
    return out;
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t count) {
    // Guards the indexing below when the text is too short.
    if (s.size() < from + count) return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// ca-app-pub-<publisher, 16 digits>/<unit, 10 digits>
bool IsAdUnitId(const std::string& id) {
    const std::string head = "ca-app-pub-";
    // The prefix has 11 characters, so the total must be 38, with the slash at index 27 and the
    // unit digits from index 28. Testing the size first keeps the index below in range.
    return id.size() == head.size() + 16 + 1 + 10 && StartsWith(id, head) && AllDigits(id, head.size(), 16) &&
           id[head.size() + 16] == '/' && AllDigits(id, head.size() + 17, 10);
}

bool IsTestDeviceId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char ch : id)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) return false;
    return true;
}

bool IsAdFill(const std::string& fill) { return fill == "always" || fill == "never" || fill == "failsToOpen"; }

// A file name inside the data folder, never a path that leads out of it.
bool IsBareFileName(const std::string& name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; the character set
    // below rules out slashes.
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                        ch == '-' || ch == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

DeploymentSettings ParseDeploymentSettings(const std::string& text, const std::string& source, Log& log) {
    // Starts from the built-in values and overwrites them one by one, so a bad text member costs
    // only itself.
    DeploymentSettings out;
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("config: " + source + " is not a JSON object; using the built-in settings");
        return out;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const auto& value = it.value();
        // Every branch that does not `continue` must set all three of these, because the shared
        // check after the chain uses them without testing for null.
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
        } else if (key == "leaderboard") {
            // This member is an object, so it has its own parser and skips the string check below.
            out.leaderboard = ParseLeaderBoard(value, source, log);
            continue;
        } else if (key == "adBannerUnitId" || key == "adInterstitialUnitId" || key == "adRewardedUnitId") {
            target = key == "adBannerUnitId"         ? &out.adBannerUnitId
                     : key == "adInterstitialUnitId" ? &out.adInterstitialUnitId
                                                     : &out.adRewardedUnitId;
            check = IsAdUnitId;
            expected = "an ad unit identifier such as ca-app-pub-0000000000000000/0000000000";
        } else if (key == "adTestDeviceId") {
            target = &out.adTestDeviceId;
            check = IsTestDeviceId;
            expected = "32 upper-case hexadecimal digits";
        } else if (key == "adFill") {
            target = &out.adFill;
            check = IsAdFill;
            expected = "\"always\", \"never\" or \"failsToOpen\"";
        } else if (key == "analyticsFile") {
            target = &out.analyticsFile;
            check = IsBareFileName;
            expected = "a file name (letters, digits, '_', '-', '.'; no folders)";
        } else {
            log.Info("config: " + source + ": unknown member \"" + key + "\" ignored");
            continue;
        }
        if (!value.is_string() || !check(value.get<std::string>())) {
            // The target is written only after a value has passed, so it can still supply the
            // built-in text for this message.
            log.Error("config: " + source + ": \"" + key + "\" must be " + expected + "; using the built-in \"" +
                      *target + "\"");
            continue;
        }
        *target = value.get<std::string>();
    }
    return out;
}

DeploymentSettings LoadDeploymentSettings(const std::string& path, Log& log) {
    std::string text;
    if (const std::string why = ReadInputFile(path, kMaxSettingsBytes, text); !why.empty()) {
        log.Error("config: " + path + " " + why + "; using the built-in settings");
        return {};
    }
    return ParseDeploymentSettings(text, path, log);
}

}  // namespace zel
