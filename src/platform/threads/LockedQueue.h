// The notification queue for builds with threads: SDK threads post under a lock, the
// frame thread takes everything once per frame (engine/handover.h).
#pragma once

#include <mutex>

#include "engine/handover.h"

namespace zel {

class LockedQueue : public NotificationQueue {
public:
    void Post(std::function<void()> work) override {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.push_back(std::move(work));
    }
    std::vector<std::function<void()>> TakeAll() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(pending_, {});
    }
    bool HasPending() override {
        std::lock_guard<std::mutex> lock(mutex_);
        return !pending_.empty();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace zel
