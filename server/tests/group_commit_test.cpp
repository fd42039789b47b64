// Group commit: saves that queue while a commit waits for the disk share the next commit, and
// every saver of a commit gets that commit's outcome — a failed commit acknowledges none.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "GroupCommitter.h"

using namespace zel::server;

namespace {

// Holds its first commit until released; fails the commits whose first name is "fail".
class GatedStore final : public ScoreStore {
public:
    std::vector<std::int64_t> Append(const std::vector<Score>& scores) override {
        std::unique_lock lock(mutex_);
        batches_.push_back(scores.size());
        changed_.notify_all();
        if (batches_.size() == 1) changed_.wait(lock, [&] { return open_; });
        if (scores.front().playerName.rfind("fail", 0) == 0) throw StoreError("the disk is full");
        return std::vector<std::int64_t>(scores.size());
    }
    std::vector<RankedScore> BestPerName(DayNumber, DayNumber, int) override { return {}; }

    void WaitForFirstCommit() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !batches_.empty(); });
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::size_t> Batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::size_t> batches_;
    bool open_ = false;
};

TEST(GroupCommit, SavesQueuedDuringACommitShareTheNextAndAllGetItsOutcome) {
    for (const bool secondFails : {false, true}) {
        SCOPED_TRACE(secondFails ? "second commit fails" : "second commit succeeds");
        GatedStore store;
        std::mutex seenMutex;
        std::vector<std::string> committed;
        GroupCommitter committer(
            store,
            [&](const std::vector<Score>& scores) {
                std::lock_guard lock(seenMutex);
                for (const Score& s : scores) committed.push_back(s.playerName);
            },
            nullptr);
        auto save = [&](std::string name) {
            Score s;
            s.playerName = std::move(name);
            return committer.Save(std::move(s));
        };
        GroupCommitter::Outcome first = GroupCommitter::Outcome::Failed;
        std::thread firstSaver([&] { first = save("first"); });
        store.WaitForFirstCommit();

        constexpr int kQueued = 5;
        std::atomic<int> saved = 0, failed = 0;
        std::vector<std::thread> savers;
        for (int i = 0; i < kQueued; ++i)
            savers.emplace_back([&, i] {
                const auto outcome = save((secondFails ? "fail" : "ok") + std::to_string(i));
                ++(outcome == GroupCommitter::Outcome::Saved ? saved : failed);
            });
        // Every saver is in the queue (the first still in its commit) before that commit ends.
        while (committer.Queued() < 1u + kQueued) std::this_thread::yield();
        store.Open();
        firstSaver.join();
        for (auto& t : savers) t.join();

        EXPECT_EQ(first, GroupCommitter::Outcome::Saved);
        // The five queued behind the first commit share the next one.
        EXPECT_EQ(store.Batches(), (std::vector<std::size_t>{1, kQueued}));
        EXPECT_EQ(saved, secondFails ? 0 : kQueued);
        EXPECT_EQ(failed, secondFails ? kQueued : 0);
        EXPECT_EQ(committed.size(), secondFails ? 1u : 1u + kQueued);
    }
}

}  // namespace
