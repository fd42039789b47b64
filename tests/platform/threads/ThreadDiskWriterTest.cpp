// The desktop's writer thread: jobs run in posting order off the caller's thread, a failing
// one is tried again with everything after it waiting, completions and failures come back
// on the frame thread's Tick, and a newer save takes a waiting one's place but never jumps
// a removal.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/threads/ThreadDiskWriter.h"

namespace zel {
namespace {

struct Journal {
    std::mutex mutex;
    std::vector<std::string> ran;  // on the writer
    void Add(const std::string& s) {
        std::lock_guard<std::mutex> lock(mutex);
        ran.push_back(s);
    }
    std::vector<std::string> Get() {
        std::lock_guard<std::mutex> lock(mutex);
        return ran;
    }
};

DiskWriter::Job Named(Journal& j, const std::string& name, std::vector<std::string>* done = nullptr) {
    DiskWriter::Job job;
    job.what = name;
    job.work = [&j, name] {
        j.Add(name);
        return std::string();
    };
    if (done) job.done = [done, name] { done->push_back(name); };
    return job;
}

TEST(ThreadDiskWriterTest, AFailingWriteHoldsBackTheLaterOnesUntilItSucceeds) {
    Journal j;
    std::vector<std::string> done, failures;
    std::atomic<int> tries{0};
    const auto callerThread = std::this_thread::get_id();
    std::atomic<bool> offThread{true};
    {
        ThreadDiskWriter w;
        w.onFailed = [&](const std::string& what, const std::string& why) { failures.push_back(what + ": " + why); };
        DiskWriter::Job full;
        full.what = "moves";
        full.work = [&] {
            offThread = offThread && std::this_thread::get_id() != callerThread;
            j.Add("moves");
            return ++tries < 3 ? std::string("No space left on device") : std::string();
        };
        full.done = [&done] { done.push_back("moves"); };
        w.Post(std::move(full));
        w.Post(Named(j, "store", &done));
        w.Post(Named(j, "replay", &done));
        EXPECT_TRUE(w.Flush(10));
        w.Tick(0);
        EXPECT_EQ(w.waiting(), 0u);
    }
    EXPECT_TRUE(offThread);
    EXPECT_EQ(j.Get(), (std::vector<std::string>{"moves", "moves", "moves", "store", "replay"}));
    EXPECT_EQ(done, (std::vector<std::string>{"moves", "store", "replay"}));
    EXPECT_EQ(failures, (std::vector<std::string>{"moves: No space left on device", "moves: No space left on device"}));
}

TEST(ThreadDiskWriterTest, ANewerSaveTakesAWaitingOnesPlaceButNeverJumpsARemoval) {
    Journal j;
    std::atomic<bool> release{false};
    ThreadDiskWriter w;
    DiskWriter::Job gate;  // keeps the thread busy while the queue is built
    gate.work = [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        j.Add("gate");
        return std::string();
    };
    w.Post(std::move(gate));
    while (w.waiting() != 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the gate is running
    auto save = [&](const std::string& name) {
        DiskWriter::Job s = Named(j, name);
        s.replaces = "store";
        return s;
    };
    w.Post(save("store 1"));
    w.Post(save("store 2"));  // replaces store 1
    DiskWriter::Job remove = Named(j, "remove moves");
    remove.mustFollow = true;
    w.Post(std::move(remove));
    w.Post(save("store 3"));  // may not go before the removal
    w.Post(save("store 4"));  // replaces store 3
    release = true;
    EXPECT_TRUE(w.Flush(10));
    EXPECT_EQ(j.Get(), (std::vector<std::string>{"gate", "store 2", "remove moves", "store 4"}));
}

}  // namespace
}  // namespace zel
