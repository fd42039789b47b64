// What the game needs of an analytics SDK: a dependency check that completes later,
// a collection switch, and events with named text parameters.
// Backends: platform/threads/LocalAnalytics (the check on a thread of its own, events as
// JSON lines in the data folder) and its same-thread twin in platform/headless.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zel {

// The SDK's answer to its dependency check; Available (0) means every dependency is there.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

// A dependency status that becomes known later. The continuation runs once, on whatever
// thread the SDK finishes its check on (at once, on the caller's, when already known).
class PendingDependencyStatus {
public:
    virtual ~PendingDependencyStatus() = default;
    virtual void ContinueWith(std::function<void(DependencyStatus)> continuation) = 0;
};

struct AnalyticsApp {
    std::string name;
};

struct AnalyticsParameter {
    std::string name;
    std::string value;
};

class AnalyticsSdk {
public:
    virtual ~AnalyticsSdk() = default;
    // Starts the check and returns at once.
    virtual std::shared_ptr<PendingDependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual const AnalyticsApp& DefaultInstance() const = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // Recorded only while collection is on.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

}  // namespace zel
