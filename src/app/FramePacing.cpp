// Frame pacing shared by the window and the page (see FramePacing.h).
#include "app/FramePacing.h"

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

bool SameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.sprite == b.sprite && a.color == b.color && a.center == b.center &&
           a.size == b.size && a.rotation == b.rotation && a.fontPixels == b.fontPixels && a.align == b.align &&
           a.bold == b.bold && a.text == b.text;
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

bool SameDrawList(const DrawList& a, const DrawList& b) {
    if (!(a.clear == b.clear) || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i)
        if (!SameItem(a.items[i], b.items[i])) return false;
    return true;
}

}  // namespace zel
