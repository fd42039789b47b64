// Statistics panel: fills its labels and chart from the keeper's figures when opened.
#include "game/record/StatsPanel.h"

#include <algorithm>
#include <string>

#include "game/record/GameKeeper.h"

namespace zel {

namespace {

// Figures are written as the score label and the tables write them: plain digits.
std::string Figure(long long v) { return std::to_string(v); }

// "Last 1 game", "Last 12 games".
std::string LastGames(std::size_t n) { return "Last " + std::to_string(n) + (n == 1 ? " game" : " games"); }

void Set(Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void StatsPanel::ShowStats() {
    Refresh();
    if (Confirm) Confirm->SetActive(false);
    if (ResetBtn) ResetBtn->SetActive(true);
    if (Panel) Panel->SetActive(true);
}

void StatsPanel::CloseStats() {
    if (Panel) Panel->SetActive(false);
}

void StatsPanel::ResetStats() {
    if (ResetBtn) ResetBtn->SetActive(false);
    if (Confirm) Confirm->SetActive(true);
}

void StatsPanel::ConfirmReset() {
    if (keeper) keeper->ResetStats();
    CancelReset();
    Refresh();
}

void StatsPanel::CancelReset() {
    if (Confirm) Confirm->SetActive(false);
    if (ResetBtn) ResetBtn->SetActive(true);
}

void StatsPanel::Refresh() {
    if (!keeper) return;
    const GameStats& s = keeper->stats();
    Set(gamesPlayed, Figure(s.gamesPlayed));
    Set(best, Figure(s.best));
    Set(average, Figure(s.Average()));
    Set(longestStreak, Figure(s.longestStreak));
    Set(linesCleared, Figure(s.linesCleared));
    Set(reached1000, std::to_string(s.PercentReached1000()) + "%");
    Set(chartNote, s.last.empty() ? "No games yet" : LastGames(s.last.size()) + ", the newest on the right");
    long long top = 1;
    for (long long v : s.last) top = std::max(top, v);
    // The chart's scale: the top of its frame is the highest score shown, its base 0.
    Set(chartTop, s.last.empty() ? "" : Figure(top));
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
