// The statistics panel over the home screen: the figures of the games played, a chart of
// the last scores, and a reset that asks first.
#include "scene/screens/ScreenBuilder.h"

#include <string>

#include "game/record/GameKeeper.h"
#include "game/record/StatsPanel.h"

namespace zel {

// Builds the hidden statistics panel: a column of figures, a bar chart and a reset with its
// confirmation. Nothing is computed here; the texts, bars, pictures and chart height are stored in
// StatsPanel, which the buttons also call. Figures start as "0" and bars start hidden, so the
// panel holds placeholders until those fields are written.
void BuildStatisticsScreen(ScreenBuilder& b, const ScreenManagers& m) {
    Scene& scene = b.scene;
    const GameArt& art = b.art;
    GameSceneRefs& refs = b.refs;
    StatsPanel* statsPanel = m.statsPanel;

    GameObject* area = MakeRect(scene, "Statistics", refs.canvas, {0, 0}, {kDesignWidth, kDesignHeight});
    refs.stats = area;
    statsPanel->panel = area;
    GameObject* panel = b.Panel(area, {920, 1500});
    AddLabel(scene, panel, "Title", {0, 600}, {700, 110}, N_("Statistics"), 76, false, kGold);
    b.MakeButton(panel, "CloseButton", {390, 620}, {110, 110}, "button", "iconClose", "", 48, "StatsPanel.CloseStats",
                 [statsPanel] { statsPanel->CloseStats(); });
    // Each entry ties a row to the StatsPanel field that receives its value text, so a caption
    // cannot drift from its figure.
    const struct {
        const char* name;
        const char* caption;
        Text* StatsPanel::*field;
    } rows[] = {{"GamesPlayed", N_("Games played"), &StatsPanel::gamesPlayed},
                {"Best", N_("Best score"), &StatsPanel::best},
                {"Average", N_("Average score"), &StatsPanel::average},
                {"LongestStreak", N_("Longest combo streak"), &StatsPanel::longestStreak},
                {"LinesCleared", N_("Lines cleared"), &StatsPanel::linesCleared},
                {"Reached1000", N_("Games reaching 1,000"), &StatsPanel::reached1000}};
    // Six rows, 100 apart, run from 470 down to -30, and the last one ends at -72. The chart's top
    // edge is at -110, so a seventh row at -130 would run into it.
    float y = 470;
    for (const auto& r : rows) {
        GameObject* row = MakeRect(scene, r.name, panel, {0, y}, {800, 84});
        AddImage(row, art.Get("row"));
        Text* caption = AddLabel(scene, row, "Caption", {-120, 0}, {520, 84}, r.caption, 46, false, kWhite);
        caption->align = TextAlign::Left;
        Text* value = AddLabel(scene, row, "Value", {250, 0}, {260, 84}, "0", 50, false, kGold);
        value->align = TextAlign::Right;
        statsPanel->*r.field = value;
        y -= 100;
    }
    constexpr float kChartW = 800, kChartH = 260, kChartY = -240;
    GameObject* chart = MakeRect(scene, "Chart", panel, {0, kChartY}, {kChartW, kChartH});
    AddImage(chart, art.Get("board"));
    // The same 40 is taken off the Bars holder below, so the height given to the panel, 220,
    // matches the room the bars have.
    statsPanel->chartHeight = kChartH - 40;
    statsPanel->barPicture = art.Get("bar");
    statsPanel->barMilestonePicture = art.Get("barMilestone");
    GameObject* bars = MakeRect(scene, "Bars", chart, {0, 0}, {kChartW - 40, kChartH - 40});
    const int n = GameStats::kLastKept;
    // One slot per kept game across the 760 inside the chart. With 20 slots, each would be 38
    // wide, a bar 26.6, and the centres would run from -361 to 361.
    const float slot = (kChartW - 40) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        GameObject* bar = MakeRect(scene, "Bar" + std::to_string(i + 1), bars,
                                   {-(kChartW - 40) / 2 + slot * (static_cast<float>(i) + 0.5f), 0}, {slot * 0.7f, 10});
        AddImage(bar, art.Get("bar"));
        bar->SetActive(false);
        // Pushed from left to right, so an index in bars is also a position in the chart. The list
        // is appended to, not cleared, so building twice would double it.
        statsPanel->bars.push_back(bar);
    }
    // Centred at -410, the note fits between the chart's bottom edge at -370 and the reset
    // button's top at -505.
    statsPanel->chartNote = AddLabel(scene, panel, "ChartNote", {0, kChartY - kChartH / 2 - 40}, {780, 60},
                                     N_("No games yet"), 40, false, kWhite);
    statsPanel->chartNote->shrinkToFit = true;
    // The scale in the chart's top and bottom left corners, clear of the bars' tops.
    const Color muted = Color::Rgb(190, 198, 230);
    // The box is 200 wide around -290, so left-aligned text begins at -390, 10 inside the chart's
    // edge.
    statsPanel->chartTop = AddLabel(scene, chart, "ChartTop", {-kChartW / 2 + 110, kChartH / 2 - 4}, {200, 36}, "", 30,
                                    false, muted);
    statsPanel->chartTop->align = TextAlign::Left;
    statsPanel->chartBase = AddLabel(scene, chart, "ChartBase", {-kChartW / 2 + 110, -kChartH / 2 + 4}, {200, 36}, "",
                                     30, false, muted);
    statsPanel->chartBase->align = TextAlign::Left;
    Button* reset = b.MakeButton(panel, "ResetButton", {0, -570}, {420, 130}, "buttonGrey", "iconReplay", N_("Reset"), 56,
                                 "StatsPanel.ResetStats", [statsPanel] { statsPanel->ResetStats(); });
    statsPanel->resetBtn = &reset->gameObject();
    // Shares its centre with the reset button, so the two would overlap if shown together. The
    // panel gets hold of both objects, and the confirmation starts hidden.
    GameObject* confirm = MakeRect(scene, "Confirm", panel, {0, -570}, {860, 150});
    AddLabel(scene, confirm, "Question", {-170, 0}, {500, 100}, N_("Reset all statistics?"), 46, false, kWhite);
    b.MakeButton(confirm, "YesButton", {190, 0}, {180, 120}, "buttonOrange", nullptr, N_("Yes"), 52,
                 "StatsPanel.ConfirmReset", [statsPanel] { statsPanel->ConfirmReset(); });
    b.MakeButton(confirm, "NoButton", {350, 0}, {130, 120}, "button", nullptr, N_("No"), 52, "StatsPanel.CancelReset",
                 [statsPanel] { statsPanel->CancelReset(); });
    confirm->SetActive(false);
    statsPanel->confirm = confirm;
    area->SetActive(false);
}

}  // namespace zel
