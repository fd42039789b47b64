// The desktop's writer of the player's data (engine/writer.h): a thread of its own does
// the forced writes, so a placement's fsyncs never hold up a frame; completions and
// failures come back to the frame thread at its next Tick.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/writer.h"

namespace zel {

class ThreadDiskWriter final : public DiskWriter {
public:
    ThreadDiskWriter();
    // Writes what is still waiting (for at most kQuitSeconds), then stops the thread.
    ~ThreadDiskWriter() override;
    ThreadDiskWriter(const ThreadDiskWriter&) = delete;
    ThreadDiskWriter& operator=(const ThreadDiskWriter&) = delete;

    void Post(Job job) override;
    void Tick(double now) override;
    bool Flush(double seconds) override;
    std::size_t waiting() const override;

    static constexpr double kQuitSeconds = 3;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the thread: a job came, or it is time to stop
    std::condition_variable drained_;  // Flush: the queue went empty
    std::deque<Job> queue_;
    bool running_ = false;             // the head job is being run by the thread
    bool stop_ = false;
    std::vector<std::function<void()>> completions_;  // for the frame thread
    std::thread thread_;
};

}  // namespace zel
