// The leaderboard service: answers the game's two signed form posts, "/point/get2" (the best
// score of each name in a date window) and "/point/save2" (store a score), over HTTPS, or
// plain HTTP on a loopback address. Boards are kept in memory and brought up to date by
// each commit; saves are answered only once durable, several at a time sharing one commit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Dates.h"
#include "GroupCommitter.h"
#include "ScoreStore.h"
#include "Signature.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zel::server {

struct TlsFiles {
    std::string certFile;  // PEM certificate chain of the server
    std::string keyFile;   // PEM private key
};

struct ServiceOptions {
    SigningKeys keys;
    std::function<DayNumber()> today = LocalToday;      // the date a score is saved under
    std::function<void(const std::string&)> log;        // one line per request, and failures
    int threads = 16;                                   // connections served at once
    // Web origins ("http://127.0.0.1:8080") whose pages may call get2/save2 from a browser;
    // requests from any other origin get no cross-origin headers, so the browser keeps the
    // answer from the page.
    std::vector<std::string> allowOrigins;
    // The daily challenge's endpoints (DailyService.h); none: they answer 404.
    class DailyService* daily = nullptr;
};

// The largest request body accepted, and the most rows a board holds.
inline constexpr std::size_t kMaxBodyBytes = 8192;
inline constexpr int kBoardRows = 100;
inline constexpr std::size_t kMaxNameChars = 40;

class LeaderboardService {
public:
    LeaderboardService(ServiceOptions options, ScoreStore& store);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    // Binds host:port (port 0: any free one) and serves on a background thread; returns the
    // port. Without TLS files the host must be a loopback address. Throws std::runtime_error
    // when the files do not load or the address cannot be bound.
    int Start(const std::string& host, int port, const std::optional<TlsFiles>& tls);
    // Stops accepting, finishes the requests in progress. Called by the destructor too.
    void Stop();

private:
    void HandleGet(const httplib::Request& req, httplib::Response& res);
    void HandleSave(const httplib::Request& req, httplib::Response& res);
    void HandleDaily(const httplib::Request& req, httplib::Response& res);
    struct CachedBoard {
        std::vector<RankedScore> rows;
        std::shared_ptr<const std::string> json;
    };
    std::shared_ptr<const std::string> Board(DayNumber from, DayNumber to);
    void AddToBoards(const std::vector<Score>& committed);
    void LogRequest(const httplib::Request& req, const httplib::Response& res);
    // Adds the cross-origin headers for a listed Origin; true when the request was a preflight
    // and is answered with that.
    bool AnswerCrossOrigin(const httplib::Request& req, httplib::Response& res) const;

    ServiceOptions options_;
    ScoreStore& store_;
    std::unique_ptr<GroupCommitter> committer_;

    // Boards by window; `generation_` counts commits so that a board read from the store
    // while a commit went on is never kept.
    std::mutex cacheMutex_;
    std::map<std::pair<DayNumber, DayNumber>, CachedBoard> boards_;
    std::uint64_t generation_ = 0;
    std::int64_t storeMark_ = -1;  // the shared store's commit mark the boards were read after
    std::mutex buildMutex_;

    std::unique_ptr<httplib::Server> server_;
    std::thread listener_;
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace zel::server
