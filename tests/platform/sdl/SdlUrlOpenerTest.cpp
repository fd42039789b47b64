// The desktop's address opener with stand-in xdg-open programs: the address reaches the
// opener as one argument, a refusal is answered as a failure (so the game can say so),
// and no opener at all is a failure too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "platform/sdl/SdlUrlOpener.h"

namespace fs = std::filesystem;

namespace {

// PATH holding only a folder with an xdg-open that runs `body`, for the test's length.
struct FakeOpener {
    fs::path dir;
    std::string oldPath;
    explicit FakeOpener(const std::string& body) {
        dir = fs::temp_directory_path() / ("zellora-url-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
        fs::create_directories(dir);
        if (!body.empty()) {
            std::ofstream(dir / "xdg-open") << "#!/bin/sh\n" << body << "\n";
            fs::permissions(dir / "xdg-open", fs::perms::owner_all);
        }
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir.string() + ":/bin:/usr/bin").c_str(), 1);
        if (body.empty()) setenv("PATH", dir.string().c_str(), 1);
    }
    ~FakeOpener() {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
};

}  // namespace

TEST(SdlUrlOpenerTest, TheOpenersAnswerIsTheTapsAnswer) {
    const std::string url = "https://store.example/details?id=com.zellora.blocks&x=$(touch /tmp/no);";
    {
        FakeOpener opener("printf '%s' \"$1\" > \"$(dirname \"$0\")/seen\"; exit 0");
        zel::Log log;
        zel::sdl::SdlUrlOpener open(&log);
        EXPECT_TRUE(open.Open(url));
        std::ifstream seen(opener.dir / "seen");
        std::string got((std::istreambuf_iterator<char>(seen)), std::istreambuf_iterator<char>());
        EXPECT_EQ(got, url) << "the address is handed on whole, as one argument";
    }
    {
        FakeOpener opener("exit 3");  // xdg-open's "no method available"
        zel::Log log;
        zel::sdl::SdlUrlOpener open(&log);
        EXPECT_FALSE(open.Open(url));
        ASSERT_FALSE(log.lines().empty());
        EXPECT_NE(log.lines().back().text.find("cannot open"), std::string::npos);
    }
    {
        FakeOpener opener("");  // no xdg-open on the PATH
        zel::Log log;
        zel::sdl::SdlUrlOpener open(&log);
        EXPECT_FALSE(open.Open(url));
    }
    {
        FakeOpener opener("sleep 1 >/dev/null 2>&1");  // a browser still starting: taken as opened
        zel::Log log;
        zel::sdl::SdlUrlOpener open(&log);
        EXPECT_TRUE(open.Open(url));
    }
}
