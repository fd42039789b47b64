// The writer thread: one job at a time in posting order, a failed one tried again every
// second with the rest waiting behind it.
#include "platform/threads/ThreadDiskWriter.h"

#include <chrono>

namespace zel {

ThreadDiskWriter::ThreadDiskWriter() : thread_([this] { Run(); }) {}

ThreadDiskWriter::~ThreadDiskWriter() {
    Flush(kQuitSeconds);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void ThreadDiskWriter::Post(Job job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!job.replaces.empty()) {
            // The head may be running: it is never replaced.
            const std::size_t first = running_ ? 1 : 0;
            for (std::size_t i = queue_.size(); i-- > first;) {
                if (queue_[i].replaces == job.replaces) {
                    queue_.erase(queue_.begin() + static_cast<long>(i));
                    break;
                }
                if (queue_[i].mustFollow) break;
            }
        }
        queue_.push_back(std::move(job));
    }
    wake_.notify_all();
}

void ThreadDiskWriter::Tick(double) {
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(completions_);
    }
    for (auto& c : ready) c();
}

bool ThreadDiskWriter::Flush(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool empty = drained_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return queue_.empty(); });
    lock.unlock();
    Tick(0);
    return empty;
}

std::size_t ThreadDiskWriter::waiting() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void ThreadDiskWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing left
        if (stop_ && !queue_.empty()) {
            // Flush gave up on a failing write: what is left is not written this run.
            return;
        }
        running_ = true;
        auto work = queue_.front().work;
        lock.unlock();
        const std::string why = work();
        lock.lock();
        running_ = false;
        Job& job = queue_.front();
        if (why.empty()) {
            if (job.done) completions_.push_back(std::move(job.done));
            queue_.pop_front();
            if (queue_.empty()) drained_.notify_all();
            continue;
        }
        completions_.push_back([this, failed = job.failed, what = job.what, why] {
            if (failed) failed(why);
            if (onFailed) onFailed(what, why);
        });
        // Try again a second later, unless the game is quitting.
        wake_.wait_for(lock, std::chrono::duration<double>(kRetrySeconds), [this] { return stop_; });
    }
}

}  // namespace zel
