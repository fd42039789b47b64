// Group commit for score saves: one committing thread, batches of whatever queued meanwhile.
#include "GroupCommitter.h"

#include <future>

namespace zel::server {

// Run may start using the store, the mutex and the callbacks as soon as thread_ is built. Members
// are built in the order the class declares them, not the order of this list, so thread_ has to be
// declared after all that Run uses.
GroupCommitter::GroupCommitter(ScoreStore& store, std::function<void(const std::vector<Score>&)> afterCommit,
                               std::function<void(const std::string&)> log,
                               std::function<void(std::size_t, Outcome)> committed)
    : store_(store),
      afterCommit_(std::move(afterCommit)),
      log_(std::move(log)),
      committed_(std::move(committed)),
      thread_([this] { Run(); }) {}

// Run leaves only once the queue is empty, so saves queued before the stop are still committed and
// answered before the join returns.
GroupCommitter::~GroupCommitter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    thread_.join();
}

// `done` runs on the committing thread, so a slow one delays the next batch. Once stopping, it is
// called here on the caller's thread with Failed.
void GroupCommitter::Save(Score score, std::function<void(Outcome)> done) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            queue_.push_back({std::move(score), std::move(done)});
            queued_.notify_one();
            return;
        }
    }
    if (done) done(Outcome::Failed);
}

// Blocks until the batch is finished. Calling it from a callback of the committing thread would
// wait for that same thread forever.
GroupCommitter::Outcome GroupCommitter::Save(Score score) {
    std::promise<Outcome> outcome;
    auto answer = outcome.get_future();
    Save(std::move(score), [&outcome](Outcome o) { outcome.set_value(o); });
    return answer.get();
}

// Includes the batch now being written, which has left queue_ but is not yet answered.
std::size_t GroupCommitter::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + inCommit_;
}

void GroupCommitter::Run() {
    std::vector<Pending> batch;
    std::vector<Score> scores;
    for (;;) {
        // Whatever queued while the last commit waited for the disk goes into this one.
        {
            std::unique_lock lock(mutex_);
            queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            batch.swap(queue_);
            inCommit_ = batch.size();
        }
        scores.clear();
        for (Pending& p : batch) scores.push_back(std::move(p.score));
        Outcome outcome = Outcome::Saved;
        try {
            const auto orders = store_.Append(scores);
            // Gives each score the order the store assigned, matched by position, before
            // afterCommit_ sees it.
            for (std::size_t i = 0; i < scores.size() && i < orders.size(); ++i) scores[i].order = orders[i];
        } catch (const StoreUnavailable& e) {
            if (log_) log_(std::string("save failed: ") + e.what());
            outcome = Outcome::Unavailable;
        } catch (const std::exception& e) {
            if (log_) log_(std::string("save failed: ") + e.what());
            outcome = Outcome::Failed;
        }
        // Runs before the answers go out, so a caller told Saved finds the effects of afterCommit_
        // already in place.
        if (outcome == Outcome::Saved && afterCommit_) afterCommit_(scores);
        if (committed_) committed_(batch.size(), outcome);
        for (Pending& p : batch)
            if (p.done) p.done(outcome);
        // Must be empty before the next swap, or the answered saves would go back into queue_ and
        // be committed again.
        batch.clear();
        bool waiting;
        {
            std::lock_guard lock(mutex_);
            inCommit_ = 0;
            waiting = !queue_.empty();
        }
        // Called without the lock and told whether saves are already waiting.
        store_.Tidy(waiting);
    }
}

}  // namespace zel::server
