// The leaderboard service's HTTP side: routing, checks of the game's forms and signatures,
// the board cache, group-committed saves and the request log.
#include "LeaderboardService.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "DailyService.h"
#include "FormBody.h"

namespace zel::server {
namespace {

using Clock = std::chrono::steady_clock;

// When the request being served on this thread reached routing; httplib's own early
// rejections (a broken request line) never get there.
thread_local std::optional<Clock::time_point> tRequestStart;

constexpr std::size_t kMaxCachedBoards = 256;
// How long a browser may keep a preflight's answer, in seconds.
constexpr const char* kPreflightMaxAge = "600";

void SendError(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
}

// The path as a log may show it: printable ASCII only, bounded.
std::string LogSafe(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (out.size() >= 200) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x21 && c < 0x7F && c != '\\') {
            out += ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out.empty() ? "-" : out;
}

bool IsFormContentType(const std::string& value) {
    std::string media = value.substr(0, value.find(';'));
    media.erase(std::remove_if(media.begin(), media.end(), [](char c) { return c == ' ' || c == '\t'; }),
                media.end());
    std::transform(media.begin(), media.end(), media.begin(), [](unsigned char c) { return std::tolower(c); });
    return media == "application/x-www-form-urlencoded";
}

// The form of a post, with every field in `required` present; otherwise the 400 is sent.
std::optional<FormFields> ReadForm(const httplib::Request& req, httplib::Response& res,
                                   std::initializer_list<const char*> required) {
    if (!IsFormContentType(req.get_header_value("Content-Type"))) {
        SendError(res, 400, "the body must be application/x-www-form-urlencoded");
        return std::nullopt;
    }
    if (req.body.size() > kMaxBodyBytes) {
        SendError(res, 400, "the body is over " + std::to_string(kMaxBodyBytes) + " bytes");
        return std::nullopt;
    }
    FormFields form = ParseForm(req.body);
    if (!form.error.empty()) {
        SendError(res, 400, form.error);
        return std::nullopt;
    }
    for (const char* name : required) {
        if (!form.values.count(name)) {
            SendError(res, 400, std::string("missing field ") + name);
            return std::nullopt;
        }
    }
    return form;
}

std::string BoardJson(const std::vector<RankedScore>& rows) {
    nlohmann::json top = nlohmann::json::array();
    for (const RankedScore& r : rows)
        top.push_back({{"player_id", r.playerId}, {"player_name", r.playerName}, {"key1", r.key1}, {"point1", r.point1}});
    return nlohmann::json{{"point_top", std::move(top)}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

LeaderboardService::LeaderboardService(ServiceOptions options, ScoreStore& store)
    : options_(std::move(options)), store_(store) {
    committer_ = std::make_unique<GroupCommitter>(
        store_, [this](const std::vector<Score>& committed) { AddToBoards(committed); }, options_.log);
}

LeaderboardService::~LeaderboardService() { Stop(); }

int LeaderboardService::Start(const std::string& host, int port, const std::optional<TlsFiles>& tls) {
    if (server_) throw std::logic_error("the leaderboard service is already started");
    if (tls) {
        auto ssl = std::make_unique<httplib::SSLServer>(tls->certFile.c_str(), tls->keyFile.c_str());
        if (!ssl->is_valid())
            throw std::runtime_error("cannot load the certificate " + tls->certFile + " with the key " + tls->keyFile);
        server_ = std::move(ssl);
    } else {
        if (!IsLoopbackHost(host))
            throw std::runtime_error("plain HTTP is served on loopback addresses only; give --cert and --key to listen on " +
                                     host);
        server_ = std::make_unique<httplib::Server>();
    }
    httplib::Server& s = *server_;
    const int threads = std::max(1, options_.threads);
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(100);
    // A daily game's replay is the largest body; the game's own posts are held to their
    // limit where they are read.
    s.set_payload_max_length(options_.daily ? kMaxDailyBodyBytes : kMaxBodyBytes);

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        tRequestStart = Clock::now();
        if (AnswerCrossOrigin(req, res)) return httplib::Server::HandlerResponse::Handled;
        // Bodies are read whole and small: no chunked or compressed ones, so the size limit
        // holds for what is actually parsed.
        if (req.has_header("Transfer-Encoding") || req.has_header("Content-Encoding")) {
            res.set_header("Connection", "close");
            SendError(res, 400, "chunked or compressed bodies are not accepted");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.Post("/point/get2", [this](const httplib::Request& req, httplib::Response& res) { HandleGet(req, res); });
    s.Post("/point/save2", [this](const httplib::Request& req, httplib::Response& res) { HandleSave(req, res); });
    for (const char* path : {"/daily/seed", "/daily/board"})
        s.Get(path, [this](const httplib::Request& req, httplib::Response& res) { HandleDaily(req, res); });
    s.Post("/daily/save", [this](const httplib::Request& req, httplib::Response& res) { HandleDaily(req, res); });
    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        if (res.status == 413 && req.path.rfind("/daily/", 0) == 0) {
            SendError(res, 413, "a daily save is at most " + std::to_string(kMaxDailyBodyBytes) + " bytes");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (res.status == 413) {
            SendError(res, 400, "the body is over " + std::to_string(kMaxBodyBytes) + " bytes");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        SendError(res, res.status, res.status == 404 ? "no such path" : "bad request");
        return httplib::Server::HandlerResponse::Handled;
    }));
    s.set_exception_handler([this](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(ep);
        } catch (const StoreUnavailable& e) {
            if (options_.log) options_.log(std::string("request failed: ") + e.what());
            res.set_header("Retry-After", "1");
            return SendError(res, 503, "the leaderboard is unavailable for a moment, try again");
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        if (options_.log) options_.log("request failed: " + what);
        SendError(res, 500, "the leaderboard could not answer");
    });
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogRequest(req, res); });

    const int bound = port == 0 ? s.bind_to_any_port(host) : (s.bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        server_.reset();
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(port));
    }
    listener_ = std::thread([&s] { s.listen_after_bind(); });
    // A stop before the listener runs would be lost and the stop would wait for ever.
    while (!s.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

void LeaderboardService::Stop() {
    if (!server_) return;
    server_->stop();
    if (listener_.joinable()) listener_.join();
}

bool LeaderboardService::AnswerCrossOrigin(const httplib::Request& req, httplib::Response& res) const {
    if (options_.allowOrigins.empty() || (req.path != "/point/get2" && req.path != "/point/save2")) return false;
    if (req.get_header_value_count("Origin") != 1) return false;
    const std::string origin = req.get_header_value("Origin");
    if (std::find(options_.allowOrigins.begin(), options_.allowOrigins.end(), origin) == options_.allowOrigins.end())
        return false;
    res.set_header("Access-Control-Allow-Origin", origin);
    res.set_header("Vary", "Origin");
    if (req.method != "OPTIONS") return false;
    res.status = 204;
    res.set_header("Access-Control-Allow-Methods", "POST");
    res.set_header("Access-Control-Allow-Headers", "Content-Type");
    res.set_header("Access-Control-Max-Age", kPreflightMaxAge);
    return true;
}

void LeaderboardService::HandleDaily(const httplib::Request& req, httplib::Response& res) {
    if (!options_.daily) return SendError(res, 404, "no daily challenge here");
    DailyAnswer a;
    if (req.path == "/daily/seed") {
        a = options_.daily->Seed(req.get_param_value("day"));
    } else if (req.path == "/daily/board") {
        a = options_.daily->Board(req.get_param_value("day"), req.get_param_value("name"));
    } else {
        if (!IsFormContentType(req.get_header_value("Content-Type"))) return SendError(res, 400, "a form body is expected");
        a = options_.daily->SaveAndWait(req.body);
    }
    res.status = a.status;
    if (a.retryAfter > 0) res.set_header("Retry-After", std::to_string(a.retryAfter));
    res.set_content(a.body, "application/json");
}

void LeaderboardService::HandleGet(const httplib::Request& req, httplib::Response& res) {
    const auto form = ReadForm(req, res, {"start_time", "end_time", "game_id", "signature"});
    if (!form) return;
    const auto& f = form->values;
    const std::string& startText = f.find("start_time")->second;
    const std::string& endText = f.find("end_time")->second;
    const auto start = ParseDate(startText);
    const auto end = ParseDate(endText);
    if (!start) return SendError(res, 400, "start_time is not a date");
    if (!end) return SendError(res, 400, "end_time is not a date");
    if (f.find("game_id")->second != options_.keys.gameId) return SendError(res, 403, "unknown game_id");
    const std::string expected = SignFields(options_.keys, {startText, endText});
    if (!SignatureMatches(expected, f.find("signature")->second)) return SendError(res, 403, "bad signature");
    res.set_content(*Board(*start, *end), "application/json");
}

void LeaderboardService::HandleSave(const httplib::Request& req, httplib::Response& res) {
    const auto form = ReadForm(req, res, {"game_id", "player_id", "player_name", "key1", "key2", "key3", "point1",
                                          "point2", "point3", "signature"});
    if (!form) return;
    const auto& f = form->values;
    auto text = [&](const char* name) -> const std::string& { return f.find(name)->second; };

    Score score;
    for (const auto& [name, out] : {std::pair{"player_id", &score.playerId}, std::pair{"point1", &score.point1},
                                    std::pair{"point2", &score.point2}, std::pair{"point3", &score.point3}}) {
        const auto value = ParseInt32(text(name));
        if (!value) return SendError(res, 400, std::string(name) + " is not a 32-bit integer");
        *out = *value;
    }
    const auto nameLength = Utf8Length(text("player_name"));
    if (!nameLength) return SendError(res, 400, "player_name is not UTF-8 text");
    if (*nameLength > kMaxNameChars)
        return SendError(res, 400, "player_name is over " + std::to_string(kMaxNameChars) + " characters");
    for (const char* key : {"key1", "key2", "key3"})
        if (!Utf8Length(text(key))) return SendError(res, 400, std::string(key) + " is not UTF-8 text");

    if (text("game_id") != options_.keys.gameId) return SendError(res, 403, "unknown game_id");
    const std::string expected =
        SignFields(options_.keys, {text("player_id"), text("player_name"), text("key1"), text("key2"),
                                   text("key3"), text("point1"), text("point2"), text("point3")});
    if (!SignatureMatches(expected, text("signature"))) return SendError(res, 403, "bad signature");

    score.playerName = text("player_name");
    score.key1 = text("key1");
    score.key2 = text("key2");
    score.key3 = text("key3");
    score.day = options_.today();
    switch (committer_->Save(std::move(score))) {
        case GroupCommitter::Outcome::Saved: break;
        case GroupCommitter::Outcome::Unavailable:
            res.set_header("Retry-After", "1");
            return SendError(res, 503, "the leaderboard is unavailable for a moment, try again");
        case GroupCommitter::Outcome::Failed: return SendError(res, 500, "the score could not be stored");
    }
    res.set_content(R"({"saved":true})", "application/json");
}

std::shared_ptr<const std::string> LeaderboardService::Board(DayNumber from, DayNumber to) {
    const auto key = std::pair{from, to};
    // Another instance may have saved into a shared store: its commits move the store's mark.
    if (const auto mark = store_.CommitMark()) {
        std::lock_guard lock(cacheMutex_);
        if (*mark > storeMark_) {
            storeMark_ = *mark;
            ++generation_;
            boards_.clear();
        }
    }
    auto cached = [&]() -> std::shared_ptr<const std::string> {
        std::lock_guard lock(cacheMutex_);
        const auto it = boards_.find(key);
        return it != boards_.end() ? it->second.json : nullptr;
    };
    if (auto board = cached()) return board;
    // One board is built at a time: requests that missed together wait for the first one's
    // board instead of each running the same query.
    std::lock_guard building(buildMutex_);
    if (auto board = cached()) return board;
    std::uint64_t generation;
    {
        std::lock_guard lock(cacheMutex_);
        generation = generation_;
    }
    auto rows = store_.BestPerName(from, to, kBoardRows);
    auto board = std::make_shared<const std::string>(BoardJson(rows));
    std::lock_guard lock(cacheMutex_);
    if (generation == generation_) {
        if (boards_.size() >= kMaxCachedBoards) boards_.clear();
        boards_.emplace(key, CachedBoard{std::move(rows), board});
    }
    return board;
}

// Scores are only ever added, and a new one is later than every score on a board, so a
// board can follow its window exactly: a name's row moves only for higher points, it goes
// after the rows with as many points, and a full board takes in only what beats its last row.
void LeaderboardService::AddToBoards(const std::vector<Score>& committed) {
    std::lock_guard lock(cacheMutex_);
    ++generation_;
    for (auto& [window, board] : boards_) {
        bool changed = false;
        for (const Score& s : committed) {
            if (s.day < window.first || s.day >= window.second) continue;
            auto& rows = board.rows;
            const auto own = std::find_if(rows.begin(), rows.end(),
                                          [&](const RankedScore& r) { return r.playerName == s.playerName; });
            if (own != rows.end()) {
                if (s.point1 <= own->point1) continue;
                rows.erase(own);
            } else if (rows.size() >= static_cast<std::size_t>(kBoardRows)) {
                if (s.point1 <= rows.back().point1) continue;
                rows.pop_back();
            }
            const auto place = std::find_if(rows.begin(), rows.end(),
                                            [&](const RankedScore& r) { return r.point1 < s.point1; });
            rows.insert(place, RankedScore{s.playerId, s.playerName, s.key1, s.point1});
            changed = true;
        }
        if (changed) board.json = std::make_shared<const std::string>(BoardJson(board.rows));
    }
}

void LeaderboardService::LogRequest(const httplib::Request& req, const httplib::Response& res) {
    std::string took = "-";
    if (tRequestStart) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - *tRequestStart).count();
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3fms", ms);
        took = buf;
        tRequestStart.reset();
    }
    if (options_.log)
        options_.log(LogSafe(req.method) + " " + LogSafe(req.path) + " " + std::to_string(res.status) + " " + took);
}

}  // namespace zel::server
