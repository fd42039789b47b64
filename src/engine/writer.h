// The writer of the player's data: what the game keeps (best score, kept game, moves,
// replays, statistics) reaches the disk through it, in the order it was asked for, so a
// placement's forced writes never hold up a frame on the desktop (platform/threads) and a
// crash at any moment leaves the files in an order the game can read back.
//
// Contracts:
// - Jobs run one at a time in posting order. A job that fails is tried again, a second
//   later, until it succeeds; every job posted after it waits behind it, so nothing that
//   depends on a write is done before that write is on the disk.
// - A job posted with a `replaces` key takes the place of a waiting (not yet running) job
//   with the same key, unless a job marked `mustFollow` waits between them: the newer
//   write then goes at the end of the queue, which is later, never earlier.
// - `done` and `failed` run on the frame thread: at once for the same-thread writer, at
//   the next Tick for a writer with a thread of its own.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace zel {

class DiskWriter {
public:
    struct Job {
        std::string what;  // for the log: the file it writes
        // Runs on the writer; answers why it failed, or an empty text once its files are
        // on the disk. It may run again after a failure, so it must be safe to repeat.
        std::function<std::string()> work;
        std::function<void()> done;                            // after work succeeded
        std::function<void(const std::string& why)> failed;    // after each failed try
        std::string replaces;
        // Later jobs may not overtake this one (a removal: whatever replaces the removed
        // file was posted before it).
        bool mustFollow = false;
    };

    virtual ~DiskWriter() = default;
    virtual void Post(Job job) = 0;
    // Called every frame on the frame thread with the scene's clock: runs the completions
    // that came in and, for the same-thread writer, the retry that is due.
    virtual void Tick(double now) = 0;
    // Waits (at most `seconds`) until every job posted so far is on the disk; answers
    // whether it is. The app calls it before it quits and a script's dump before it reads.
    virtual bool Flush(double seconds) = 0;
    // Jobs waiting or failing.
    virtual std::size_t waiting() const = 0;

    static constexpr double kRetrySeconds = 1;

    // After each failed try of any job, on the frame thread (the game tells the player).
    std::function<void(const std::string& what, const std::string& why)> onFailed;
};

// Runs each job at once on the frame thread: the browser, tests and scripted runs, where a
// write costs nothing noticeable and the order of everything must be the same every run.
class SameThreadWriter final : public DiskWriter {
public:
    void Post(Job job) override {
        Queue(std::move(job));
        RunAll();
    }
    void Tick(double now) override {
        now_ = now;
        if (!queue_.empty() && now_ >= retryAt_) RunAll();
    }
    bool Flush(double) override {
        RunAll();
        return queue_.empty();
    }
    std::size_t waiting() const override { return queue_.size(); }

private:
    void Queue(Job job) {
        if (!job.replaces.empty()) {
            // Only a job after the last mustFollow one may be replaced; the failing head
            // is not running here, so it may be replaced too.
            for (std::size_t i = queue_.size(); i-- > 0;) {
                if (queue_[i].replaces == job.replaces) {
                    queue_.erase(queue_.begin() + static_cast<long>(i));
                    break;
                }
                if (queue_[i].mustFollow) break;
            }
        }
        queue_.push_back(std::move(job));
    }
    void RunAll() {
        if (running_) return;  // a completion that posts: the loop below takes it
        running_ = true;
        while (!queue_.empty()) {
            Job& job = queue_.front();
            const std::string why = job.work();
            if (!why.empty()) {
                retryAt_ = now_ + kRetrySeconds;
                auto failed = job.failed;
                const std::string what = job.what;
                running_ = false;
                if (failed) failed(why);
                if (onFailed) onFailed(what, why);
                return;
            }
            Job finished = std::move(job);
            queue_.pop_front();
            if (finished.done) finished.done();
        }
        running_ = false;
    }

    std::deque<Job> queue_;
    double now_ = 0, retryAt_ = 0;
    bool running_ = false;
};

}  // namespace zel
