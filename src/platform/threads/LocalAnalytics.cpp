// The local analytics SDK's thread and the status it hands back.
#include "platform/threads/LocalAnalytics.h"

#include <filesystem>
#include <functional>

#include "platform/headless/LocalAnalyticsFile.h"

namespace zel {

// The status of one check: known once the check's thread sets it; a continuation attached
// before that runs on the check's thread, one attached after runs at once.
class LocalAnalytics::Pending : public PendingDependencyStatus {
public:
    void ContinueWith(std::function<void(DependencyStatus)> continuation) override {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!known_) {
            continuation_ = std::move(continuation);
            return;
        }
        const DependencyStatus status = status_;
        // Released before the call, so a continuation that comes back to this object does not
        // deadlock on the mutex.
        lock.unlock();
        if (continuation) continuation(status);
    }
    void Finish(DependencyStatus status) {
        std::function<void(DependencyStatus)> continuation;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            known_ = true;
            status_ = status;
            // Setting the flag and taking the continuation under one lock means a concurrent
            // ContinueWith either stored its function in time or sees the result, so none is lost
            // or run twice.
            continuation = std::move(continuation_);
        }
        if (continuation) continuation(status);
    }

private:
    std::mutex mutex_;
    bool known_ = false;
    DependencyStatus status_ = DependencyStatus::UnavailableOther;
    std::function<void(DependencyStatus)> continuation_;
};

LocalAnalytics::LocalAnalytics(std::string dataDir, std::string fileName)
    : dataDir_(std::move(dataDir)), fileName_(std::move(fileName)) {}

LocalAnalytics::~LocalAnalytics() { WaitForChecks(); }

void LocalAnalytics::WaitForChecks() {
    // Must not be reached from a continuation running on a check's thread, since a thread cannot
    // join itself.
    for (std::thread& t : checks_) t.join();
    checks_.clear();
}

std::shared_ptr<PendingDependencyStatus> LocalAnalytics::CheckAndFixDependenciesAsync() {
    auto pending = std::make_shared<Pending>();
    // The raw this is good because the destructor joins first; the shared pointer keeps the status
    // alive even if the caller drops it.
    checks_.emplace_back([this, pending] {
        const DependencyStatus status = CheckAnalyticsFile(dataDir_, fileName_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set before Finish, so a continuation that logs an event already finds the file
            // available. The lock ends before Finish too, because LogEvent takes the same mutex.
            available_ = status == DependencyStatus::Available;
        }
        pending->Finish(status);
    });
    return pending;
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    enabled_ = enabled;
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Built before locking, so the time is that of the call, not of a wait for the file.
    const std::string line = AnalyticsEventLine(name, parameters, UtcMillisNow());
    std::lock_guard<std::mutex> lock(mutex_);
    // Events arriving before the check succeeds or while collection is off are dropped, not
    // queued.
    if (!available_ || !enabled_) return;
    AppendAnalyticsLine((std::filesystem::path(dataDir_) / fileName_).string(), line);
}

}  // namespace zel
