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

// The desktop's store names the file in its long reason, so its notice stays one short
// line; the page's reason is the browser's short one, which the player can act on.
TEST(AppSetup, AFailedSaveIsToldOverTheGameInTheFrontEndsWords) {
    const struct {
        bool givesReason;
        const char* notice;
    } cases[] = {
        {false, "Could not save your progress"},
        {true, "Could not save: No space left on device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notice);
        AppSetup setup(7);
        AppBackends backends;
        auto store = std::make_unique<FillingStore>();
        FillingStore& prefs = *store;
        backends.prefs = std::move(store);
        backends.saveNoticeGivesReason = c.givesReason;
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
        EXPECT_EQ(refs.notice->text(), c.notice);
    }
}

}  // namespace
