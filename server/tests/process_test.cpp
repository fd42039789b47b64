// The zellora-leaderboard program itself: every acknowledged score survives a SIGKILL in the
// middle of a burst of saves; bad starts end with a message and status 2, never a secret.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Dates.h"
#include "LeaderboardTestKit.h"
#include "SqliteScoreStore.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteSettings(const std::string& path, const nlohmann::json& allowOrigins = nullptr) {
    nlohmann::json board{{"baseUrl", "http://127.0.0.1"},
                         {"gameId", kKeys.gameId},
                         {"secretKey", kKeys.secretKey},
                         {"privateKey", kKeys.privateKey}};
    if (!allowOrigins.is_null()) board["allowOrigins"] = allowOrigins;
    std::ofstream(path) << nlohmann::json{{"leaderboard", board}}.dump();
}

// The all-time board as the game asks for it today.
Form AllTimeForm() {
    const DayNumber today = LocalToday();
    return BoardForm(FormatDate(today - 1000), FormatDate(today + 1));
}

// The program run with `args`; standard error goes to `errPath`.
class ServiceProcess {
public:
    ServiceProcess(const std::vector<std::string>& args, const std::string& errPath) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            dup2(err, 2);
            close(out[0]);
            std::vector<char*> argv{const_cast<char*>(LEADERBOARD_BINARY)};
            for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        stdout_ = out[0];
    }
    ~ServiceProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            Wait();
        }
        close(stdout_);
    }

    // The port from the "listening on" line, or 0 when the program ended first.
    int Port() {
        std::string line;
        char c;
        pollfd p{stdout_, POLLIN, 0};
        while (poll(&p, 1, 10000) == 1 && read(stdout_, &c, 1) == 1) {
            if (c == '\n') {
                const auto colon = line.rfind(':');
                return line.rfind("listening on ", 0) == 0 ? std::stoi(line.substr(colon + 1)) : 0;
            }
            line += c;
        }
        return 0;
    }
    void Signal(int sig) const { kill(pid_, sig); }
    // The exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
};

