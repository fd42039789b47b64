// The store written when the player leaves or hides the window.
#include "game/common/SaveOnFocusLoss.h"

#include "engine/prefs.h"
#include "engine/scene.h"

namespace zel {

void SaveOnFocusLoss::OnApplicationFocus(bool focused) {
    if (focused) return;
    if (PreferenceStore* prefs = scene().services().prefs) prefs->Save();
}

}  // namespace zel
