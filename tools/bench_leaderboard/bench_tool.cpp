// Helpers for tools/bench_leaderboard.sh: seeds a score database, writes the signed request
// bodies wrk sends, and measures the two floors the service is compared with (a bare
// server on the service's own HTTP layer with a constant answer; one-row-per-transaction
// durable SQLite commits), and what reading a window the service has not seen yet costs.
//   leaderboard_bench_tool seed DB SCORES NAMES DAYS
//   leaderboard_bench_tool bodies SETTINGS get|save COUNT     (one URL-encoded body a line)
//   leaderboard_bench_tool daily-bodies SETTINGS DAY REPLAY COUNT  (the replay saved under COUNT names:
//                                                                  the shared fields, then a line a name)
//   leaderboard_bench_tool count DB                           (rows in the score table)
//   leaderboard_bench_tool constant-server PORT BODYFILE      (until SIGTERM)
//   leaderboard_bench_tool commit-floor DB SECONDS            (prints commits per second)
//   leaderboard_bench_tool window-cost DB                     (ms to read each of the game's windows)
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Dates.h"
#include "HttpServer.h"
#include "Settings.h"
#include "Signature.h"
#include "SqliteScoreStore.h"

using namespace zel::server;

namespace {

// Joins the fields as name=value pairs with & between them. Names are written as they are, so they
// must need no escaping; values are percent-encoded.
std::string Encode(const std::vector<std::pair<std::string, std::string>>& form) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out += '&';
        out += name + "=";
        for (const char ch : value) {
            // A plain char may be negative for bytes above 127, which isalnum does not accept and
            // which would spoil the shift below.
            const auto c = static_cast<unsigned char>(ch);
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                out += ch;
            } else {
                // Two hex digits, high half first: a space (0x20) becomes %20 and a slash (0x2F)
                // becomes %2F.
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
        }
    }
    return out;
}

// Seed and Bodies both build names here, so saved scores can fall on players already seeded.
std::string PlayerName(int i) { return "player" + std::to_string(i); }

int Seed(const std::string& db, int scores, int names, int days) {
    SqliteScoreStore store(db);
    // The fixed seed repeats the same choices on each run with the same standard library; the days
    // still move with today's date.
    std::mt19937 rng(12);
    // Both ends are included, so names and days must be at least 1. With days = 1 every score
    // falls on today.
    std::uniform_int_distribution<int> name(0, names - 1), day(0, days - 1), points(0, 5000);
    const DayNumber today = LocalToday();
    std::vector<Score> batch;
    for (int i = 0; i < scores; ++i) {
        Score s;
        s.playerName = PlayerName(name(rng));
        s.point1 = points(rng);
        s.day = today - day(rng);
        batch.push_back(std::move(s));
        // Scores are stored in batches of 10000 so they are never all held in memory; the second
        // test sends the short last batch. 25000 scores go out as 10000, 10000 and 5000.
        if (batch.size() == 10000 || i + 1 == scores) {
            store.Append(batch);
            batch.clear();
        }
    }
    return 0;
}