TEST(ServiceProcess, EveryAcknowledgedScoreSurvivesSigkillDuringSaves) {
    TempDir dir;
    WriteSettings(dir / "settings.json");
    const std::vector<std::string> args = {"--config", dir / "settings.json", "--db", dir / "scores.db",
                                           "--listen", "127.0.0.1:0"};
    std::set<std::string> acknowledged;
    {
        ServiceProcess service(args, dir / "service.log");
        const int port = service.Port();
        ASSERT_GT(port, 0) << ReadFile(dir / "service.log");

        std::mutex mutex;
        std::atomic<bool> stop{false};
        std::vector<std::thread> savers;
        for (int t = 0; t < 6; ++t) {
            savers.emplace_back([&, t] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                for (int n = 0; !stop; ++n) {
                    const std::string name = "s" + std::to_string(t) + "-" + std::to_string(n);
                    const auto res = PostForm(client, "/point/save2", SaveForm({.name = name, .point1 = n}));
                    if (!res) return;  // the service is gone
                    if (res->status == 200) {
                        std::lock_guard lock(mutex);
                        acknowledged.insert(name);
                    }
                }
            });
        }
        WaitUntil([&] {
            std::lock_guard lock(mutex);
            return acknowledged.size() >= 300;
        });
        service.Signal(SIGKILL);
        EXPECT_EQ(service.Wait(), 128 + SIGKILL);
        stop = true;
        for (auto& t : savers) t.join();
    }
    ASSERT_GE(acknowledged.size(), 300u);

    ServiceProcess restarted(args, dir / "service.log");
    const int port = restarted.Port();
    ASSERT_GT(port, 0) << ReadFile(dir / "service.log");
    httplib::Client client("127.0.0.1", port);
    const auto board = PostForm(client, "/point/get2", AllTimeForm());
    ASSERT_TRUE(board);
    EXPECT_EQ(board->status, 200);
    EXPECT_EQ(NamesAndPoints(board->body).size(), 100u);

    SqliteScoreStore store(dir / "scores.db");
    std::set<std::string> stored;
    for (const auto& row : store.BestPerName(INT_MIN, INT_MAX, INT_MAX)) stored.insert(row.playerName);
    std::vector<std::string> lost;
    for (const auto& name : acknowledged)
        if (!stored.count(name)) lost.push_back(name);
    EXPECT_TRUE(lost.empty()) << lost.size() << " acknowledged scores lost, e.g. " << lost.front();

    restarted.Signal(SIGTERM);
    EXPECT_EQ(restarted.Wait(), 0);
    const std::string log = ReadFile(dir / "service.log");
    EXPECT_NE(log.find(R"("method":"POST","path":"/point/save2","status":200,)"), std::string::npos);
    for (const std::string& secret : {kKeys.secretKey, kKeys.privateKey, std::string("s0-1")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST(ServiceProcess, BadStartsEndWithAMessageAndStatus2) {
    TempDir dir;
    WriteSettings(dir / "settings.json");
    std::ofstream(dir / "no-board.json") << R"({"storeBaseUrl":"https://example.invalid/"})";
    std::ofstream(dir / "no-secret.json") << R"({"leaderboard":{"gameId":"a","privateKey":"b"}})";
    std::ofstream(dir / "not-a-db") << "this is not a database, it is a text file of some length";
    WriteSettings(dir / "origin-not-array.json", "http://127.0.0.1:8080");
    WriteSettings(dir / "origin-with-path.json", nlohmann::json::array({"http://127.0.0.1:8080/game"}));
    const std::string settings = dir / "settings.json";
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--config", settings, "--db", dir / "a.db", "--listen", "0.0.0.0:0"}, "loopback"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "[::]:0"}, "loopback"},
        {{"--config", dir / "no-board.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0"}, "\"leaderboard\""},
        {{"--config", dir / "no-secret.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0"}, "\"secretKey\""},
        {{"--config", dir / "missing.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0"}, "missing.json"},
        {{"--config", settings, "--db", dir / "no-such-folder/a.db", "--listen", "127.0.0.1:0"}, "cannot open"},
        {{"--config", settings, "--db", dir / "not-a-db", "--listen", "127.0.0.1:0"}, "not-a-db"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1"}, "HOST:PORT"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--cert", dir / "x.pem"},
         "--cert and --key"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--cert", dir / "x.pem", "--key",
          dir / "y.pem"},
         "cannot load the certificate"},
        {{"--db", dir / "a.db", "--listen", "127.0.0.1:0"}, "required"},
        {{"--config", dir / "origin-not-array.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0"},
         "\"leaderboard.allowOrigins\" must be an array"},
        {{"--config", dir / "origin-with-path.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0"},
         "no path"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--allow-origin", "*"},
         "--allow-origin must start with http"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--allow-origin"},
         "--allow-origin:"},
        {{"--config", settings, "--db", dir / "a.db", "--store", "postgresql://u@127.0.0.1/db", "--listen",
          "127.0.0.1:0"},
         "two different stores"},
        {{"--config", settings, "--store", "postgresql://u:Hunter2Secret@[broken", "--listen", "127.0.0.1:0"},
         "not understood"},
        {{"--config", settings, "--listen", "127.0.0.1:0", "--stor", "postgresql://u:Hunter2Secret@127.0.0.1/db"},
         "unknown option --stor "},
        {{"--config", settings, "--listen", "127.0.0.1:0", "--stor=postgresql://u:Hunter2Secret@127.0.0.1/db"},
         "unknown option --stor "},
        {{"--config", settings, "--listen", "127.0.0.1:0", "postgresql://u:Hunter2Secret@127.0.0.1/db"},
         "no option's value"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--trust-proxy", "proxy.example"},
         "--trust-proxy wants an IP address"},
        {{"--config", settings, "--db", dir / "a.db", "--listen", "127.0.0.1:0", "--requests-per-minute", "lots"},
         "--requests-per-minute: wants a whole number"},
    };
    for (const auto& c : cases) {
        const std::string err = dir / "err.txt";
        std::filesystem::remove(err);
        ServiceProcess p(c.args, err);
        EXPECT_EQ(p.Port(), 0) << c.message;
        EXPECT_EQ(p.Wait(), 2) << c.message;
        const std::string text = ReadFile(err);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_EQ(text.find(kKeys.secretKey), std::string::npos) << text;
        EXPECT_EQ(text.find("Hunter2Secret"), std::string::npos) << text;
    }
}

TEST(ServiceProcess, PageOriginsComeFromTheSettingsAndTheCommandLine) {
    TempDir dir;
    WriteSettings(dir / "settings.json", nlohmann::json::array({"http://127.0.0.1:8080"}));
    ServiceProcess p({"--config", dir / "settings.json", "--db", dir / "a.db", "--listen", "127.0.0.1:0",
                      "--allow-origin", "http://localhost:9000", "--allow-origin", "https://zellora.example"},
                     dir / "err.txt");
    const int port = p.Port();
    ASSERT_GT(port, 0) << ReadFile(dir / "err.txt");
    httplib::Client client("127.0.0.1", port);
    for (const auto& [origin, allowed] : std::vector<std::pair<std::string, bool>>{{"http://127.0.0.1:8080", true},
                                                                                   {"http://localhost:9000", true},
                                                                                   {"https://zellora.example", true},
                                                                                   {"http://localhost:8080", false}}) {
        const auto res = client.Options("/point/save2", {{"Origin", origin}, {"Access-Control-Request-Method", "POST"}});
        ASSERT_TRUE(res) << origin;
        EXPECT_EQ(res->status, allowed ? 204 : 404) << origin;
        EXPECT_EQ(res->get_header_value("Access-Control-Allow-Origin"), allowed ? origin : "") << origin;
    }
}

