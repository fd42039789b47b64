// The leaderboard's worker threads: a bounded queue served in order of arrival.
#include "WorkerPool.h"

#include <algorithm>

namespace zel::server {

// Submitters and worker threads meet at one queue under one mutex: TrySubmit appends and wakes a
// single worker, Run takes from the front and calls the work with the mutex released. The
// destructor sets the stop flag, wakes all workers and joins them.
WorkerPool::WorkerPool(int threads, std::size_t maxQueued) : maxQueued_(std::max<std::size_t>(1, maxQueued)) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
}

bool WorkerPool::TrySubmit(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(work));
    }
    ready_.notify_one();
    return true;
}

std::size_t WorkerPool::Queued() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Woken with an empty queue only when stopping, so a worker leaves only once the queue
            // has drained.
            if (queue_.empty()) return;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }
}

}  // namespace zel::server
