// The score keeper: shows the running score through its counting label, raises the best
// score live, and places the pop-up copies under the interface root.
#include "game/score/ScoreManager.h"

#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/score/CountUpScore.h"

namespace zel {

namespace {
constexpr const char* kHighScoreKey = "HighScore";
}

void ScoreManager::Awake() {
    if (!Ins) Ins = this;
}

void ScoreManager::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void ScoreManager::Start() {
    ownRect_ = &gameObject();
    PreferenceStore& prefs = *scene().services().prefs;
    if (prefs.HasKey(kHighScoreKey) && !prefs.HoldsInt(kHighScoreKey))
        prefs.ReportDamaged(kHighScoreKey, "is not a whole number; the best score starts from 0");
    const int best = prefs.GetInt(kHighScoreKey, 0);
    if (highScore) highScore->text = std::to_string(best);
    bestScore = best;
    if (numberCombo) numberComboTextPro = numberCombo->GetComponentInChildren<RichText>();
    if (scoreAdd) scoreTextPro = scoreAdd->GetComponentInChildren<RichText>();
    score = 0;
    ShowScore(0);
}

void ScoreManager::AddScore(int value) {
    score += value;
    ShowScore(score);
}

void ScoreManager::ShowScore(int score_) {
    if (auto* label = gameObject().GetComponent<CountUpScore>()) {
        label->UpdateText(score_);
        label->SetPreviousValue(score_);
    }
    PreferenceStore& prefs = *scene().services().prefs;
    // Raised live at every point above the best; an equal score rewrites nothing.
    if (prefs.GetInt(kHighScoreKey, 0) < score_) {
        prefs.SetInt(kHighScoreKey, score_);
        bestScore = score_;
        if (highScore) highScore->text = std::to_string(score_);
        // The first new best of a game goes to disk at once; while it keeps rising it is
        // written every few seconds, and the game's end writes the last one.
        if (bestSavedThisGame_) {
            prefs.SaveSoon();
        } else {
            bestSavedThisGame_ = true;
            prefs.Save();
        }
    }
    if (score_ == 0) bestSavedThisGame_ = false;  // a new game
}

void ScoreManager::GameEnded() { scene().services().prefs->Save(); }

GameObject* ScoreManager::Spawn(GameObject* templ, Vec3 pos) {
    if (!templ) return nullptr;
    GameObject* root = scene().FindWithTag("Canvas");
    GameObject* copy = scene().Instantiate(*templ, root, false);
    copy->SetAnchoredPosition({pos.x, pos.y});
    copy->transform.localPosition = pos;
    return copy;
}

void ScoreManager::ShowScoreTextPro(int score_, Vec3 Pos) {
    // The copy carries the text written into the template just before.
    if (scoreTextPro) scoreTextPro->text = "+" + std::to_string(score_);
    Spawn(scoreAdd, Pos);
}

void ScoreManager::ShowComboTextPro(const std::string& value) {
    Vec2 p{};
    if (UiCamera && ownRect_ && ownRect_->parent())
        p = ScreenPointToLocalPointInRectangle(*ownRect_->parent(), scene().input().pointerPosition, *UiCamera);
    // Narrow screens keep the two pop-ups at fixed places across.
    const bool narrow = scene().screenWidth() < 450;
    if (numberComboTextPro) numberComboTextPro->text = value;
    Spawn(numberCombo, {narrow ? 170.f : p.x + 170, p.y + 100, 0});
    Spawn(combo, {narrow ? -50.f : p.x - 50, p.y + 100, 0});
}

void ScoreManager::ShowCheerFul(GameObject* cheerful, Vec3 Pos) { Spawn(cheerful, Pos); }

}  // namespace zel
