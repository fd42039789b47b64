// Group commit for score saves: one committing thread, batches of whatever queued meanwhile.
#include "GroupCommitter.h"

#include <chrono>


namespace zel::server {
namespace {

constexpr std::chrono::microseconds kGather{200};

}  // namespace

struct GroupCommitter::Waiter {
    Score score;
    bool done = false;
    Outcome outcome = Outcome::Failed;
    std::condition_variable answered;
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
    std::unique_lock lock(mutex_);
    if (stopping_) return Outcome::Failed;
    queue_.push_back(&waiter);
    queued_.notify_one();
    waiter.answered.wait(lock, [&] { return waiter.done; });
    return waiter.outcome;
}

void GroupCommitter::Run() {
    std::vector<Waiter*> batch;
    std::vector<Score> scores;
    std::size_t lastBatch = 1;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            // The savers just answered come back a moment apart; without a short wait for
            // them the first one would go alone and the rest a commit later.
            queued_.wait_for(lock, kGather, [&] { return stopping_ || queue_.size() >= lastBatch; });
            lastBatch = queue_.size();
            batch.swap(queue_);
            scores.clear();
            for (Waiter* w : batch) scores.push_back(w->score);
        }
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
        {
            std::lock_guard lock(mutex_);
            for (Waiter* w : batch) {
                w->outcome = outcome;
                w->done = true;
                w->answered.notify_one();
            }
        }
        batch.clear();
    }
}

}  // namespace zel::server
