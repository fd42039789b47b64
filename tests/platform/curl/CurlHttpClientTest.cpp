// The leaderboard client against peers that send too much: an endless body, a body of
// 200 MB, and one that trickles past the time limit all fail like a broken connection,
// at the limit and within the time limit; a reply under the limit comes through whole.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/curl/CurlHttpClient.h"

namespace zel {
namespace {

// Runs an HTTP server on a loopback port in a thread of its own and measures how CurlHttpClient
// copes with its replies. Each path answers in one manner, and Post drives the client by hand
// until it hands over an outcome with the time taken. The test checks both for each path, then the
// total the peer tried to send. The stop flag and byte count are atomic because server threads and
// the test thread share them.
class GreedyPeer {
public:
    GreedyPeer() {
        // Chunks for as long as the client reads.
        server_.Post("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(64 * 1024, '[');
                sent_ += chunk.size();
                // Returning false ends the reply, either because the peer is closing or because
                // the client hung up. The chunk was counted before this write, so a failed write
                // still counts.
                return !stop_ && sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Post("/huge", [this](const httplib::Request&, httplib::Response& res) {
            // The length is declared up front here, 200 * 1048576 = 209715200 bytes, unlike the
            // chunked reply above.
            res.set_content_provider(200u << 20, "application/json",
                                     [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                         const std::string chunk(std::min<std::size_t>(length, 64 * 1024), ' ');
                                         sent_ += chunk.size();
                                         return !stop_ && sink.write(chunk.data(), chunk.size());
                                     });
        });
        // A byte every 50 ms, for ever: never too large, only too slow.
        server_.Post("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                // In a 2 second limit this yields about 40 bytes, so size can't be what ends it.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                return !stop_ && sink.write(" ", 1);
            });
        });
        server_.Post("/fits", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(900 * 1024, 'x'), "application/json");
        });
        // Binding before the thread starts means the port is known by the time url() is called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GreedyPeer() {
        // The flag goes first: a provider still sending would otherwise keep its server thread
        // busy, and the join waits for that.
        stop_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::size_t sent() const { return sent_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> sent_{0};
};

struct Answer {
    HttpOutcome outcome;
    double seconds = 0;
};

Answer Post(CurlHttpClient& http, const std::string& url, double timeout) {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t id = http.PostForm(url, {{"a", "1"}}, timeout);
    // There is no deadline here; the loop relies on the client's own timeout to produce an
    // outcome.
    for (;;) {
        http.WaitForActivity(20);
        http.Poll();
        if (auto o = http.Take(id)) {
            return {*o, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()};
        }
    }
}

TEST(CurlHttpClientTest, RepliesPastTheSizeOrTimeLimitFailLikeABrokenConnection) {
    GreedyPeer peer;
    CurlHttpClient http;
    const double timeout = 2;
    struct Case {
        const char* path;
        bool whole;
    } cases[] = {{"/endless", false}, {"/huge", false}, {"/trickle", false}, {"/fits", true}};
    for (const Case& c : cases) {
        const Answer a = Post(http, peer.url(c.path), timeout);
        EXPECT_EQ(a.outcome.transportOk, c.whole) << c.path;
        EXPECT_LT(a.seconds, timeout + 1.5) << c.path << ": ended at the time limit";
        EXPECT_LE(a.outcome.body.size(), CurlHttpClient::kMaxReplyBytes) << c.path;
        if (c.whole) {
            EXPECT_EQ(a.outcome.body.size(), 900u * 1024) << c.path;
        }
    }
    // The count runs over all cases, but only /endless and /huge add to it. Reading /huge whole
    // would alone pass this bound of 67108864 bytes.
    EXPECT_LT(peer.sent(), 64u << 20) << "the client stopped reading the large replies early";
}

}  // namespace
}  // namespace zel
