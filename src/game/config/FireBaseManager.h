// The analytics start-up: when its object starts it has the analytics SDK check its
// dependencies, then switches collection on and records the one start-up event.
// The check completes on the SDK's own thread; its continuation is handed to the frame
// thread (engine/handover.h) before it logs or calls the SDK again.
#pragma once

#include "engine/analytics.h"
#include "engine/handover.h"
#include "engine/object.h"

namespace zel {

class FireBaseManager : public Behaviour<FireBaseManager> {
public:
    // The SDK the scene gives the component; none: no analytics.
    AnalyticsSdk* sdk = nullptr;

    void Start() override;

private:
    void OnDependencies(DependencyStatus status);
    HandOverTie tie_;
};

}  // namespace zel
