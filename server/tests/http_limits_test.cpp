// The service facing hostile clients over real loopback sockets: each limit answered with its
// status and the connection closed; slow, idle, flooding and over-eager clients refused or
// dropped while a normal client keeps getting its boards; the metrics saying what happened.
#include <gtest/gtest.h>

#include <thread>

#include "Dates.h"
#include "LeaderboardService.h"
#include "LeaderboardTestKit.h"
#include "RawClient.h"

using namespace zel::server;
using namespace zel::server::testkit;
using namespace std::chrono_literals;

namespace {

const DayNumber kToday = *ParseDate("2025-3-7");

std::string BoardBody() { return UrlEncode(BoardForm(FormatDate(kToday), FormatDate(kToday + 1))); }

std::string BoardRequest(const std::string& extraHeaders = "") {
    const std::string body = BoardBody();
    return "POST /point/get2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           extraHeaders + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Stands for a store that has stopped answering.
class SilentStore final : public ScoreStore {
public:
    std::vector<std::int64_t> Append(const std::vector<Score>&) override { throw StoreUnavailable("the disk went away"); }
    std::vector<RankedScore> BestPerName(DayNumber, DayNumber, int) override {
        throw StoreUnavailable("the disk went away");
    }
    void Ping() override { throw StoreUnavailable("the disk went away"); }
};

class HttpLimitsTest : public testing::Test {
protected:
    static HttpLimits Small() {
        HttpLimits l;
        l.maxConnections = 250;
        l.maxConnectionsPerAddress = 60;
        l.maxHeaderBytes = 4096;
        l.maxHeaderCount = 32;
        l.maxBodyBytes = 8192;
        l.headerTimeout = 400ms;
        l.bodyTimeout = 400ms;
        l.idleTimeout = 600ms;
        l.requestsPerAddressPerMinute = 0;
        return l;
    }

    void Start(HttpLimits limits = Small(), ScoreStore* store = nullptr) {
        store_ = std::make_unique<SqliteScoreStore>(dir_ / "scores.db");
        ServiceOptions options;
        options.keys = kKeys;
        options.today = [] { return kToday; };
        options.http = limits;
        service_ = std::make_unique<LeaderboardService>(std::move(options), store ? *store : *store_);
        port_ = service_->Start("127.0.0.1", 0, std::nullopt);
        normal_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        normal_->set_keep_alive(true);
        normal_->set_read_timeout(3, 0);
    }

    // The game's board request from a client that plays by the rules, on its kept-alive
    // connection.
    int NormalBoard() {
        const auto res = normal_->Post("/point/get2", BoardBody(), "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    }

    std::string MetricsPage() {
        httplib::Client c("127.0.0.1", port_);
        const auto res = c.Get("/metrics");
        EXPECT_TRUE(res && res->status == 200);
        return res ? res->body : "";
    }

    TempDir dir_;
    SilentStore silent_;
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<LeaderboardService> service_;
    std::unique_ptr<httplib::Client> normal_;
    int port_ = 0;
};

TEST_F(HttpLimitsTest, EachLimitAndAmbiguousFramingGetTheirStatusAndTheConnectionCloses) {
    Start();
    std::string manyLines;
    for (int i = 0; i < 40; ++i) manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    const std::string head = "POST /point/get2 HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n";
    const struct {
        const char* what;
        std::string bytes;
        int status;
    } cases[] = {
        {"a header over its size", head + "X-Big: " + std::string(5000, 'a') + "\r\n\r\n", 431},
        {"a request line over the size", "POST /" + std::string(5000, 'p') + " HTTP/1.1\r\nHost: x\r\n\r\n", 431},
        {"too many header lines", head + manyLines + "\r\n", 431},
        {"a body over its size", head + "Content-Length: 9000\r\n\r\n", 413},
        {"Content-Length twice, alike", head + "Content-Length: 3\r\nContent-Length: 3\r\n\r\nabc", 400},
        {"Content-Length twice, different", head + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400},
        {"Content-Length as a list", head + "Content-Length: 3, 3\r\n\r\nabc", 400},
        {"Content-Length 12abc", head + "Content-Length: 12abc\r\n\r\nabcdefghijkl", 400},
        {"Content-Length negative", head + "Content-Length: -1\r\n\r\n", 400},
        {"Content-Length and chunked", head + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400},
        {"chunked and Content-Length", head + "Transfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400},
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 400},
        {"not HTTP", "HELLO THERE\r\n\r\n", 400},
        {"a space in a header name", head + "Bad Name: x\r\n\r\n", 400},
    };
    for (const auto& c : cases) {
        RawClient client(port_);
        client.Send(c.bytes);
        ASSERT_TRUE(client.ReadReply(3s)) << c.what << ": " << client.Received();
        EXPECT_EQ(client.Status(), c.status) << c.what << ": " << client.Received();
        EXPECT_NE(client.Received().find(R"({"error":)"), std::string::npos) << c.what;
        EXPECT_TRUE(client.ReadUntilClosed(3s)) << c.what << ": the connection stayed open";
    }
    EXPECT_EQ(NormalBoard(), 200);
    const std::string page = MetricsPage();
    for (const char* line : {R"(zellora_http_refusals_total{limit="header_too_large"} 2)",
                             R"(zellora_http_refusals_total{limit="too_many_headers"} 1)",
                             R"(zellora_http_refusals_total{limit="body_too_large"} 1)",
                             R"(zellora_http_refusals_total{limit="framing"} 10)"})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
}

TEST_F(HttpLimitsTest, SlowClientsGet408AndAreDroppedWhileANormalClientIsAnswered) {
    Start();
    ASSERT_EQ(NormalBoard(), 200);
    std::vector<RawClient> slowHeaders, slowBodies;
    for (int i = 0; i < 16; ++i) {
        slowHeaders.emplace_back(port_, "127.0.0.2");
        slowHeaders.back().Send("POST /point/get2 HTTP/1.1\r\nHost: x\r\n");
        slowBodies.emplace_back(port_, "127.0.0.3");
        slowBodies.back().Send("POST /point/get2 HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nstart_time=");
    }
    // A byte from each every 100 ms: each is alive, none ever finishes.
    for (int round = 0; round < 12; ++round) {
        for (auto& c : slowHeaders) c.Send("X");
        for (auto& c : slowBodies) c.Send("1");
        if (round % 3 == 0) {
            EXPECT_EQ(NormalBoard(), 200) << "round " << round;
        }
        std::this_thread::sleep_for(100ms);
    }
    for (auto* group : {&slowHeaders, &slowBodies}) {
        for (auto& c : *group) {
            EXPECT_TRUE(c.ReadUntilClosed(3s)) << "a slow client was kept";
            EXPECT_EQ(c.Status(), 408) << c.Received();
        }
    }
    // A kept-alive connection that sends nothing more is closed too, without a reply.
    RawClient idle(port_, "127.0.0.4");
    idle.Send(BoardRequest());
    ASSERT_TRUE(idle.ReadReply(3s));
    EXPECT_EQ(idle.Status(), 200);
    idle.Forget();
    EXPECT_TRUE(idle.ReadUntilClosed(3s)) << "an idle connection was kept";
    EXPECT_EQ(idle.Received(), "");

    EXPECT_EQ(NormalBoard(), 200);
    const std::string page = MetricsPage();
    for (const char* line : {R"(zellora_http_refusals_total{limit="slow_header"} 16)",
                             R"(zellora_http_refusals_total{limit="slow_body"} 16)"})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
}

TEST_F(HttpLimitsTest, IdleHeaderAndConnectionFloodsLeaveANormalClientAnswered) {
    Start();
    ASSERT_EQ(NormalBoard(), 200);
    // Idle flood: four addresses hold their most connections, sending nothing.
    std::vector<RawClient> idle;
    for (int a = 2; a <= 5; ++a)
        for (int i = 0; i < 60; ++i) idle.emplace_back(port_, "127.0.0." + std::to_string(a));
    EXPECT_EQ(NormalBoard(), 200);

    // One more from a full address: 503, with a time to come back.
    RawClient overAddress(port_, "127.0.0.2");
    ASSERT_TRUE(overAddress.ReadReply(3s));
    EXPECT_EQ(overAddress.Status(), 503);
    EXPECT_EQ(overAddress.Header("Retry-After"), "1");

    // Connection flood: the rest of the instance's connections, then one more from anywhere.
    for (int i = 0; i < 9; ++i) idle.emplace_back(port_, "127.0.0.6");
    RawClient overTotal(port_, "127.0.0.7");
    ASSERT_TRUE(overTotal.ReadReply(3s));
    EXPECT_EQ(overTotal.Status(), 503);
    EXPECT_EQ(NormalBoard(), 200);  // on the connection it already had

    // The idle ones are dropped once their time for a first request is up, and make room.
    for (auto& c : idle) EXPECT_TRUE(c.ReadUntilClosed(3s)) << "an idle connection was kept";
    RawClient later(port_, "127.0.0.7");
    later.Send(BoardRequest());
    ASSERT_TRUE(later.ReadReply(3s));
    EXPECT_EQ(later.Status(), 200);

    // Header flood: clients sending header lines without end are cut off at the limit, while
    // the normal client goes on.
    std::vector<std::thread> flooders;
    std::atomic<int> cutOff{0}, answered{0};
    for (int i = 0; i < 8; ++i) {
        flooders.emplace_back([&, i] {
            RawClient c(port_, "127.0.0.1" + std::to_string(i));
            c.Send("POST /point/get2 HTTP/1.1\r\n");
            const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
            for (int n = 0; n < 1000 && c.Send(line); ++n) {
            }
            if (c.ReadReply(3s)) {
                ++answered;
                if (c.Status() == 431) ++cutOff;
            }
        });
    }
    EXPECT_EQ(NormalBoard(), 200);
    for (auto& t : flooders) t.join();
    EXPECT_EQ(NormalBoard(), 200);
    // Those whose reply was not lost to the reset of their unread lines got 431.
    EXPECT_GT(answered.load(), 0);
    EXPECT_EQ(cutOff.load(), answered.load());

    const std::string page = MetricsPage();
    for (const char* line : {R"(zellora_http_refusals_total{limit="address_connections"} 1)",
                             R"(zellora_http_refusals_total{limit="connections"} 1)",
                             R"(zellora_http_refusals_total{limit="header_too_large"} 8)"})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
}

TEST_F(HttpLimitsTest, RequestsPastTheRatePerAddressGet429WithRetryAfter) {
    HttpLimits limits = Small();
    limits.requestsPerAddressPerMinute = 30;
    Start(limits);
    RawClient eager(port_, "127.0.0.2");
    for (int i = 0; i < 30; ++i) {
        eager.Forget();
        ASSERT_TRUE(eager.Send(BoardRequest()));
        ASSERT_TRUE(eager.ReadReply(3s)) << i;
        ASSERT_EQ(eager.Status(), 200) << i;
    }
    eager.Forget();
    eager.Send(BoardRequest());
    ASSERT_TRUE(eager.ReadReply(3s));
    EXPECT_EQ(eager.Status(), 429);
    // Half a request a second: the next one is allowed two seconds from now.
    EXPECT_EQ(eager.Header("Retry-After"), "2");
    EXPECT_TRUE(eager.ReadUntilClosed(3s));

    EXPECT_EQ(NormalBoard(), 200);  // another address has its own budget
    EXPECT_NE(MetricsPage().find(R"(zellora_http_refusals_total{limit="request_rate"} 1)"), std::string::npos);
}

// Behind a proxy every connection comes from the proxy: its requests count for the client it
// forwarded for, only the address it added itself is believed, and it may hold any number of
// connections.
TEST_F(HttpLimitsTest, ATrustedProxysRequestsCountForTheClientItForwardedFor) {
    HttpLimits limits = Small();
    limits.requestsPerAddressPerMinute = 30;
    limits.trustedProxies = {"127.0.0.9"};
    Start(limits);
    auto through = [&](RawClient& proxy, const std::string& forwardedFor) {
        proxy.Forget();
        proxy.Send(BoardRequest("X-Forwarded-For: " + forwardedFor + "\r\n"));
        return proxy.ReadReply(3s) ? proxy.Status() : -1;
    };
    std::vector<RawClient> pool;
    for (int i = 0; i < 70; ++i) pool.emplace_back(port_, "127.0.0.9");
    for (int i = 0; i < 30; ++i) ASSERT_EQ(through(pool[i], "192.0.2.7"), 200) << i;
    EXPECT_EQ(through(pool[30], "203.0.113.5, 192.0.2.7"), 429);  // a made-up first entry changes nothing
    EXPECT_EQ(through(pool[31], "192.0.2.8"), 200);
    // From anywhere else the header is the client's own and proves nothing.
    RawClient direct(port_, "127.0.0.2");
    EXPECT_EQ(through(direct, "192.0.2.99"), 200);
}

TEST_F(HttpLimitsTest, HealthAndMetricsSayWhatHappened) {
    Start();
    httplib::Client c("127.0.0.1", port_);
    const auto health = c.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 200);
    ASSERT_EQ(PostForm(c, "/point/save2", SaveForm({.name = "Ann", .point1 = 5}))->status, 200);
    ASSERT_EQ(NormalBoard(), 200);
    ASSERT_EQ(c.Post("/nowhere", "x", "text/plain")->status, 404);

    // A request is counted once its reply has gone out, a moment after the client has it:
    // the page is read again until the 404 just answered is in it.
    std::string page;
    WaitUntil([&] { return (page = MetricsPage()).find(R"(route="other",status="404"} 1)") != std::string::npos; },
              std::chrono::seconds(2));
    for (const char* line : {R"(zellora_http_requests_total{route="/point/save2",status="200"} 1)",
                             R"(zellora_http_requests_total{route="/point/get2",status="200"} 1)",
                             R"(zellora_http_requests_total{route="/healthz",status="200"} 1)",
                             R"(zellora_http_requests_total{route="other",status="404"} 1)",
                             R"(zellora_http_request_duration_seconds_count{route="/point/get2"} 1)",
                             R"(zellora_http_request_duration_seconds_bucket{route="/point/get2",le="+Inf"} 1)",
                             "# TYPE zellora_http_request_duration_seconds histogram",
                             "zellora_commit_batch_size_count 1", "zellora_commit_failures_total 0",
                             "zellora_board_read_seconds_count 1", "zellora_store_errors_total 0",
                             "zellora_queued_saves 0", "zellora_cached_boards 1"})
        EXPECT_NE(page.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << page;
    // Every line is a comment or "name{labels} value".
    std::size_t from = 0;
    while (from < page.size()) {
        const std::string line = page.substr(from, page.find('\n', from) - from);
        from += line.size() + 1;
        if (line.rfind("# HELP ", 0) == 0 || line.rfind("# TYPE ", 0) == 0) continue;
        const auto space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        EXPECT_NO_THROW((void)std::stod(line.substr(space + 1))) << line;
        EXPECT_EQ(line.rfind("zellora_", 0), 0u) << line;
    }
}

TEST_F(HttpLimitsTest, HealthIs503AndErrorsAreCountedWhenTheStoreDoesNotAnswer) {
    Start(Small(), &silent_);
    httplib::Client c("127.0.0.1", port_);
    const auto health = c.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(health->status, 503);
    EXPECT_EQ(NormalBoard(), 503);
    EXPECT_EQ(PostForm(c, "/point/save2", SaveForm({.name = "Ann", .point1 = 5}))->status, 503);
    const std::string page = MetricsPage();
    for (const char* line : {"zellora_store_errors_total 2\n", "zellora_commit_failures_total 1\n"})
        EXPECT_NE(page.find(line), std::string::npos) << line << "\n" << page;
}

}  // namespace
