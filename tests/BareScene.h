// A scene with nothing in it but a log and a random generator (and, if given, a store): for
// tests of one engine part or one component without the whole game around it.
#pragma once

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/services.h"

namespace zel::testing {

struct BareScene {
    Log log;
    Random random;
    Scene scene;

    explicit BareScene(PreferenceStore* prefs = nullptr) : scene(ServicesOf(log, random, prefs)) {}

private:
    static Services ServicesOf(Log& log, Random& random, PreferenceStore* prefs) {
        Services services;
        services.log = &log;
        services.random = &random;
        services.prefs = prefs;
        return services;
    }
};

}  // namespace zel::testing