// Daily saves of one played replay under `count` names: each a new game to the service.
int DailyBodies(const std::string& settings, const std::string& day, const std::string& replayPath, int count) {
    const SigningKeys keys = LoadSigningKeys(settings);
    std::ifstream in(replayPath, std::ios::binary);
    const std::string replay{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The shared part once, then each name with its signature: wrk joins them (daily.lua).
    std::cout << Encode({{"day", day}, {"replay", replay}}) << "\n";
    for (int i = 0; i < count; ++i) {
        std::string n = std::to_string(i);
        n.insert(0, 1, 'd');
        std::cout << Encode({{"name", n}, {"sign", SignFields(keys, {day, n, replay})}}) << "\n";
    }
    return 0;
}

int Bodies(const std::string& settings, const std::string& kind, int count) {
    const SigningKeys keys = LoadSigningKeys(settings);
    const DayNumber today = LocalToday();
    if (kind == "get") {
        // Today, week, month, all time: the four windows the game asks for.
        for (const int back : {0, 7, 30, 1000}) {
            // Each window ends tomorrow: for back = 0 it runs from today to tomorrow, for back = 7
            // from a week ago to tomorrow.
            const std::string start = FormatDate(today - back), end = FormatDate(today + 1);
            // The signature is made over the plain dates, start before end; Encode escapes them
            // only afterwards.
            std::cout << Encode({{"start_time", start},
                                 {"end_time", end},
                                 {"game_id", keys.gameId},
                                 {"signature", SignFields(keys, {start, end})}})
                      << "\n";
        }
        return 0;
    }
    std::mt19937 rng(34);
    std::uniform_int_distribution<int> name(0, 4999), points(0, 9000);
    for (int i = 0; i < count; ++i) {
        const std::string n = PlayerName(name(rng)), p = std::to_string(points(rng));
        // The signed values are the player id, the name, the three keys and the three points, in
        // that order, and must match the fields sent beside them. The game id is sent but is not
        // in the signed list.
        std::cout << Encode({{"game_id", keys.gameId},
                             {"player_id", "0"},
                             {"player_name", n},
                             {"key1", ""},
                             {"key2", ""},
                             {"key3", ""},
                             {"point1", p},
                             {"point2", "0"},
                             {"point3", "0"},
                             {"signature", SignFields(keys, {"0", n, "", "", "", p, "0", "0"})}})
                  << "\n";
    }
    return 0;
}

int Count(const std::string& db) {
    sqlite3* h = nullptr;
    // Opened read-only, so a wrong path fails here instead of creating an empty database.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT count(*) FROM scores", -1, &st, nullptr);
    // If the scores table is missing, the prepare leaves st null and the step does not give a row,
    // so the command ends with 1.
    if (sqlite3_step(st) != SQLITE_ROW) return 1;
    std::cout << sqlite3_column_int64(st, 0) << "\n";
    sqlite3_finalize(st);
    sqlite3_close(h);
    return 0;
}

// The service's HTTP layer with its default limits but none per address (wrk comes from one),
// answering every request with the same body: no form, no signature, no board.
int ConstantServer(int port, const std::string& bodyFile) {
    std::ifstream in(bodyFile, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string body = ss.str();
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    HttpLimits limits;
    limits.requestsPerAddressPerMinute = 0;
    limits.maxConnectionsPerAddress = 0;
    HttpServer server(limits, {});
    server.Otherwise([&](HttpRequest&, HttpServer::Respond respond) {
        HttpResponse r;
        r.contentType = "application/json";
        r.body = body;
        respond(std::move(r));
    });
    server.Start("127.0.0.1", port, std::nullopt);
    int sig = 0;
    sigwait(&stop, &sig);
    server.Stop();
    return 0;
}

int WindowCost(const std::string& db) {
    SqliteScoreStore store(db);
    const DayNumber today = LocalToday();
    for (const int back : {0, 7, 30, 1000}) {
        const auto start = std::chrono::steady_clock::now();
        const auto rows = store.BestPerName(today - back, today + 1, 100);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("%d %.2f %zu\n", back, ms, rows.size());
    }
    return 0;
}

int CommitFloor(const std::string& db, double seconds) {
    sqlite3* h = nullptr;
    if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) return 1;
    // With synchronous=FULL in WAL mode, SQLite syncs the log at each commit, and that is the cost
    // being measured. IF NOT EXISTS lets the tool run on a database that already has the table.
    sqlite3_exec(h, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                    "CREATE TABLE IF NOT EXISTS scores (id INTEGER PRIMARY KEY, day INTEGER, player_id INTEGER,"
                    " player_name TEXT, key1 TEXT, key2 TEXT, key3 TEXT, point1 INTEGER, point2 INTEGER, point3 INTEGER)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    // Prepared once with constant values, so the loop spends no time on parsing or binding.
    sqlite3_prepare_v2(h, "INSERT INTO scores (day, player_id, player_name, key1, key2, key3, point1, point2, point3) "
                          "VALUES (20000, 0, 'player42', '', '', '', 1234, 0, 0)", -1, &ins, nullptr);
    const auto start = std::chrono::steady_clock::now();
    long commits = 0;
    double elapsed = 0;
    while (elapsed < seconds) {
        // IMMEDIATE takes the write lock at the start of the transaction instead of at the insert.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(ins);
        sqlite3_reset(ins);
        if (sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return 1;
        ++commits;
        // The clock is read after each commit, so the last one may run past the limit; dividing by
        // the measured time keeps the rate right. 1500 commits in 2.5 seconds print 600.
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    sqlite3_finalize(ins);
    sqlite3_close(h);
    std::printf("%.0f\n", commits / elapsed);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() == 5 && a[0] == "seed") return Seed(a[1], std::stoi(a[2]), std::stoi(a[3]), std::stoi(a[4]));
        if (a.size() == 4 && a[0] == "bodies") return Bodies(a[1], a[2], std::stoi(a[3]));
        if (a.size() == 5 && a[0] == "daily-bodies") return DailyBodies(a[1], a[2], a[3], std::stoi(a[4]));
        if (a.size() == 2 && a[0] == "count") return Count(a[1]);
        if (a.size() == 3 && a[0] == "constant-server") return ConstantServer(std::stoi(a[1]), a[2]);
        if (a.size() == 3 && a[0] == "commit-floor") return CommitFloor(a[1], std::stod(a[2]));
        if (a.size() == 2 && a[0] == "window-cost") return WindowCost(a[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "leaderboard_bench_tool: %s\n", e.what());
        return 1;
    }
    std::fputs("usage: see the top of tools/bench_leaderboard/bench_tool.cpp\n", stderr);
    return 2;
}
