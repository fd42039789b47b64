// The score keeper: shows the running score through its counting label, raises the best
// score live, and places the pop-up copies under the interface root.
#include "game/score/ScoreManager.h"

#include <algorithm>

#include "engine/prefs.h"
#include "engine/scene.h"
#include "game/common/GameContext.h"
#include "engine/draw.h"
#include "game/score/CheerFulText.h"
#include "game/score/ComboText.h"
#include "game/score/CountUpScore.h"
#include "game/score/NumberCombo.h"
#include "game/score/ScoreCompleted.h"

namespace zel {

ScoreManager*& ScoreManager::Ins(Scene& scene) { return GameContext::Of(scene).Ins<ScoreManager>(); }

namespace {
constexpr const char* kHighScoreKey = "HighScore";
}

void ScoreManager::Awake() {
    if (!Ins(scene())) Ins(scene()) = this;
}

void ScoreManager::OnDestroy() {
    if (Ins(scene()) == this) Ins(scene()) = nullptr;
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
    if (score_ == 0) bestBeforeGame_ = bestScore;
    if (auto* label = gameObject().GetComponent<CountUpScore>()) {
        label->UpdateText(score_);
        label->SetPreviousValue(score_);
    }
    PreferenceStore& prefs = *scene().services().prefs;
    // Another copy of the game on the same data folder may have set a higher best since
    // (the store merges it in): the best shown is never below the stored one.
    if (const int stored = prefs.GetInt(kHighScoreKey, 0); stored > bestScore && stored >= score_) {
        bestScore = stored;
        if (highScore) highScore->text = std::to_string(stored);
    }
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

Vec2 ScoreManager::PeakHalfSize(const GameObject& templ) {
    float peak = 1;
    if (templ.GetComponent<ComboText>()) peak = ComboText::kPeakScale;
    if (templ.GetComponent<NumberCombo>()) peak = NumberCombo::kPeakScale;
    if (templ.GetComponent<ScoreCompleted>()) peak = ScoreCompleted::kPeakScale;
    if (templ.GetComponent<CheerFulText>()) peak = CheerFulText::kPeakScale;
    const Text* label = templ.GetComponentInChildren<RichText>();
    if (!label) return {};
    // As wide as the word the player reads, in their language.
    const std::string shown = label->translate ? templ.scene().language().Tr(label->text) : label->text;
    return {EstimatedTextEms(shown, label->bold) * label->fontSize * peak / 2, label->fontSize * 0.6f * peak};
}

// The pop-ups' own layer, under the panels; the canvas itself in a scene without one.
GameObject* ScoreManager::PopUpLayer() const {
    GameObject* layer = scene().FindWithTag("PopUps");
    return layer ? layer : scene().FindWithTag("Canvas");
}

Vec2 ScoreManager::OntoScreen(Vec2 at, Vec2 half) const {
    const GameObject* root = PopUpLayer();
    if (!root || !UiCamera) return {};
    const float w = static_cast<float>(scene().screenWidth()), h = static_cast<float>(scene().screenHeight());
    const Vec2 a = ScreenPointToLocalPointInRectangle(*root, {0, 0}, *UiCamera);
    const Vec2 b = ScreenPointToLocalPointInRectangle(*root, {w, h}, *UiCamera);
    // Room for the pop-ups' own drift and a camera shake.
    const float margin = 50;
    auto shift = [margin](float lo, float hi, float c, float r) {
        if (hi - lo < 2 * (r + margin)) return (lo + hi) / 2 - c;  // wider than the screen: centred
        if (c - r - margin < lo) return lo + r + margin - c;
        if (c + r + margin > hi) return hi - r - margin - c;
        return 0.f;
    };
    return {shift(std::min(a.x, b.x), std::max(a.x, b.x), at.x, half.x),
            shift(std::min(a.y, b.y), std::max(a.y, b.y), at.y, half.y)};
}

GameObject* ScoreManager::Spawn(GameObject* templ, Vec3 pos) {
    if (!templ) return nullptr;
    const Vec2 move = OntoScreen({pos.x, pos.y}, PeakHalfSize(*templ));
    pos.x += move.x, pos.y += move.y;
    GameObject* root = PopUpLayer();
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
    // The number stands right of the word, clear of it even at both their largest, and
    // the pair moves together to stay on screen.
    Vec2 word{narrow ? -50.f : p.x - 50, p.y + 100};
    const Vec2 wordHalf = combo ? PeakHalfSize(*combo) : Vec2{};
    const Vec2 numberHalf = numberCombo ? PeakHalfSize(*numberCombo) : Vec2{};
    const float apart = std::max(220.f, wordHalf.x + numberHalf.x + 20);
    const Vec2 pairCentre{word.x + (apart + numberHalf.x - wordHalf.x) / 2, word.y};
    const Vec2 pairHalf{(wordHalf.x + apart + numberHalf.x) / 2, std::max(wordHalf.y, numberHalf.y)};
    const Vec2 move = OntoScreen(pairCentre, pairHalf);
    word = {word.x + move.x, word.y + move.y};
    Spawn(numberCombo, {word.x + apart, word.y, 0});
    Spawn(combo, {word.x, word.y, 0});
}

void ScoreManager::ShowCheerFul(GameObject* cheerful, Vec3 Pos) { Spawn(cheerful, Pos); }

}  // namespace zel
