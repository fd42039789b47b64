// The start-up every front end shares: a save that fails is told over the game, in the
// words of the front end whose store failed.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AppSetup.h"
#include "engine/scene.h"
#include "game/common/Notice.h"
#include "platform/headless/HeadlessDevices.h"

using namespace zel;

namespace {

// A store whose writes fail with a short reason once it is full, as a disk or a
// browser's storage does.
class FillingStore final : public PreferenceStore {
public:
    bool full = false;

protected:
    std::string Write() override { return full ? "No space left on device" : ""; }
};

struct Case {
    bool givesReason;
    const char* notice;
};

class AppSetupSaveNotice : public testing::TestWithParam<Case> {};

TEST_P(AppSetupSaveNotice, AFailedSaveIsToldOverTheGame) {
    AppSetup setup(7);
    AppBackends backends;
    auto store = std::make_unique<FillingStore>();
    FillingStore& prefs = *store;
    backends.prefs = std::move(store);
    backends.saveNoticeGivesReason = GetParam().givesReason;
    setup.Use(ZELLORA_ASSET_DIR, std::move(backends));
    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    RecordingTextInput text;
    Scene scene(setup.MakeServices(audio, url, text, LocalDateTime{2026, 3, 1, 9, 0, 0}));
    const GameSceneRefs refs = setup.Build(scene);
    scene.Frame(1.f / 60);
    ASSERT_TRUE(refs.notice);
    EXPECT_FALSE(refs.notice->shown());

    prefs.full = true;
    prefs.SetInt("HighScore", 12);
    EXPECT_FALSE(prefs.Save());
    scene.Frame(1.f / 60);
    EXPECT_TRUE(refs.notice->shown());
    EXPECT_EQ(refs.notice->text(), GetParam().notice);
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, AppSetupSaveNotice,
                         testing::Values(Case{false, "Could not save your progress"},  // the desktop's
                                         Case{true, "Could not save: No space left on device"}));  // the page's

}  // namespace
