// Reads the `leaderboard` member of a deployment settings file: gameId, secretKey, privateKey.
#include "Settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace zel::server {
namespace {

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

}  // namespace

SigningKeys LoadSigningKeys(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the settings file " + path);
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error(path + " is not a JSON object");
    const auto board = doc.find("leaderboard");
    if (board == doc.end() || !board->is_object())
        throw std::runtime_error(path + " has no \"leaderboard\" object");
    return SigningKeys{Member(*board, "gameId", path), Member(*board, "secretKey", path),
                       Member(*board, "privateKey", path)};
}

}  // namespace zel::server
