// The game-over panel: this game's score beside the best, the new-best badge, replay and
// home.
#include "scene/screens/ScreenBuilder.h"

#include "game/home/GameOver.h"

namespace zel {

// Fills the game-over panel that BuildBase made and left inactive. The returned component goes to
// BuildRankingScreen, so this builder has to run before that one.
GameOver* BuildGameOverScreen(ScreenBuilder& b) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;

    auto* gameOver = refs.gameOverPanel->AddComponent<GameOver>();
    GameObject* panel = b.Panel(refs.gameOverPanel, {860, 960});
    AddLabel(scene, panel, "Title", {0, 370}, {760, 120}, N_("Game Over"), 84, false, kWhite);
    // This game's score on the left, the best under the crown on the right.
    AddLabel(scene, panel, "ScoreTitle", {-200, 200}, {360, 80}, N_("Score"), 52, false, kWhite);
    // The cast holds only because the rich argument is true, which makes AddLabel create a
    // RichText; with false it would be a plain Text. The all-digit "0" also marks the label as a
    // number, not a phrase to translate.
    gameOver->gameScore = static_cast<RichText*>(
        AddLabel(scene, panel, "GameScore", {-200, 80}, {360, 130}, "0", 90, true, kWhite));
    gameOver->gameScore->shrinkToFit = true;
    AddImage(MakeRect(scene, "Crown", panel, {140, 200}, {70, 60}), art.Get("crown"));
    AddLabel(scene, panel, "BestTitle", {240, 200}, {180, 80}, N_("Best"), 52, false, kGold);
    gameOver->bestScore = static_cast<RichText*>(
        AddLabel(scene, panel, "BestScore", {200, 80}, {360, 130}, "0", 90, true, kGold));
    gameOver->bestScore->shrinkToFit = true;
    GameObject* newBest = MakeRect(scene, "NewBest", panel, {0, -70}, {520, 110});
    AddImage(newBest, art.Get("buttonOrange"));
    AddLabel(scene, newBest, "Text", {0, 0}, {500, 110}, N_("New best!"), 64, false, kWhite);
    // The badge starts hidden, and its text, being a child, is hidden with it.
    newBest->SetActive(false);
    gameOver->newBest = newBest;
    // The two buttons sit side by side: 360 wide and centred at -195 and 195, they leave a gap of
    // 30. Each handler copies the component pointer, so the component must live as long as the
    // buttons.
    b.MakeButton(panel, "ReplayButton", {-195, -300}, {360, 150}, "buttonGreen", "iconReplay", N_("Replay"), 54,
                 "GameOver.Replay", [gameOver] { gameOver->Replay(); });
    b.MakeButton(panel, "HomeButton", {195, -300}, {360, 150}, "button", "iconHome", N_("Home"), 54,
                 "GameOver.HomeBtn", [gameOver] { gameOver->HomeBtn(); });
    return gameOver;
}

}  // namespace zel
