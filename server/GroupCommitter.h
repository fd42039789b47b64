// Group commit for score saves: request threads hand their score over and wait; one thread
// writes everything that has queued up meanwhile in a single durable transaction, so many
// concurrent saves share one sync to disk instead of queueing for one each.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ScoreStore.h"

namespace zel::server {

class GroupCommitter {
public:
    // `afterCommit` runs on the committing thread with each durably committed batch, in
    // saving order, before any of its savers is answered (the service updates its cached
    // boards there).
    // A failed commit is reported through `log`.
    GroupCommitter(ScoreStore& store, std::function<void(const std::vector<Score>&)> afterCommit,
                   std::function<void(const std::string&)> log);
    // Commits what is queued, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    enum class Outcome { Saved, Failed, Unavailable };
    // Blocks until the score is durable (Saved) or its commit failed (nothing acknowledged;
    // Unavailable when the store could not be reached).
    [[nodiscard]] Outcome Save(Score score);

private:
    struct Waiter;
    void Run();

    ScoreStore& store_;
    std::function<void(const std::vector<Score>&)> afterCommit_;
    std::function<void(const std::string&)> log_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<Waiter*> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zel::server
