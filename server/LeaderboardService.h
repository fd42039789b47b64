// The leaderboard service: answers the game's two signed form posts, "/point/get2" (the best
// score of each name in one of the game's date windows) and "/point/save2" (store a score),
// over HTTPS, or plain HTTP on a loopback address, plus "/healthz" and "/metrics" for its
// operators. Boards are kept in memory per window and brought up to date by each commit;
// saves are answered only once durable, several at a time sharing one commit.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

#include "Dates.h"
#include "protocol/LeaderboardRules.h"
#include "GroupCommitter.h"
#include "HttpServer.h"
#include "Metrics.h"
#include "ScoreStore.h"
#include "Signature.h"
#include "WorkerPool.h"

namespace zel::server {

struct ServiceOptions {
    SigningKeys keys;
    std::function<DayNumber()> today = LocalToday;  // the date a score is saved under
    std::function<void(const std::string&)> log;        // failures and notices
    std::function<void(const std::string&)> accessLog;  // one JSON line per request, no form value
    HttpLimits http;
    int workerThreads = 4;             // board reads from the store and health checks at once
    std::size_t maxQueuedWork = 1024;  // more waiting than this: 503
    // Web origins ("http://127.0.0.1:8080") whose pages may call get2/save2 from a browser;
    // requests from any other origin get no cross-origin headers, so the browser keeps the
    // answer from the page.
    std::vector<std::string> allowOrigins;
    // The daily challenge's endpoints (DailyService.h); none: they are not served.
    class DailyService* daily = nullptr;
};

// The board's limits and the game's windows are the protocol's (protocol/LeaderboardRules.h).
using zel::IsGameWindow;
using zel::kBoardRows;
using zel::kMaxNameChars;
using zel::kWindowDays;

class LeaderboardService {
public:
    LeaderboardService(ServiceOptions options, ScoreStore& store);
    ~LeaderboardService();
    LeaderboardService(const LeaderboardService&) = delete;
    LeaderboardService& operator=(const LeaderboardService&) = delete;

    // Binds host:port (port 0: any free one) and serves; returns the port. Without TLS files
    // the host must be a loopback address. Throws std::runtime_error when the files do not
    // load or the address cannot be bound.
    int Start(const std::string& host, int port, const std::optional<TlsFiles>& tls);
    // Stops accepting, finishes the requests in progress. Called by the destructor too.
    void Stop();

private:
    // One window's board. `building` while it is read from the store; the commits that land
    // meanwhile are kept in `missed` and applied to what was read, and the requests that
    // arrive meanwhile wait in `waiting` for that one read.
    struct Board {
        std::mutex mutex;
        bool ready = false;
        bool building = false;
        std::vector<RankedScore> rows;
        std::shared_ptr<const std::string> json;
        std::vector<Score> missed;
        std::vector<HttpServer::Respond> waiting;
    };
    using Window = std::pair<DayNumber, DayNumber>;

    void HandleGet(HttpRequest& req, HttpServer::Respond respond);
    void HandleSave(HttpRequest& req, HttpServer::Respond respond);
    void HandlePreflight(HttpRequest& req, HttpServer::Respond respond);
    void HandleHealth(HttpRequest& req, HttpServer::Respond respond);
    void HandleDaily(HttpRequest& req, HttpServer::Respond respond);
    void HandleMetrics(HttpRequest& req, HttpServer::Respond respond);
    void AnswerBoard(const Window& window, HttpServer::Respond answer);
    std::shared_ptr<Board> BoardOf(const Window& window);
    void BuildBoard(const Window& window, const std::shared_ptr<Board>& board);
    void ForgetBoards();
    void AddToBoards(const std::vector<Score>& committed);
    void Answered(const HttpExchange& exchange);
    // The Origin when it is one of the listed page origins.
    std::optional<std::string> AllowedOrigin(const HttpRequest& req) const;

    ServiceOptions options_;
    ScoreStore& store_;
    Metrics metrics_;
    // Destroyed in the reverse order: the committer and the workers answer their last
    // requests while the HTTP server still exists to send them.
    std::unique_ptr<HttpServer> server_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<GroupCommitter> committer_;

    std::shared_mutex boardsMutex_;  // guards the map; each board has its own lock
    std::map<Window, std::shared_ptr<Board>> boards_;
    DayNumber boardsDay_ = 0;  // the service's date the kept windows were checked on
};

// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace zel::server
