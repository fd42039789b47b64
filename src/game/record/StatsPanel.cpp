// Statistics panel: fills its labels and chart from the keeper's figures when opened.
#include "game/record/StatsPanel.h"

#include <algorithm>
#include <string>

#include "game/record/GameKeeper.h"

namespace zel {

namespace {

// 12345 as "12 345", the way the game shows large figures.
std::string Grouped(long long v) {
    // Groups the digits without the sign, so a minus can't shift the spaces; it is put back at the
    // end.
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A space goes in wherever the digits left are a multiple of three: in 12345 that is
        // before index 2, with 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

void Set(Text* label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

// Fills the figures before the panel appears, and puts the reset button back in case the panel was
// closed while the question was open.
void StatsPanel::ShowStats() {
    Refresh();
    if (Confirm) Confirm->SetActive(false);
    if (ResetBtn) ResetBtn->SetActive(true);
    if (Panel) Panel->SetActive(true);
}

void StatsPanel::CloseStats() {
    if (Panel) Panel->SetActive(false);
}

// Only swaps the button for the question; the figures stay until ConfirmReset.
void StatsPanel::ResetStats() {
    if (ResetBtn) ResetBtn->SetActive(false);
    if (Confirm) Confirm->SetActive(true);
}

void StatsPanel::ConfirmReset() {
    if (keeper) keeper->ResetStats();
    // Used here just to swap the question back for the button. Refresh comes after the keeper's
    // reset so that it reads the new figures.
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
    Set(gamesPlayed, Grouped(s.gamesPlayed));
    Set(best, Grouped(s.best));
    Set(average, Grouped(s.Average()));
    Set(longestStreak, Grouped(s.longestStreak));
    Set(linesCleared, Grouped(s.linesCleared));
    Set(reached1000, std::to_string(s.PercentReached1000()) + "%");
    Set(chartNote, s.last.empty() ? "No games yet" : "Last " + std::to_string(s.last.size()) + " games");
    // Starting at 1 keeps the division below valid when there are no scores or all are 0.
    long long top = 1;
    for (long long v : s.last) top = std::max(top, v);
    // The newest score stands at the right end; bars left of the kept scores stay hidden.
    const std::size_t offset = bars.size() > s.last.size() ? bars.size() - s.last.size() : 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Entries are used unchecked, so `bars` must hold no null.
        GameObject* bar = bars[i];
        if (i < offset) {
            bar->SetActive(false);
            continue;
        }
        // With 20 bars and 3 scores the offset is 17, so bars 17 to 19 show scores 0 to 2.
        const long long v = s.last[i - offset];
        // The highest score fills the chart: with a top of 2000 and height 200, a score of 500
        // gives 50. The minimum of 6 keeps a score of 0 visible.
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
