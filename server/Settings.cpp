// Reads the `leaderboard` member of a deployment settings file: gameId, secretKey, privateKey,
// and the web origins allowed to call the service from a page.
#include "Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zel::server {
namespace {

// Turns the settings file into signing keys and a list of allowed web origins. Both loaders start
// from the same helper, which parses the file and hands back its leaderboard object, and each then
// checks the members it needs. Nothing is kept between calls, so each load reads the file again.
// Bad input ends in a std::runtime_error, never in a partly filled result.
std::string Member(const nlohmann::json& board, const char* name, const std::string& path) {
    const auto it = board.find(name);
    if (it == board.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        throw std::runtime_error(path + ": \"leaderboard\" needs a non-empty text \"" + name + "\"");
    const auto& text = it->get_ref<const std::string&>();
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            throw std::runtime_error(path + ": \"leaderboard\" member \"" + name + "\" must be printable ASCII");
    return text;
}

nlohmann::json LeaderboardMember(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the settings file " + path);
    // The last argument turns exceptions off: broken JSON comes back as a discarded value and gets
    // the same error, with the path, as valid JSON that is not an object.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(path + " is not a JSON object");
    const auto board = doc.find("leaderboard");
    if (board == doc.end() || !board->is_object())
        throw std::runtime_error(path + " has no \"leaderboard\" object");
    // The parsed document is local and about to be destroyed, so its object is moved out instead
    // of copied.
    return std::move(*board);
}

}  // namespace

SigningKeys LoadSigningKeys(const std::string& path) {
    const nlohmann::json board = LeaderboardMember(path);
    SigningKeys keys;
    // Each rule pairs a member name with a pointer to the field it fills, so a constant added to
    // the rules is loaded here too.
    for (const ConstantRule& r : kSigningConstantRules) keys.*r.field = Member(board, r.member, path);
    // The game's own rules: a file the game would turn its leaderboard off for is refused here too.
    if (const std::string problem = SigningConstantsProblem(keys); !problem.empty())
        throw std::runtime_error(path + ": " + problem);
    return keys;
}

std::vector<std::string> LoadAllowedOrigins(const std::string& path) {
    const nlohmann::json board = LeaderboardMember(path);
    std::vector<std::string> origins;
    const auto it = board.find("allowOrigins");
    // A missing list is no error and gives no origins; a member of another type is refused below.
    if (it == board.end()) return origins;
    if (!it->is_array())
        throw std::runtime_error(path + ": \"leaderboard.allowOrigins\" must be an array of origins");
    for (const auto& entry : *it) {
        const std::string problem =
            entry.is_string() ? OriginProblem(entry.get<std::string>()) : std::string("is not a text");
        if (!problem.empty())
            throw std::runtime_error(path + ": an entry of \"leaderboard.allowOrigins\" " + problem);
        origins.push_back(entry.get<std::string>());
    }
    return origins;
}

std::string OriginProblem(const std::string& origin) {
    for (const char c : origin)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return "has a space or a character that is not printable ASCII";
    const auto scheme = origin.find("://");
    // Without "://" the name stays empty and is refused on the next line, so scheme + 3 is never
    // computed from npos. The comparison is case-sensitive: "HTTP" is refused.
    const std::string name = scheme == std::string::npos ? std::string() : origin.substr(0, scheme);
    if (name != "http" && name != "https") return "must start with http:// or https://";
    const std::string rest = origin.substr(scheme + 3);
    if (rest.empty()) return "has no host";
    if (rest.find_first_of("/?#") != std::string::npos)
        return "must be scheme://host[:port] only, with no path or trailing /";
    return {};
}

}  // namespace zel::server
