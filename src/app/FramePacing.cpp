// Frame pacing shared by the window and the page (see FramePacing.h).
#include "app/FramePacing.h"

#include <algorithm>
#include <cmath>

#include "engine/particles.h"
#include "engine/prefs.h"

namespace zel {

namespace {

bool AnyParticles(const GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (auto* ps = o.GetComponent<ParticleSystem>())
        if (!ps->particles().empty()) return true;
    for (auto& ch : o.children())
        if (AnyParticles(*ch)) return true;
    return false;
}

}  // namespace

bool SceneBusy(const Scene& scene) {
    if (scene.HasRunningTweens() || scene.HasRunningRoutines() || scene.HasPendingNotifications()) return true;
    // A save asked for soon is due by the scene's clock, which runs only while frames do.
    if (scene.services().prefs && scene.services().prefs->saveWanted()) return true;
    for (auto& r : scene.roots())
        if (AnyParticles(*r)) return true;
    return false;
}

double SceneQuietSeconds(const Scene& scene) {
    if (scene.HasRunningTweens() || scene.HasPendingNotifications()) return 0;
    if (scene.services().prefs && scene.services().prefs->saveWanted()) return 0;
    for (auto& r : scene.roots())
        if (AnyParticles(*r)) return 0;
    const double due = scene.NextRoutineDue();
    const double quiet = std::isinf(due) ? due : std::max(0.0, due - scene.time().time);
    // A write still on its way (or failing, tried again every second) is looked at a few
    // times a second, so its notice shows without waiting for the player's next touch.
    if (scene.services().prefs && scene.services().prefs->writing()) return std::min(quiet, kWritingCheckSeconds);
    return quiet;
}

bool SameDrawList(const DrawList& a, const DrawList& b) {
    if (!(a.clear == b.clear) || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!SameDrawItem(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace zel
