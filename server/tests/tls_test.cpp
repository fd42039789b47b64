// HTTPS with the development certificates the repository's script makes: a client that
// trusts that authority gets its board; one that trusts another authority, or only the
// system's, is refused before anything is sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "Dates.h"
#include "LeaderboardService.h"
#include "LeaderboardTestKit.h"
#include "RawClient.h"

using namespace zel::server;
using namespace zel::server::testkit;

namespace {

// The certificates are made once for the suite, while the store and the server are built anew for
// each test by SetUp.
class TlsTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        for (const char* sub : {"ours", "other"}) {
            const std::string cmd = std::string(ZELLORA_SOURCE_DIR "/tools/make_dev_certs.sh ") + (*dir_ / sub) + " >/dev/null";
            // A fatal assertion in the suite's set-up, since no test here can work without both
            // authorities' files.
            ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        // The path is the same for each test in the suite, so the empty board expected below
        // relies on no test storing a score.
        store_ = std::make_unique<SqliteScoreStore>(*dir_ / "scores.db");
        ServiceOptions options;
        options.keys = kKeys;
        // A fixed day, so the dates the tests ask for don't depend on the real clock.
        options.today = [] { return *ParseDate("2025-3-7"); };
        // Shorter than the 800 ms that the slow-handshake test sleeps over its eight rounds, so
        // the limit passes while its proper client is still asking.
        options.http.headerTimeout = std::chrono::milliseconds(500);
        service_ = std::make_unique<LeaderboardService>(std::move(options), *store_);
        // Port 0 lets the system pick a free one; clients must use the port returned here.
        port_ = service_->Start("127.0.0.1", 0, TlsFiles{*dir_ / "ours/server.pem", *dir_ / "ours/server-key.pem"});
    }

    httplib::Result BoardOver(httplib::SSLClient& client) {
        client.enable_server_certificate_verification(true);
        client.set_connection_timeout(5);
        return PostForm(client, "/point/get2", BoardForm("2025-3-7", "2025-3-8"));
    }

    static TempDir* dir_;
    // Declared before service_, which is given a reference to it: members are destroyed in reverse
    // order, so the store outlives the service.
    std::unique_ptr<ScoreStore> store_;
    std::unique_ptr<LeaderboardService> service_;
    int port_ = 0;
};

TempDir* TlsTest::dir_ = nullptr;

TEST_F(TlsTest, ClientTrustingTheDevelopmentAuthorityGetsItsBoard) {
    // The certificate has to match both the address and the host name, as the client checks
    // whichever it was given.
    for (const char* host : {"127.0.0.1", "localhost"}) {
        httplib::SSLClient client(host, port_);
        client.set_ca_cert_path((*dir_ / "ours/ca.pem").c_str());
        const auto res = BoardOver(client);
        ASSERT_TRUE(res) << host << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, R"({"point_top":[]})");
    }
}

TEST_F(TlsTest, ClientNotTrustingItIsRefused) {
    httplib::SSLClient otherAuthority("127.0.0.1", port_);
    otherAuthority.set_ca_cert_path((*dir_ / "other/ca.pem").c_str());
    const auto refused = BoardOver(otherAuthority);
    EXPECT_FALSE(refused);
    // The exact error tells a refused certificate from a server that couldn't be reached.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);

    httplib::SSLClient systemAuthorities("127.0.0.1", port_);
    EXPECT_FALSE(BoardOver(systemAuthorities));

    httplib::Client plain("127.0.0.1", port_);
    // Bounds the wait if the server leaves a request without TLS unanswered.
    plain.set_read_timeout(2);
    const auto plainRes = PostForm(plain, "/point/get2", BoardForm("2025-3-7", "2025-3-8"));
    EXPECT_TRUE(!plainRes || plainRes->status != 200);
}

// Clients that connect and never start TLS, or start it a byte at a time, are dropped once the
// time for a handshake is up, and never keep a client that does it properly from its boards.
TEST_F(TlsTest, SilentAndSlowHandshakesAreDroppedWhileOthersGetTheirBoards) {
    std::vector<RawClient> silent, slow;
    for (int i = 0; i < 20; ++i) {
        silent.emplace_back(port_, "127.0.0.2");
        slow.emplace_back(port_, "127.0.0.3");
        // The length is given because the bytes contain zeros: without it the string would end
        // after four.
        slow.back().Send(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
    }
    httplib::SSLClient client("127.0.0.1", port_);
    client.set_ca_cert_path((*dir_ / "ours/ca.pem").c_str());
    for (int round = 0; round < 8; ++round) {
        // One byte every 100 ms or so keeps these connections active, so a limit that restarted
        // with each byte would not drop them during the rounds.
        for (auto& c : slow) c.Send("A");
        const auto res = BoardOver(client);
        ASSERT_TRUE(res) << round << ": " << httplib::to_string(res.error());
        EXPECT_EQ(res->status, 200);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (auto* group : {&silent, &slow})
        for (auto& c : *group) EXPECT_TRUE(c.ReadUntilClosed(std::chrono::seconds(3))) << "a handshake was kept waiting";
}

}  // namespace
