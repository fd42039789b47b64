// Landscape places of the objects the portrait layout puts in a column (see Landscape.h).
#include "scene/Landscape.h"

#include <string>

#include "game/common/Notice.h"
#include "game/common/OrientationLayout.h"
#include "game/grid/Grid.h"
#include "game/home/DailyChallenge.h"
#include "game/instruction/Hand.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"
#include "scene/MainArea.h"
#include "scene/TutorialArea.h"

namespace zel {

namespace {

// Where the board moves (its centre), and the tray's column right of it.
constexpr Vec2 kBoard{-330, -20};
constexpr float kTrayX = 620;
constexpr float kTraySlotY[3] = {400, 50, -300};
constexpr float kTopBarY = 530;  // the score's row above the board
constexpr float kBannerRoom = 150;  // the banner strip along the bottom edge
// The daily game's label: between the board's right edge (90) and the tray's widest
// piece (445), under the best score's row.
constexpr Vec2 kDailyBadge{270, 430};
constexpr float kDailyBadgeWidth = 330;

GameObject* Child(GameObject* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (auto& c : parent->children())
        if (c->name == name) return c.get();
    return nullptr;
}

Vec3 V(Vec2 p) { return {p.x, p.y, 0}; }

}  // namespace

void BuildLandscapeLayout(GameSceneRefs& refs) {
    Scene& scene = *refs.scene;
    auto* layout = scene.CreateObject("OrientationLayout", refs.managers)->AddComponent<OrientationLayout>();
    layout->camera = refs.uiCamera;
    layout->portraitFrame = {refs.uiCamera->designWidth, refs.uiCamera->designHeight};
    layout->landscapeFrame = {kLandscapeWidth * kCanvasScale, kLandscapeHeight * kCanvasScale};
    auto add = [&](GameObject* o, Vec2 at, float scale = 1) {
        if (o) layout->Add(o, V(at), scale);
    };
    // A tray piece's place is its home, which the tray and the drop go back to.
    auto addPiece = [&](auto* piece, Vec2 at) {
        if (piece) layout->Add(&piece->gameObject(), V(at), 1, [piece](Vec3 p, bool) { piece->SetHome(p); });
    };

    // The main game: the score's row moves with the board, over it.
    if (refs.grid) add(&refs.grid->gameObject(), kBoard);
    if (refs.shapeStorage) {
        add(&refs.shapeStorage->gameObject(), {kTrayX, kTraySlotY[1]});
        for (int k = 0; k < 3 && k < static_cast<int>(refs.shapeStorage->shapeList.size()); ++k)
            addPiece(refs.shapeStorage->shapeList[static_cast<std::size_t>(k)], {kTrayX, kTraySlotY[k]});
    }
    add(refs.topBar, {kBoard.x, kTopBarY - main_area::kTopBarY});
    // The score's row sits close over the board here: the daily game's label goes right of
    // the board's top, clear of the best score and of the tray's column (a child of the
    // row, placed in the row's terms, narrower than over the portrait board).
    if (refs.daily && refs.daily->badge) {
        GameObject* badge = refs.daily->badge;
        const Vec2 portraitSize = badge->transform.sizeDelta;
        const Vec3 at = V(kDailyBadge - Vec2{kBoard.x, kTopBarY - main_area::kTopBarY});
        layout->Add(badge, at, 1, [badge, portraitSize](Vec3 p, bool wide) {
            badge->transform.localPosition = p;
            badge->transform.sizeDelta = wide ? Vec2{kDailyBadgeWidth, portraitSize.y} : portraitSize;
        });
    }

    // The tutorial: its board and frame move like the main board, its piece to the tray's
    // column, the line above the board to the column's top, and the hand's path with them.
    GameObject* tutorial = refs.instructionGame;
    const Vec2 tutorialMoves{kBoard.x, kBoard.y - 150};
    add(Child(tutorial, "BoardFrame"), kBoard);
    add(Child(tutorial, "GridInstruc"), tutorialMoves);
    const Vec2 tutorialSlot{kTrayX - 60, kTraySlotY[1] - 80};
    if (refs.shapeStorageInstr && !refs.shapeStorageInstr->shapeList.empty())
        addPiece(refs.shapeStorageInstr->shapeList.front(), tutorialSlot);
    add(Child(tutorial, "Hint"), {kTrayX - 60, kTraySlotY[0] - 40}, 0.8f);
    if (GameObject* handObj = Child(tutorial, "Hand"))
        if (auto* hand = handObj->GetComponent<Hand>()) {
            const Vec2 from = hand->from, to = hand->to;
            const Vec2 fromLandscape = tutorialSlot + (from - kTutorialTraySlot), toLandscape = to + tutorialMoves;
            layout->Add(handObj, V(toLandscape), 1, [hand, handObj, from, to, fromLandscape, toLandscape](Vec3, bool wide) {
                hand->from = wide ? fromLandscape : from;
                hand->to = wide ? toLandscape : to;
                handObj->transform.localPosition = {hand->to.x, hand->to.y, handObj->transform.localPosition.z};
            });
        }

    // The home screen in two columns: the logo and title on the left, the controls on the
    // right, drawn a little smaller and far enough right that a panel opened over home
    // covers none of them in part.
    GameObject* home = refs.home;
    const struct {
        const char* name;
        Vec2 at;
        float scale;
    } homePlaces[] = {{"Logo", {-560, 190}, 1},           {"Title", {-560, -80}, 1},
                      {"BestScore", {-560, -200}, 1},     {"PlayButton", {690, 370}, 0.9f},
                      {"RankButton", {530, 195}, 0.9f},   {"RateButton", {850, 195}, 0.9f},
                      {"MusicHomeOn", {530, 40}, 0.9f},   {"MusicHomeOff", {530, 40}, 0.9f},
                      {"SoundHomeOn", {850, 40}, 0.9f},   {"SoundHomeOff", {850, 40}, 0.9f},
                      {"ContinueButton", {690, -130}, 0.9f}, {"StatsButton", {530, -280}, 0.9f},
                      {"DailyButton", {850, -280}, 0.9f},   {"DailyInfo", {850, -355}, 0.9f},
                      {"SettingsButton", {900, 540}, 0.9f}};
    for (const auto& p : homePlaces) add(Child(home, p.name), p.at, p.scale);
    // The loose blocks along the edges and between the columns, clear of both.
    const Vec2 blocks[] = {{-920, 520}, {-640, 540}, {-920, 380}, {-150, 540}, {-900, -330}, {-330, 540},
                           {-120, -330}, {-640, -380}, {-880, -520}, {150, -480}, {-400, -500}};
    std::size_t b = 0;
    if (home)
        for (auto& c : home->children())
            if (c->name == "Block" && b < std::size(blocks)) add(c.get(), blocks[b++]);

    // Panels stay centred in the room above the banner strip; the tall ones are drawn
    // smaller to fit the lower frame.
    const Vec2 panels{0, kBannerRoom / 2};
    add(refs.pause, panels, 0.92f);
    add(refs.settings, panels, 0.815f);  // taller than the pause panel, as wide and high once drawn
    add(refs.gameOverPanel, panels);
    add(refs.noSpace, panels);
    add(refs.newGameAsk, panels);
    add(refs.ranking, panels, 0.74f);
    add(refs.stats, panels, 0.74f);
    if (refs.adsCanvas)
        for (auto& c : refs.adsCanvas->children())
            if (c->name == "InterstitialCard" || c->name == "RewardedCard") add(c.get(), panels, 0.9f);
    if (refs.notice) add(&refs.notice->gameObject(), {0, -430});
}

}  // namespace zel
