// The local analytics SDK: its dependency check (a writable data folder) runs on a thread
// of its own; once collection is on, each event is appended as one JSON line to a file in
// the data folder (platform/headless/LocalAnalyticsFile.h has the format).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/analytics.h"

namespace zel {

class LocalAnalytics : public AnalyticsSdk {
public:
    LocalAnalytics(std::string dataDir, std::string fileName);
    // Waits for a check still running.
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    // Returns once every check asked for so far has finished (and run its continuation).
    void WaitForChecks();

    std::shared_ptr<PendingDependencyStatus> CheckAndFixDependenciesAsync() override;
    const AnalyticsApp& DefaultInstance() const override { return app_; }
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    class Pending;
    const std::string dataDir_, fileName_;
    const AnalyticsApp app_{"[DEFAULT]"};
    std::mutex mutex_;  // guards the two flags and the file
    bool available_ = false, enabled_ = false;
    std::vector<std::thread> checks_;
};

}  // namespace zel
