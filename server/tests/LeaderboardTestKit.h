// What the leaderboard service's tests share: a temporary folder, the game's side of the
// protocol (signed forms, URL encoding) and the list of score stores every service test runs on.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "PostgresScoreStore.h"
#include "PostgresTestServer.h"
#include "ScoreStore.h"
#include "Signature.h"
#include "SqliteScoreStore.h"

namespace zel::server::testkit {

inline const SigningKeys kKeys{"0123456789abcdef01234567", "s3cr3t!", "pr1vat"};

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zellora-leaderboard-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Asks `condition` again, a moment apart, until it holds or `limit` has passed; answers whether
// it held. For what the service's own threads, or another process, do in their own time.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A form as the game sends it: ordered fields.
using Form = std::vector<std::pair<std::string, std::string>>;

inline std::string UrlEncode(const Form& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            for (const char ch : *part) {
                const auto c = static_cast<unsigned char>(ch);
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += ch;
                } else {
                    out += '%';
                    out += kHex[c >> 4];
                    out += kHex[c & 15];
                }
            }
            if (part == &name) out += '=';
        }
    }
    return out;
}

inline std::string Get(const Form& form, const std::string& name) {
    for (const auto& [n, v] : form)
        if (n == name) return v;
    return {};
}

inline void Set(Form& form, const std::string& name, const std::string& value) {
    for (auto& [n, v] : form)
        if (n == name) v = value;
}

// The game's board request for [start, end), signed with `keys`.
inline Form BoardForm(const std::string& start, const std::string& end, const SigningKeys& keys = kKeys) {
    return {{"start_time", start},
            {"end_time", end},
            {"game_id", keys.gameId},
            {"signature", SignFields(keys, {start, end})}};
}

struct Submission {
    std::string name = "Player";
    int point1 = 0;
    std::string key1 = "";
    int playerId = 0;
    int point2 = 0, point3 = 0;
    std::string key2 = "", key3 = "";
};

// The game's score submission, fields and signature in the game's order.
inline Form SaveForm(const Submission& s, const SigningKeys& keys = kKeys) {
    Form form{{"game_id", keys.gameId},
              {"player_id", std::to_string(s.playerId)},
              {"player_name", s.name},
              {"key1", s.key1},
              {"key2", s.key2},
              {"key3", s.key3},
              {"point1", std::to_string(s.point1)},
              {"point2", std::to_string(s.point2)},
              {"point3", std::to_string(s.point3)}};
    std::vector<std::string_view> signedFields;
    for (std::size_t i = 1; i < form.size(); ++i) signedFields.push_back(form[i].second);
    form.emplace_back("signature", SignFields(keys, signedFields));
    return form;
}

template <typename HttpClient>  // httplib::Client or httplib::SSLClient
httplib::Result PostForm(HttpClient& client, const std::string& path, const Form& form) {
    return client.Post(path.c_str(), UrlEncode(form), "application/x-www-form-urlencoded");
}

// (name, point1) of each row of a board reply, in order.
inline std::vector<std::pair<std::string, int>> NamesAndPoints(const std::string& body) {
    std::vector<std::pair<std::string, int>> rows;
    const auto reply = nlohmann::json::parse(body);
    for (const auto& row : reply.at("point_top"))
        rows.emplace_back(row.at("player_name").get<std::string>(), row.at("point1").get<int>());
    return rows;
}

// Every store the service runs on; each service test runs once per entry.
struct StoreKind {
    std::string name;
    std::function<std::unique_ptr<ScoreStore>(const TempDir&)> open;
    std::function<std::string()> missing = [] { return std::string(); };  // why it cannot run here
    friend void PrintTo(const StoreKind& kind, std::ostream* os) { *os << kind.name; }
};

inline std::vector<StoreKind> AllStoreKinds() {
    return {{"Sqlite", [](const TempDir& dir) { return std::make_unique<SqliteScoreStore>(dir / "scores.db"); }},
            {"Postgres",
             [](const TempDir&) { return std::make_unique<PostgresScoreStore>(SharedPostgres().FreshDatabase()); },
             PostgresMissing}};
}

}  // namespace zel::server::testkit
