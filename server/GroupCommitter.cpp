// Group commit for score saves: one committing thread, batches of whatever queued meanwhile.
#include "GroupCommitter.h"

namespace zel::server {

// A saver waits on its own lock and flag. The committer wakes only the first saver of a
// commit, which wakes the others, so the next commit need not wait for the wake-ups.
struct GroupCommitter::Waiter {
    Score score;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    Outcome outcome = Outcome::Failed;
    std::vector<Waiter*> wakeAfter;  // the first saver of a commit: the others to wake

    void Answer(Outcome result, std::vector<Waiter*> others = {}) {
        // Under the saver's own lock: it cannot leave before this is done.
        std::lock_guard lock(mutex);
        outcome = result;
        wakeAfter = std::move(others);
        done = true;
        answered.notify_one();
    }
};

GroupCommitter::GroupCommitter(ScoreStore& store, std::function<void(const std::vector<Score>&)> afterCommit,
                               std::function<void(const std::string&)> log)
    : store_(store), afterCommit_(std::move(afterCommit)), log_(std::move(log)), thread_([this] { Run(); }) {}

GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

GroupCommitter::Outcome GroupCommitter::Save(Score score) {
    Waiter waiter;
    waiter.score = std::move(score);
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return Outcome::Failed;
        queue_.push_back(&waiter);
    }
    queued_.notify_one();
    std::vector<Waiter*> others;
    {
        std::unique_lock lock(waiter.mutex);
        waiter.answered.wait(lock, [&] { return waiter.done; });
        others.swap(waiter.wakeAfter);
    }
    for (Waiter* w : others) w->Answer(waiter.outcome);
    return waiter.outcome;
}

void GroupCommitter::Run() {
    std::vector<Waiter*> batch;
    std::vector<Score> scores;
    for (;;) {
        // Whatever queued while the last commit waited for the disk goes into this one.
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            batch.swap(queue_);
        }
        scores.clear();
        for (Waiter* w : batch) scores.push_back(std::move(w->score));
        Outcome outcome = Outcome::Saved;
        try {
            store_.Append(scores);
        } catch (const StoreUnavailable& e) {
            if (log_) log_(std::string("save failed: ") + e.what());
            outcome = Outcome::Unavailable;
        } catch (const std::exception& e) {
            if (log_) log_(std::string("save failed: ") + e.what());
            outcome = Outcome::Failed;
        }
        if (outcome == Outcome::Saved && afterCommit_) afterCommit_(scores);
        Waiter* first = batch.front();
        first->Answer(outcome, std::vector<Waiter*>(batch.begin() + 1, batch.end()));
        batch.clear();
        bool waiting;
        {
            std::lock_guard lock(mutex_);
            waiting = !queue_.empty();
        }
        store_.Tidy(waiting);
    }
}

}  // namespace zel::server
