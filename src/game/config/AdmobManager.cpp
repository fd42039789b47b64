// The advertising manager: counts game ends and tries a full-screen ad on every second one.
#include "game/config/AdmobManager.h"

#include "engine/scene.h"

namespace zel {

void AdmobManager::Awake() {
    // A newer ad manager replaces an older one.
    if (instance && instance != this) scene().Destroy(&instance->gameObject());
    instance = this;
}

void AdmobManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdmobManager::CheckShowInterAd() {
    ++countShowAd;
    if (countShowAd % 2 == 0) ++interstitialsShown;
}

}  // namespace zel
