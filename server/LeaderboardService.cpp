// The leaderboard service's request side: routes, checks of the game's forms, signatures and
// windows, the boards kept per window, group-committed saves, health, metrics and the access log.
#include "LeaderboardService.h"

#include "DailyService.h"

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "FormBody.h"

namespace zel::server {
namespace {

using Clock = std::chrono::steady_clock;

// How long a browser may keep a preflight's answer, in seconds.
constexpr const char* kPreflightMaxAge = "600";

// Builds a JSON object with the single key "error", such as {"error":"bad signature"}. A 503 also
// asks the client to come back after one second, since it stands for a condition that may pass.
HttpResponse ErrorReply(int status, const std::string& message) {
    HttpResponse r;
    r.status = status;
    r.contentType = "application/json";
    r.body = nlohmann::json{{"error", message}}.dump();
    if (status == 503) r.SetHeader("Retry-After", "1");
    return r;
}

HttpResponse JsonReply(std::string body) {
    HttpResponse r;
    r.contentType = "application/json";
    r.body = std::move(body);
    return r;
}

// The path as a log may show it: printable ASCII only, bounded.
std::string LogSafe(const std::string& text) {
    // The bound is tested before each character and an escape adds four, so the text may stand at
    // 203 when the dots go on: 206 characters at most. A space becomes \x20 and a backslash \x5C,
    // so a backslash in the result always begins an escape.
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
    // Parameters are cut off, blanks dropped and case folded, so
    // "Application/X-WWW-Form-Urlencoded; charset=UTF-8" is accepted. Without a semicolon find()
    // gives npos and substr() keeps the whole value.
    std::string media = value.substr(0, value.find(';'));
    media.erase(std::remove_if(media.begin(), media.end(), [](char c) { return c == ' ' || c == '\t'; }),
                media.end());
    std::transform(media.begin(), media.end(), media.begin(), [](unsigned char c) { return std::tolower(c); });
    return media == "application/x-www-form-urlencoded";
}

// The form of a post, with every field in `required` present; otherwise the refusal to send.
std::optional<FormFields> ReadForm(const HttpRequest& req, std::initializer_list<const char*> required,
                                   HttpResponse& refusal) {
    // The header's mere presence refuses the request, whatever its value, because the body is
    // parsed exactly as it arrived.
    if (req.HeaderCount("Content-Encoding") > 0) {
        refusal = ErrorReply(400, "compressed bodies are not accepted");
        return std::nullopt;
    }
    if (!IsFormContentType(req.Header("Content-Type"))) {
        refusal = ErrorReply(400, "the body must be application/x-www-form-urlencoded");
        return std::nullopt;
    }
    FormFields form = ParseForm(req.body);
    if (!form.error.empty()) {
        refusal = ErrorReply(400, form.error);
        return std::nullopt;
    }
    // The handlers dereference find(name) without testing for end(), and this loop is what allows
    // it: a field read that way must be in the handler's required list. Presence is tested here,
    // not content.
    for (const char* name : required) {
        if (!form.values.count(name)) {
            refusal = ErrorReply(400, std::string("missing field ") + name);
            return std::nullopt;
        }
    }
    return form;
}

std::string BoardJson(const std::vector<RankedScore>& rows) {
    nlohmann::json top = nlohmann::json::array();
    for (const RankedScore& r : rows)
        top.push_back({{"player_id", r.playerId}, {"player_name", r.playerName}, {"key1", r.key1}, {"point1", r.point1}});
    // The replace handler matters for names and keys read back from the store: with the default
    // one, dump() throws on bytes that are not UTF-8, and one such row would cost the whole board.
    // An empty board gives {"point_top":[]}.
    return nlohmann::json{{"point_top", std::move(top)}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Rows rank by points, then by the order of the save that reached them. A name's row moves
// only for a score that ranks ahead of it, and a full board takes in only what ranks ahead of
// its last row. A score the board already counts changes nothing, and scores may come in any
// order (another instance's commits arrive beside this one's): the board is the same.
bool RanksAhead(std::int32_t points, std::int64_t order, const RankedScore& row) {
    // With 300 points each, order 7 ranks ahead of order 9. Equal points and equal order give
    // false, which is what makes applying the same score twice harmless.
    return points != row.point1 ? points > row.point1 : order < row.order;
}

bool AddToRows(std::vector<RankedScore>& rows, const Score& s) {
    // Expects rows sorted by RanksAhead with one row per name, and keeps them so. Take A with 500
    // points at order 3 and B with 400 at order 5: a score of 500 for B at order 9 removes B's old
    // row, does not pass A, and goes back in second place. Returns whether the rows changed, so
    // the caller knows if the JSON must be rebuilt.
    const auto own =
        std::find_if(rows.begin(), rows.end(), [&](const RankedScore& r) { return r.playerName == s.playerName; });
    if (own != rows.end()) {
        if (!RanksAhead(s.point1, s.order, *own)) return false;
        rows.erase(own);
    } else if (rows.size() >= static_cast<std::size_t>(kBoardRows)) {
        if (!RanksAhead(s.point1, s.order, rows.back())) return false;
        // The name pushed out needs no record: rows only improve, so it can return only with a
        // score that ranks ahead of the last row at that time.
        rows.pop_back();
    }
    // The first row the score ranks ahead of is its place; if there is none, find_if gives end()
    // and the row is appended.
    const auto place = std::find_if(rows.begin(), rows.end(),
                                    [&](const RankedScore& r) { return RanksAhead(s.point1, s.order, r); });
    rows.insert(place, RankedScore{s.playerId, s.playerName, s.key1, s.point1, s.order});
    return true;
}

void AddCrossOrigin(HttpResponse& r, const std::optional<std::string>& origin) {
    if (!origin) return;
    r.SetHeader("Access-Control-Allow-Origin", *origin);
    // The reply differs by origin, so a cache must not hand one origin's copy to another.
    r.SetHeader("Vary", "Origin");
}

// Every answer to a request from an allowed origin, refusals included, says that origin.
HttpServer::Respond WithCrossOrigin(HttpServer::Respond respond, std::optional<std::string> origin) {
    if (!origin) return respond;
    // The wrapper owns the callback and the origin, because a reply may be sent from a worker or
    // from the committer after the handler has returned.
    return [respond = std::move(respond), origin = std::move(origin)](HttpResponse r) {
        AddCrossOrigin(r, origin);
        respond(std::move(r));
    };
}

bool IsLoopbackAddress(const std::string& address) { return address != "localhost" && IsLoopbackHost(address); }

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
    workers_ = std::make_unique<WorkerPool>(options_.workerThreads, options_.maxQueuedWork);
    // The first callback brings the boards up to date with what was committed, the second counts
    // each commit. Both use this object, so the committer must not outlive the members they touch.
    committer_ = std::make_unique<GroupCommitter>(
        store_, [this](const std::vector<Score>& committed) { AddToBoards(committed); }, options_.log,
        [this](std::size_t batch, GroupCommitter::Outcome outcome) { metrics_.Committed(batch, outcome); });
    // Scores committed by other instances take the same path as this one's own. The second
    // callback drops every kept board, so the next request for a window reads the store again.
    store_.FollowOthers([this](const std::vector<Score>& committed) { AddToBoards(committed); },
                        [this] { ForgetBoards(); });
}

LeaderboardService::~LeaderboardService() {
    Stop();
    // The store is only referenced and outlives the service, so its callbacks, which hold this
    // pointer, are taken back before the members go.
    store_.FollowOthers(nullptr, nullptr);
}

int LeaderboardService::Start(const std::string& host, int port, const std::optional<TlsFiles>& tls) {
    // Stop() leaves server_ set, so a service that was stopped cannot be started again; only a
    // failed start clears it.
    if (server_) throw std::logic_error("the leaderboard service is already started");
    if (!tls && !IsLoopbackHost(host))
        throw std::runtime_error("plain HTTP is served on loopback addresses only; give --cert and --key to listen on " +
                                 host);
    server_ = std::make_unique<HttpServer>(
        options_.http, HttpServer::Observers{[this](const HttpExchange& e) { Answered(e); }, options_.log});
    using namespace std::placeholders;
    server_->Route("POST", "/point/get2", std::bind(&LeaderboardService::HandleGet, this, _1, _2));
    server_->Route("POST", "/point/save2", std::bind(&LeaderboardService::HandleSave, this, _1, _2));
    server_->Route("OPTIONS", "/point/get2", std::bind(&LeaderboardService::HandlePreflight, this, _1, _2));
    server_->Route("OPTIONS", "/point/save2", std::bind(&LeaderboardService::HandlePreflight, this, _1, _2));
    server_->Route("GET", "/healthz", std::bind(&LeaderboardService::HandleHealth, this, _1, _2));
    server_->Route("GET", "/metrics", std::bind(&LeaderboardService::HandleMetrics, this, _1, _2));
    // HandleDaily dereferences options_.daily without a test, which holds because its routes exist
    // only when the pointer is set.
    if (options_.daily) {
        for (const char* path : {"/daily/seed", "/daily/board"})
            server_->Route("GET", path, std::bind(&LeaderboardService::HandleDaily, this, _1, _2));
        // A daily game's replay is the largest body the service takes.
        server_->Route("POST", "/daily/save", std::bind(&LeaderboardService::HandleDaily, this, _1, _2),
                       kMaxDailyBodyBytes);
    }
    try {
        return server_->Start(host, port, tls);
    } catch (...) {
        // Dropping the half-started server lets the caller try Start() again, for example on
        // another port, without meeting the "already started" error.
        server_.reset();
        throw;
    }
}

void LeaderboardService::Stop() {
    if (server_) server_->Stop();
}

std::optional<std::string> LeaderboardService::AllowedOrigin(const HttpRequest& req) const {
    // A request with no Origin, or with several, is treated as having none. The comparison below
    // is of the exact text, so scheme, host and port must all match the listed entry.
    if (options_.allowOrigins.empty() || req.HeaderCount("Origin") != 1) return std::nullopt;
    std::string origin = req.Header("Origin");
    if (std::find(options_.allowOrigins.begin(), options_.allowOrigins.end(), origin) == options_.allowOrigins.end())
        return std::nullopt;
    return origin;
}

void LeaderboardService::HandlePreflight(HttpRequest& req, HttpServer::Respond respond) {
    const auto origin = AllowedOrigin(req);
    // An origin that is not listed gets the answer of a path that does not exist, with no
    // cross-origin header.
    if (!origin) return respond(ErrorReply(404, "no such path"));
    HttpResponse r;
    r.status = 204;
    AddCrossOrigin(r, origin);
    r.SetHeader("Access-Control-Allow-Methods", "POST");
    r.SetHeader("Access-Control-Allow-Headers", "Content-Type");
    r.SetHeader("Access-Control-Max-Age", kPreflightMaxAge);
    respond(std::move(r));
}

void LeaderboardService::HandleGet(HttpRequest& req, HttpServer::Respond plain) {
    // Wrapped before the first check, so that a page can read the refusals too. The refuse lambda
    // holds respond by reference and must not be used once respond has been moved away.
    HttpServer::Respond respond = WithCrossOrigin(std::move(plain), AllowedOrigin(req));
    auto refuse = [&](int status, const std::string& message) { respond(ErrorReply(status, message)); };
    HttpResponse refusal;
    const auto form = ReadForm(req, {"start_time", "end_time", "game_id", "signature"}, refusal);
    if (!form) return respond(std::move(refusal));
    const auto& f = form->values;
    const std::string& startText = f.find("start_time")->second;
    const std::string& endText = f.find("end_time")->second;
    const auto start = ParseDate(startText);
    const auto end = ParseDate(endText);
    if (!start) return refuse(400, "start_time is not a date");
    if (!end) return refuse(400, "end_time is not a date");
    if (f.find("game_id")->second != options_.keys.gameId) return refuse(403, "unknown game_id");
    // The signature is computed over the dates as they were sent, not over the parsed values, so
    // another spelling of the same day needs its own signature.
    const std::string expected = SignFields(options_.keys, {startText, endText});
    if (!SignatureMatches(expected, f.find("signature")->second)) return refuse(403, "bad signature");
    // This check also bounds memory: each window that passes may get a board in the map, so
    // arbitrary date pairs must not reach AnswerBoard, even when well signed.
    if (!IsGameWindow(*start, *end, options_.today()))
        return refuse(400, "start_time and end_time are not one of the game's windows");
    AnswerBoard({*start, *end}, std::move(respond));
}

void LeaderboardService::AnswerBoard(const Window& window, HttpServer::Respond answer) {
    // A request takes one of three ways: a ready board is answered at once, a board being built
    // takes the request into its waiting list, and otherwise this request starts the build.
    // However many arrive together, the store is read once.
    const auto board = BoardOf(window);
    std::unique_lock lock(board->mutex);
    if (board->ready) {
        // Copying the pointer under the lock is enough: AddToBoards puts a new string in place of
        // the old one and never edits it, so this text stays valid while it is sent unlocked.
        const auto json = board->json;
        lock.unlock();
        return answer(JsonReply(*json));
    }
    board->waiting.push_back(std::move(answer));
    if (board->building) return;
    board->building = true;
    lock.unlock();
    if (workers_->TrySubmit([this, window, board] { BuildBoard(window, board); })) return;
    // The queue was full. Other requests may have joined the list since the lock was released, so
    // all of them are answered, not just this one. Clearing building lets the next request try
    // again, and the missed scores can go because that build will read them from the store.
    std::vector<HttpServer::Respond> waiting;
    {
        std::lock_guard relock(board->mutex);
        board->building = false;
        board->missed.clear();
        waiting.swap(board->waiting);
    }
    for (auto& w : waiting) w(ErrorReply(503, "the leaderboard is busy, try again"));
}

std::shared_ptr<LeaderboardService::Board> LeaderboardService::BoardOf(const Window& window) {
    {
        std::shared_lock lock(boardsMutex_);
        const auto it = boards_.find(window);
        if (it != boards_.end()) return it->second;
    }
    std::unique_lock lock(boardsMutex_);
    // Only the game's windows get here, a dozen at a time: those of past days are let go.
    const DayNumber today = options_.today();
    // Runs on the first lookup of an unknown window after the date changes. A board erased here
    // lives on through its shared_ptr until the requests or the build using it are done.
    if (today != boardsDay_) {
        boardsDay_ = today;
        for (auto it = boards_.begin(); it != boards_.end();)
            it = IsGameWindow(it->first.first, it->first.second, today) ? std::next(it) : boards_.erase(it);
    }
    // Looked up again, because another thread may have added the window between the two locks;
    // operator[] then finds that board instead of making a second one.
    auto& board = boards_[window];
    if (!board) board = std::make_shared<Board>();
    return board;
}

void LeaderboardService::BuildBoard(const Window& window, const std::shared_ptr<Board>& board) {
    std::vector<RankedScore> rows;
    std::optional<HttpResponse> failure;
    const auto began = Clock::now();
    try {
        // Read without the board's lock, so that commits and new requests are not held up by the
        // store; they collect in missed and waiting meanwhile.
        rows = store_.BestPerName(window.first, window.second, kBoardRows);
        metrics_.BoardRead(std::chrono::duration<double, std::milli>(Clock::now() - began).count());
    } catch (const StoreUnavailable& e) {
        metrics_.StoreFailed();
        if (options_.log) options_.log(std::string("board failed: ") + e.what());
        failure = ErrorReply(503, "the leaderboard is unavailable for a moment, try again");
    } catch (const std::exception& e) {
        metrics_.StoreFailed();
        if (options_.log) options_.log(std::string("board failed: ") + e.what());
        failure = ErrorReply(500, "the leaderboard could not answer");
    }
    std::vector<HttpServer::Respond> waiting;
    std::shared_ptr<const std::string> json;
    {
        std::lock_guard lock(board->mutex);
        board->building = false;
        waiting.swap(board->waiting);
        if (!failure) {
            // A commit that landed during the read may or may not be in the rows already. Applying
            // it again is harmless: if the read holds A's 500 points at order 12, the same score
            // compares 12 < 12 and changes nothing.
            for (const Score& s : board->missed) AddToRows(rows, s);
            board->rows = std::move(rows);
            board->json = std::make_shared<const std::string>(BoardJson(board->rows));
            board->ready = true;
            json = board->json;
        }
        board->missed.clear();
    }
    // Sent after the lock is released, so a slow reply does not block the board. On a failure json
    // is null and is not touched; ready stays false, so the next request starts a new build.
    for (auto& w : waiting) w(failure ? *failure : JsonReply(*json));
}

void LeaderboardService::ForgetBoards() {
    // Builds under way finish on their own boards, which are no longer kept.
    std::unique_lock boards(boardsMutex_);
    boards_.clear();
}

void LeaderboardService::AddToBoards(const std::vector<Score>& committed) {
    // A shared lock is enough, since the map itself is not changed. The order is the map's lock
    // first, then a board's; code that holds a board's lock must not take boardsMutex_, or the two
    // could deadlock.
    std::shared_lock lock(boardsMutex_);
    for (const auto& [window, board] : boards_) {
        std::lock_guard boardLock(board->mutex);
        bool changed = false;
        for (const Score& s : committed) {
            // The window's end is exclusive: one from day 100 to day 107 takes days 100 to 106.
            if (s.day < window.first || s.day >= window.second) continue;
            // A board that is neither ready nor building is skipped, because the build that fills
            // it later will read this commit from the store.
            if (board->ready)
                changed |= AddToRows(board->rows, s);
            else if (board->building)
                board->missed.push_back(s);
        }
        // Rendered once per batch rather than once per score, and only when a row moved.
        if (changed) board->json = std::make_shared<const std::string>(BoardJson(board->rows));
    }
}

void LeaderboardService::HandleSave(HttpRequest& req, HttpServer::Respond plain) {
    HttpServer::Respond respond = WithCrossOrigin(std::move(plain), AllowedOrigin(req));
    auto refuse = [&](int status, const std::string& message) { respond(ErrorReply(status, message)); };
    HttpResponse refusal;
    const auto form = ReadForm(req,
                               {"game_id", "player_id", "player_name", "key1", "key2", "key3", "point1", "point2",
                                "point3", "signature"},
                               refusal);
    if (!form) return respond(std::move(refusal));
    const auto& f = form->values;
    auto text = [&](const char* name) -> const std::string& { return f.find(name)->second; };

    Score score;
    // Pairs each numeric field with the member it fills, so that parsing and the refusal naming
    // the field are written once.
    for (const auto& [name, out] : {std::pair{"player_id", &score.playerId}, std::pair{"point1", &score.point1},
                                    std::pair{"point2", &score.point2}, std::pair{"point3", &score.point3}}) {
        const auto value = ParseInt32(text(name));
        if (!value) return refuse(400, std::string(name) + " is not a 32-bit integer");
        *out = *value;
    }
    const auto nameLength = Utf8Length(text("player_name"));
    if (!nameLength) return refuse(400, "player_name is not UTF-8 text");
    if (*nameLength > kMaxNameChars)
        return refuse(400, "player_name is over " + std::to_string(kMaxNameChars) + " characters");
    for (const char* key : {"key1", "key2", "key3"})
        if (!Utf8Length(text(key))) return refuse(400, std::string(key) + " is not UTF-8 text");

    if (text("game_id") != options_.keys.gameId) return refuse(403, "unknown game_id");
    // Signs the eight fields as received, in this fixed order; changing the order or passing the
    // parsed numbers would make valid posts fail.
    const std::string expected =
        SignFields(options_.keys, {text("player_id"), text("player_name"), text("key1"), text("key2"),
                                   text("key3"), text("point1"), text("point2"), text("point3")});
    if (!SignatureMatches(expected, text("signature"))) return refuse(403, "bad signature");

    score.playerName = text("player_name");
    score.key1 = text("key1");
    score.key2 = text("key2");
    score.key3 = text("key3");
    // The day comes from the service's own date, not from the form, and decides which windows
    // count the score.
    score.day = options_.today();
    // The reply waits for the commit's outcome, so the callback owns respond and refers to nothing
    // in the request or the form, which may be gone by then.
    committer_->Save(std::move(score), [respond = std::move(respond)](GroupCommitter::Outcome outcome) {
        HttpResponse r;
        switch (outcome) {
            case GroupCommitter::Outcome::Saved: r = JsonReply(R"({"saved":true})"); break;
            case GroupCommitter::Outcome::Unavailable:
                r = ErrorReply(503, "the leaderboard is unavailable for a moment, try again");
                break;
            case GroupCommitter::Outcome::Failed: r = ErrorReply(500, "the score could not be stored"); break;
        }
        respond(std::move(r));
    });
}

namespace {

HttpResponse DailyReply(const DailyAnswer& a) {
    HttpResponse r;
    r.status = a.status;
    r.contentType = "application/json";
    r.body = a.body;
    // Zero or less means the answer has no retry time, and no header is sent.
    if (a.retryAfter > 0) r.SetHeader("Retry-After", std::to_string(a.retryAfter));
    return r;
}

}  // namespace

// The daily challenge: a save is checked on the challenge's own pool of workers; a table may
// read the store, so it is read on the service's workers, never on an I/O thread.
void LeaderboardService::HandleDaily(HttpRequest& req, HttpServer::Respond plain) {
    DailyService& daily = *options_.daily;
    // A page of an allowed origin may read these answers too (a GET, or a form POST, needs
    // no preflight).
    HttpServer::Respond respond = WithCrossOrigin(std::move(plain), AllowedOrigin(req));
    if (req.path == "/daily/save") {
        if (!IsFormContentType(req.Header("Content-Type")))
            return respond(ErrorReply(400, "the body must be application/x-www-form-urlencoded"));
        // The body is moved out, so req.body must not be read after this.
        return daily.Save(std::move(req.body), [respond](DailyAnswer a) { respond(DailyReply(a)); });
    }
    if (req.path == "/daily/seed") return respond(DailyReply(daily.Seed(req.Param("day"))));
    // Shared between the job and this function: if the queue refuses the job, the callback is
    // still here to send the 503. The query parameters are copied into the job because the request
    // may not last until it runs.
    auto shared = std::make_shared<HttpServer::Respond>(std::move(respond));
    const bool queued = workers_->TrySubmit([&daily, shared, day = req.Param("day"), name = req.Param("name")] {
        (*shared)(DailyReply(daily.Board(day, name)));
    });
    if (!queued) (*shared)(ErrorReply(503, "the leaderboard is busy, try again"));
}

// The check goes through the same queue as board reads, so it reports a full queue as well as a
// store that does not answer.
void LeaderboardService::HandleHealth(HttpRequest&, HttpServer::Respond respond) {
    auto shared = std::make_shared<HttpServer::Respond>(std::move(respond));
    const bool queued = workers_->TrySubmit([this, shared] {
        try {
            store_.Ping();
            (*shared)(JsonReply(R"({"status":"ok"})"));
        } catch (const std::exception& e) {
            metrics_.StoreFailed();
            if (options_.log) options_.log(std::string("health check failed: ") + e.what());
            (*shared)(ErrorReply(503, "the score store does not answer"));
        }
    });
    if (!queued) (*shared)(ErrorReply(503, "the leaderboard is busy, try again"));
}

// The counters say how the service is used and refused: for the operators on this machine (or
// behind its proxy's own rules), not for every client on the internet.
void LeaderboardService::HandleMetrics(HttpRequest& req, HttpServer::Respond respond) {
    // Other clients get the same 404 as for an unknown path, so the reply does not reveal the
    // page.
    if (!IsLoopbackAddress(req.clientAddress)) return respond(ErrorReply(404, "no such path"));
    Metrics::Gauges g;
    g.openConnections = server_ ? server_->OpenConnections() : 0;
    g.queuedSaves = committer_->Queued();
    g.queuedWork = workers_->Queued();
    {
        std::shared_lock lock(boardsMutex_);
        g.cachedBoards = boards_.size();
    }
    HttpResponse r;
    r.contentType = "text/plain; version=0.0.4; charset=utf-8";
    r.body = metrics_.Text(g);
    respond(std::move(r));
}

void LeaderboardService::Answered(const HttpExchange& e) {
    metrics_.Answered(e);
    if (!options_.accessLog) return;
    // Written by hand, since it is written for every request: LogSafe leaves printable ASCII,
    // in which only the quote and the backslash need escaping.
    auto quoted = [](const std::string& text) {
        std::string out = "\"";
        // The path /a"b c leaves LogSafe as /a"b\x20c and is written here as "/a\"b\\x20c", which
        // a JSON parser turns back into LogSafe's text.
        for (const char c : LogSafe(text)) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    };
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, ",\"status\":%d,\"ms\":%.3f,\"bytes\":%zu", e.status, e.milliseconds,
                  e.bodyBytes);
    std::string line = "{\"time\":\"" + UtcTimestamp() + "\",\"client\":" + quoted(e.clientAddress) +
                       ",\"method\":" + quoted(e.method) + ",\"path\":" + quoted(e.path) + numbers;
    if (e.refusal) line += std::string(",\"refused\":\"") + RefusalName(*e.refusal) + "\"";
    options_.accessLog(line + "}");
}

}  // namespace zel::server
