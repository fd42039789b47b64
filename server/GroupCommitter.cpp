// Group commit for score saves: one committing thread, batches of whatever queued meanwhile.
#include "GroupCommitter.h"

namespace zel::server {

struct GroupCommitter::Waiter {
    Score score;
    Outcome outcome = Outcome::Failed;
    std::atomic<bool> done{false};  // set last: the saver may be gone right after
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
    // Every commit wakes all its savers at once; a saver whose score was not in it sleeps on.
    for (;;) {
        const std::uint32_t round = answeredRounds_.load(std::memory_order_acquire);
        if (waiter.done.load(std::memory_order_acquire)) return waiter.outcome;
        answeredRounds_.wait(round, std::memory_order_acquire);
    }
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
        for (Waiter* w : batch) {
            w->outcome = outcome;
            w->done.store(true, std::memory_order_release);
        }
        answeredRounds_.fetch_add(1, std::memory_order_release);
        answeredRounds_.notify_all();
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
