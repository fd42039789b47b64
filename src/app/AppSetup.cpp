// The start-up every front end shares: the services assembled from a front end's
// backends and the game built on them (see AppSetup.h).
#include "app/AppSetup.h"

#include <cstdio>
#include <ctime>
#include <exception>

#include "engine/Language.h"
#include "engine/scene.h"
#include "game/common/Notice.h"
#include "game/record/GameStats.h"
#include "game/shape/ShapeCatalogue.h"

namespace zel {

LocalDateTime LocalNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0, so 125 and 2 become 2025 and 3.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

LocalDateTime UtcNow() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int RunReportingFailures(const std::function<int()>& run) {
    try {
        return run();
    } catch (const SetupError& e) {
        // SetupError does not derive from std::exception, so it needs this handler of its own.
        std::fprintf(stderr, "zellora: %s\n", e.message.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zellora: %s\n", e.what());
    }
    return 2;
}

AppSetup::~AppSetup() { Close(); }

void AppSetup::Close() {
    // What is still written says its failures in the log only.
    if (backends.writer) backends.writer->onFailed = nullptr;
    if (backends.prefs) backends.prefs->onSaveFailed = nullptr;
    backends.analytics.reset();  // waits for its check before the queue goes
    backends.notifications.reset();
    backends.daily.reset();  // a folder may keep its files in the store
    backends.replays.reset();
    backends.prefs.reset();
    backends.writer.reset();  // what is still waiting is written first
}

void AppSetup::Use(const std::string& assets, AppBackends given) {
    assetDir = assets;
    backends = std::move(given);
    if (backends.prefs) SetStoreMerges(*backends.prefs);
    art = std::make_unique<GameArt>(assetDir);
}

Services AppSetup::MakeServices(AudioDevice& audio, UrlOpener& url, TextInputDevice& text, LocalDateTime clock) {
    Services s;
    s.audio = &audio;
    s.prefs = backends.prefs.get();
    s.log = &log;
    s.random = &random;
    s.url = &url;
    s.textInput = &text;
    s.replays = backends.replays.get();
    s.daily = backends.daily.get();
    // The daily challenge's days are the leaderboard service's: the UTC calendar, always
    // the real clock's (a --clock moves only the local date the period tables ask for).
    s.utcNow = UtcNow;
    s.notifications = backends.notifications.get();
    s.analytics = backends.analytics.get();
    s.startClock = clock;
    s.appIdentifier = deployment.appIdentifier;
    s.systemLanguages = backends.systemLanguages;
    s.catalogue = backends.catalogue;
    s.http = backends.http.get();
    s.cipher = backends.cipher.get();
    s.unicode = backends.unicode.get();
    return s;
}

GameSceneRefs AppSetup::Build(Scene& scene) {
    // A save that fails is told over the game without stopping it; the next one retries.
    if (backends.prefs) {
        if (backends.saveNoticeGivesReason)
            backends.prefs->onSaveFailed = [&scene](const std::string& why) {
                Notice::Post(scene, "Could not save: " + why,
                             FillIn(scene.language().Tr(N_("Could not save: %s")), why));
            };
        else
            backends.prefs->onSaveFailed = [&scene](const std::string&) {
                Notice::Post(scene, N_("Could not save your progress"));
            };
    }
    // A write that fails (a full disk, a folder made read-only) is tried again every
    // second with every later one waiting behind it; the notice stays up meanwhile.
    if (backends.writer)
        backends.writer->onFailed = [&scene](const std::string&, const std::string&) {
            Notice::Post(scene, N_("Could not save your progress"));
        };
    try {
        return BuildGameScene(scene, *art, deployment);
    } catch (const ShapeCatalogueError& e) {
        throw SetupError{e.what()};
    }
}

}  // namespace zel
