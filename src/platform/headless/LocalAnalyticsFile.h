// The local analytics SDK's storage: a file of JSON lines in the data folder, one line per
// recorded event ({"name", "parameters" in their order, "time" in UTC}). Shared by the
// SDK that checks on a thread of its own (platform/threads/LocalAnalytics) and by its
// same-thread twin below, for builds without threads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/analytics.h"

namespace zel {

// The dependency check: a file name is configured, the data folder is a folder, and the
// file can be opened there for appending.
DependencyStatus CheckAnalyticsFile(const std::string& dataDir, const std::string& fileName);

// One event as the line the file holds (without the newline). `utcMillis`: ms since 1970.
std::string AnalyticsEventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                               long long utcMillis);

// Appends the line and a newline; false when the file could not be written.
bool AppendAnalyticsLine(const std::string& path, const std::string& line);

long long UtcMillisNow();

// The same SDK with the check run at once on the caller's thread.
class SameThreadAnalytics : public AnalyticsSdk {
public:
    SameThreadAnalytics(std::string dataDir, std::string fileName);
    std::shared_ptr<PendingDependencyStatus> CheckAndFixDependenciesAsync() override;
    const AnalyticsApp& DefaultInstance() const override { return app_; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { enabled_ = enabled; }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    std::string dataDir_, fileName_;
    AnalyticsApp app_{"[DEFAULT]"};
    bool available_ = false, enabled_ = false;
};

}  // namespace zel
