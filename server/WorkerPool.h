// A fixed set of threads for the leaderboard's work that waits (reading a board from the store,
// asking the store whether it answers), so the I/O threads never wait; its queue is bounded,
// so a flood of such work is refused at once instead of piling up behind the store.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zel::server {

class WorkerPool {
public:
    WorkerPool(int threads, std::size_t maxQueued);
    // Runs what is queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False, and `work` dropped, when the queue is full or the pool is stopping.
    [[nodiscard]] bool TrySubmit(std::function<void()> work);
    std::size_t Queued() const;

private:
    void Run();

    const std::size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace zel::server