// The program on a shared PostgreSQL database that an operator restarts while games save and
// read: answers are right or 503, acknowledged scores are all kept, and the program carries on
// by itself once the database is back. The connection string's password stays out of its log.
TEST(ServiceProcess, PostgresRestartMidLoadGives503sOnlyAndLosesNoAcknowledgedScore) {
    if (const std::string why = PostgresMissing(); !why.empty()) GTEST_SKIP() << why;
    TempDir dir;
    WriteSettings(dir / "settings.json");
    PostgresTestServer& pg = SharedPostgres();
    const std::string url = pg.FreshDatabase();
    // The test server trusts every loopback login, so the password is only carried along.
    const std::string withPassword = "postgresql://zellora:Hunter2Secret@" + url.substr(url.find('@') + 1);
    ServiceProcess service({"--config", dir / "settings.json", "--store", withPassword, "--listen", "127.0.0.1:0"},
                           dir / "service.log");
    const int port = service.Port();
    ASSERT_GT(port, 0) << ReadFile(dir / "service.log");

    enum Phase { Before, Down, After };
    std::atomic<int> phase{Before};
    std::mutex mutex;
    std::set<std::string> acknowledged;
    std::map<std::pair<int, int>, int> statuses;  // (phase, status) -> count
    std::atomic<bool> stop{false};
    auto count = [&](int status) {
        std::lock_guard lock(mutex);
        ++statuses[{phase.load(), status}];
    };
    std::vector<std::thread> clients;
    for (int t = 0; t < 4; ++t) {
        clients.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            for (int n = 0; !stop; ++n) {
                const std::string name = "s" + std::to_string(t) + "-" + std::to_string(n);
                const auto res = PostForm(client, "/point/save2", SaveForm({.name = name, .point1 = n}));
                count(res ? res->status : -1);
                if (res && res->status == 200) {
                    std::lock_guard lock(mutex);
                    acknowledged.insert(name);
                }
                // A board read right after an acknowledged save must hold it (or be a 503).
                const auto board = PostForm(client, "/point/get2", AllTimeForm());
                count(board ? board->status : -1);
                if (board && board->status == 200 && res && res->status == 200) {
                    bool found = false;
                    for (const auto& [rowName, points] : NamesAndPoints(board->body)) found |= rowName == name;
                    // Point n is this client's best so far only while the board has room for it.
                    if (n < 20) {
                        EXPECT_TRUE(found) << name;
                    }
                }
            }
        });
    }
    auto acknowledgedCount = [&] {
        std::lock_guard lock(mutex);
        return acknowledged.size();
    };
    auto waitForMore = [&](std::size_t more) {
        const std::size_t target = acknowledgedCount() + more;
        return WaitUntil([&] { return acknowledgedCount() >= target; }, std::chrono::seconds(15));
    };
    EXPECT_TRUE(waitForMore(100));
    phase = Down;
    pg.Stop();
    // The database stays away until the games have been told so.
    EXPECT_TRUE(WaitUntil([&] {
        std::lock_guard lock(mutex);
        return statuses[{Down, 503}] > 0;
    })) << "no 503 while the database was down";
    pg.Start();
    phase = After;
    // Recovery: saves are acknowledged again without touching the program.
    EXPECT_TRUE(waitForMore(100)) << "no saves acknowledged after the database came back";
    stop = true;
    for (auto& t : clients) t.join();

    std::map<std::pair<int, int>, int> seen;
    {
        std::lock_guard lock(mutex);
        seen = statuses;
    }
    for (const auto& [key, n] : seen) {
        const auto [when, status] = key;
        if (when == Before) EXPECT_EQ(status, 200) << n << " replies before the restart";
        else EXPECT_TRUE(status == 200 || status == 503) << n << " replies of status " << status;
    }
    EXPECT_GT((seen[{Down, 503}]), 0) << "the restart went unnoticed";

    std::set<std::string> stored;
    for (const auto& name : PostgresTestServer::Sql(url, "SELECT player_name FROM scores")) stored.insert(name);
    std::vector<std::string> lost;
    for (const auto& name : acknowledged)
        if (!stored.count(name)) lost.push_back(name);
    EXPECT_TRUE(lost.empty()) << lost.size() << " acknowledged scores lost, e.g. " << lost.front();

    service.Signal(SIGTERM);
    EXPECT_EQ(service.Wait(), 0);
    const std::string log = ReadFile(dir / "service.log");
    EXPECT_NE(log.find(R"("status":503,)"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("postgresql://zellora@127.0.0.1:"), std::string::npos) << log.substr(0, 2000);
    EXPECT_EQ(log.find("Hunter2Secret"), std::string::npos);
}

}  // namespace
