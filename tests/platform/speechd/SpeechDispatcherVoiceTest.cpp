// The desktop's voice never holds up the game: with a speech service that takes the
// connection and then never answers (a speech-dispatcher stuck on a sound server), saying
// cues and closing the voice return.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/log.h"
#include "platform/speechd/SpeechDispatcherVoice.h"

using zel::speechd::SpeechDispatcherVoice;

namespace {

// A unix socket that accepts every connection and reads what it is sent, answering nothing.
struct SilentService {
    std::string path;
    int listener = -1;
    std::atomic<bool> stop{false};
    std::atomic<int> bytes{0};
    std::atomic<int> connection{-1};
    std::thread thread;

    SilentService() {
        path = (std::filesystem::temp_directory_path() / ("zellora-speechd-" + std::to_string(getpid()) + ".sock")).string();
        ::unlink(path.c_str());
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listener, 4), 0);
        thread = std::thread([this] {
            while (!stop) {
                const int c = ::accept(listener, nullptr, nullptr);
                if (c < 0) return;
                connection = c;
                char buf[256];
                for (ssize_t n; !stop && (n = ::read(c, buf, sizeof buf)) > 0;) bytes += static_cast<int>(n);
                connection = -1;
                ::close(c);
            }
        });
    }
    ~SilentService() {
        stop = true;
        ::shutdown(listener, SHUT_RDWR);
        // The voice left behind keeps its connection open: its end is shut here, so the
        // reader stops before the service it reads for is gone.
        if (const int c = connection.load(); c >= 0) ::shutdown(c, SHUT_RDWR);
        thread.join();
        ::close(listener);
        ::unlink(path.c_str());
    }
};

}  // namespace

TEST(SpeechDispatcherVoice, AServiceThatNeverAnswersHoldsUpNeitherTheCuesNorTheClose) {
    SilentService service;
    ::setenv("SPEECHD_ADDRESS", ("unix_socket:" + service.path).c_str(), 1);
    zel::Log log;
    {
        SpeechDispatcherVoice voice(&log);
        EXPECT_TRUE(voice.Say("Lifted piece 2.", "en"));
        // The voice has reached the service, which now keeps it waiting for an answer.
        for (int i = 0; i < 500 && service.bytes == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(service.bytes, 0) << "the voice never reached the service";
        for (const char* cue : {"Row 4, column 2: fits.", "Placed: 3 points."}) EXPECT_TRUE(voice.Say(cue, "en")) << cue;
        EXPECT_FALSE(voice.Say("", "en"));
    }  // closing the voice returns too
    ::unsetenv("SPEECHD_ADDRESS");
    // Whatever reached the log came through the game's thread; none of it says the cues worked.
    for (const zel::LogLine& line : log.lines()) EXPECT_EQ(line.text.find("speaking through"), std::string::npos) << line.text;
}
