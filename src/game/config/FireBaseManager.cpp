// The analytics start-up event: what content group the player came through.
#include "game/config/FireBaseManager.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace zel {

void FireBaseManager::Start() {
    // OnDependencies is reached only through the continuation set up here, so this test is what
    // lets it use sdk without one of its own.
    if (!sdk) return;
    sdk->CheckAndFixDependenciesAsync()->ContinueWith(
        tie_.Wrap<DependencyStatus>(scene().notifications(), [this](DependencyStatus status) { OnDependencies(status); }));
}

void FireBaseManager::OnDependencies(DependencyStatus status) {
    // Runs before the status is tested, so the default instance is requested even when the
    // dependencies turn out to be unavailable.
    [[maybe_unused]] const AnalyticsApp& app = sdk->DefaultInstance();
    Log* log = scene().services().log;
    if (status != DependencyStatus::Available) {
        if (log)
            log->Error(std::string("Could not resolve all analytics dependencies: ") + DependencyStatusName(status));
        // Leaves before collection is switched on, so a failed check records no event.
        return;
    }
    if (log) log->Info("Analytics SDK initialised.");
    sdk->SetAnalyticsCollectionEnabled(true);
    sdk->LogEvent("select_content", {{"group_id", "id_123"}, {"item_name", "name_abc"}});
}

}  // namespace zel
