// The advertising manager: counts game ends and tries a full-screen ad on every second one.
#pragma once

#include "engine/object.h"

namespace zel {

class AdmobManager : public Behaviour<AdmobManager> {
public:
    static inline AdmobManager* instance = nullptr;

    int countShowAd = 0;

    void Awake() override;
    void OnDestroy() override;
    void CheckShowInterAd();
    // How many full-screen ads were asked for; the SDK behind it comes later.
    int interstitialsShown = 0;
};

}  // namespace zel
