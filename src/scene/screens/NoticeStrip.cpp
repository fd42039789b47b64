// The notice strip: a short message over every screen (game/common/Notice.h).
#include "scene/screens/ScreenBuilder.h"

#include "game/common/Notice.h"

namespace zel {

void BuildNoticeStrip(ScreenBuilder& b) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;

    // The notice strip: the canvas's last child, so it is drawn over every screen; hidden
    // until something is told. Low over the tray, clear of the board and the top bar, and
    // just above the ad banner, whose own canvas is drawn over this one.
    GameObject* strip = MakeRect(scene, "Notice", refs.canvas, {0, -745}, {960, 110});
    strip->tag = Notice::kTag;
    auto* notice = strip->AddComponent<Notice>();
    notice->backdrop = AddImage(strip, art.Get("notice"));
    notice->label = AddLabel(scene, strip, "Text", {0, 0}, {900, 100}, "", 44, false, kWhite);
    strip->SetActive(false);
    refs.notice = notice;
}

}  // namespace zel
