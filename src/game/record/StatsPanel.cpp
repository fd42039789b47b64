// Statistics panel: fills its labels and chart from the keeper's figures when opened.
#include "game/record/StatsPanel.h"

#include <algorithm>
#include <string>

#include "engine/scene.h"
#include "game/record/GameKeeper.h"
#include "game/score/ScoreManager.h"

namespace zel {

namespace {

// The texts set here are already in the player's language.
void Set(Text* label, const std::string& text) {
    if (!label) return;
    label->text = text;
    label->translate = false;
}

}  // namespace

void StatsPanel::ShowStats() {
    Refresh();
    if (confirm) confirm->SetActive(false);
    if (resetBtn) resetBtn->SetActive(true);
    if (panel) panel->SetActive(true);
}

void StatsPanel::Update() {
    if (panel && panel->activeSelf() && shownIn_ != scene().language().version()) Refresh();
}

void StatsPanel::CloseStats() {
    if (panel) panel->SetActive(false);
}

void StatsPanel::ResetStats() {
    if (resetBtn) resetBtn->SetActive(false);
    if (confirm) confirm->SetActive(true);
}

void StatsPanel::ConfirmReset() {
    if (keeper) keeper->ResetStats();
    // Used here just to swap the question back for the button. Refresh comes after the keeper's
    // reset so that it reads the new figures.
    CancelReset();
    Refresh();
}

void StatsPanel::CancelReset() {
    if (confirm) confirm->SetActive(false);
    if (resetBtn) resetBtn->SetActive(true);
}

void StatsPanel::Refresh() {
    if (!keeper) return;
    const GameStats& s = keeper->stats();
    // The figures are numbers; their labels group the digits the player's language's way.
    Set(gamesPlayed, std::to_string(s.gamesPlayed));
    // One best score on the device: the home screen's. It can be above the counted games'
    // best, since the tutorial's points count towards it (and carry into the next game) but
    // the tutorial is not a counted game, and a statistics reset leaves it.
    const ScoreManager* sm = ScoreManager::Ins(scene());
    Set(best, std::to_string(std::max<long long>(s.best, sm ? sm->bestScore : 0)));
    Set(average, std::to_string(s.Average()));
    Set(longestStreak, std::to_string(s.longestStreak));
    Set(linesCleared, std::to_string(s.linesCleared));
    const Language& language = scene().language();
    Set(reached1000, FillIn(language.Tr(N_("%d%%")), std::to_string(s.PercentReached1000())));
    const unsigned long n = s.last.size();
    Set(chartNote, n == 0 ? language.Tr(N_("No games yet"))
                          : FillIn(language.TrPlural("Last %d game, the newest on the right", "Last %d games, the newest on the right", n),
                                   std::to_string(n)));
    shownIn_ = language.version();
    long long top = 1;
    for (long long v : s.last) top = std::max(top, v);
    // The chart's scale: the top of its frame is the highest score shown, its base 0.
    Set(chartTop, s.last.empty() ? "" : std::to_string(top));
    if (chartTop) chartTop->number = true;
    Set(chartBase, s.last.empty() ? "" : "0");
    // The newest score stands at the right end; bars left of the kept scores stay hidden.
    const std::size_t offset = bars.size() > s.last.size() ? bars.size() - s.last.size() : 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        GameObject* bar = bars[i];
        if (i < offset) {
            bar->SetActive(false);
            continue;
        }
        const long long v = s.last[i - offset];
        const float h = std::max(6.f, chartHeight * static_cast<float>(v) / static_cast<float>(top));
        Transform& t = bar->transform;
        t.sizeDelta.y = h;
        // Bars stand on the chart's base line.
        bar->SetAnchoredPosition({t.localPosition.x, -chartHeight / 2 + h / 2});
        t.localPosition.y = -chartHeight / 2 + h / 2;
        if (auto* img = bar->GetComponent<Image>())
            img->sprite = v >= GameStats::kMilestone && barMilestonePicture ? barMilestonePicture : barPicture;
        bar->SetActive(true);
    }
}

}  // namespace zel
