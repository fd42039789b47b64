// Group commit for score saves: saves are handed over with what to do once they are durable;
// one thread writes everything that has queued up meanwhile in a single durable transaction,
// so many concurrent saves share one sync to disk instead of queueing for one each.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "ScoreStore.h"

namespace zel::server {

class GroupCommitter {
public:
    enum class Outcome { Saved, Failed, Unavailable };

    // `afterCommit` runs on the committing thread with each durably committed batch, in
    // saving order, before any of its savers is answered (the service updates its boards
    // there). `committed`, when given, hears of every commit tried: its size and outcome.
    // A failed commit is reported through `log`.
    GroupCommitter(ScoreStore& store, std::function<void(const std::vector<Score>&)> afterCommit,
                   std::function<void(const std::string&)> log,
                   std::function<void(std::size_t, Outcome)> committed = nullptr);
    // Commits what is queued, answers it, then stops.
    ~GroupCommitter();
    GroupCommitter(const GroupCommitter&) = delete;
    GroupCommitter& operator=(const GroupCommitter&) = delete;

    // `done` is called on the committing thread once the score is durable (Saved) or its
    // commit failed (nothing acknowledged; Unavailable when the store could not be reached);
    // at once with Failed when the committer is stopping. It should return quickly: the next
    // commit waits for it.
    void Save(Score score, std::function<void(Outcome)> done);
    // The same, waiting for the outcome.
    [[nodiscard]] Outcome Save(Score score);

    // Saves handed over and not yet committed.
    std::size_t Queued() const;

private:
    struct Pending {
        Score score;
        std::function<void(Outcome)> done;
    };
    void Run();

    ScoreStore& store_;
    std::function<void(const std::vector<Score>&)> afterCommit_;
    std::function<void(const std::string&)> log_;
    std::function<void(std::size_t, Outcome)> committed_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::vector<Pending> queue_;
    std::size_t inCommit_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zel::server
