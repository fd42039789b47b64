// The local analytics file: checks, line format and the same-thread SDK.
#include "platform/headless/LocalAnalyticsFile.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace zel {

namespace fs = std::filesystem;

// The order of the checks picks the answer: an empty name counts as disabled before the folder is
// looked at, and a missing folder is told apart from a file that cannot be opened.
DependencyStatus CheckAnalyticsFile(const std::string& dataDir, const std::string& fileName) {
    if (fileName.empty()) return DependencyStatus::UnavailableDisabled;
    std::error_code ec;
    if (!fs::is_directory(dataDir, ec)) return DependencyStatus::UnavailableMissing;
    // Append mode leaves the lines of an existing file alone; a file that is not there yet is
    // created empty by this probe.
    std::ofstream probe(fs::path(dataDir) / fileName, std::ios::app | std::ios::binary);
    return probe ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

std::string AnalyticsEventLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                               long long utcMillis) {
    // Starting from an object makes an event without parameters write {} rather than null. A
    // repeated name keeps its first place and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) params[p.name] = p.value;
    const std::time_t seconds = static_cast<std::time_t>(utcMillis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[64];
    // tm counts years from 1900 and months from 0. For example, utcMillis 1500 gives
    // 1970-01-01T00:00:01.500Z.
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(utcMillis % 1000));
    nlohmann::ordered_json line;
    line["name"] = name;
    line["parameters"] = params;
    line["time"] = stamp;
    // Without an indent argument dump() writes no line breaks and escapes those inside strings, so
    // one event stays one line.
    return line.dump();
}

bool AppendAnalyticsLine(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the stream is tested lets a failed write show in the result.
    out.flush();
    return static_cast<bool>(out);
}

long long UtcMillisNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

class KnownStatus : public PendingDependencyStatus {
public:
    explicit KnownStatus(DependencyStatus status) : status_(status) {}
    void ContinueWith(std::function<void(DependencyStatus)> continuation) override {
        // The continuation runs inside this call, before ContinueWith returns; an empty one is
        // ignored.
        if (continuation) continuation(status_);
    }

private:
    DependencyStatus status_;
};

}  // namespace

SameThreadAnalytics::SameThreadAnalytics(std::string dataDir, std::string fileName)
    : dataDir_(std::move(dataDir)), fileName_(std::move(fileName)) {}

std::shared_ptr<PendingDependencyStatus> SameThreadAnalytics::CheckAndFixDependenciesAsync() {
    const DependencyStatus status = CheckAnalyticsFile(dataDir_, fileName_);
    available_ = status == DependencyStatus::Available;
    return std::make_shared<KnownStatus>(status);
}

void SameThreadAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Both flags start false, so events are dropped until a check has succeeded and collection is
    // enabled.
    if (!available_ || !enabled_) return;
    AppendAnalyticsLine((fs::path(dataDir_) / fileName_).string(), AnalyticsEventLine(name, parameters, UtcMillisNow()));
}

}  // namespace zel
