// The score keeper's fields as the rules write them, and the scoring rule of a placement:
// one point per square placed, then the clearing points with the combo streak. The feedback
// a clear deserves (combo clip, heart, shake, pop-up text) is answered, not played.
#pragma once

#include <string>

namespace zel {

struct ScoreFields {
    int score = 0;
    int totalCombo = 0;      // the streak: clearing placements in a row
    int normal = 0;          // placements since the last clear
    int scoreCombo = 0;      // the clearing points of the last clear
    int completedLines = 0;  // lines the last placement cleared
};

// What the third placement in a row without a clear does: the main game ends the streak;
// the tutorial only starts the count again, so its streak carries into the main game.
enum class PlainRun { EndsStreak, RestartsCount };

// What a placement's line check did, for the feedback to show.
struct ClearAward {
    int lines = 0;
    int points = 0;          // clearing points added to the score, streak multiplier included
    int comboClip = -1;      // index of the combo clip to play (0 to 14), -1 for none
    bool heartShown = false;   // the streak reached three
    bool heartHidden = false;  // the streak ended after three plain placements
    bool shake = false;        // a streak of three or more shakes the camera
    bool firstOfStreak = false;  // the score pop-up shows at once; later clears go through the combo pop-up
    std::string comboText;       // the combo pop-up's text when not the first of a streak
};

// A placement of `squares` squares: one point each, and one more placement since the last clear.
void ScorePlacement(ScoreFields& f, int squares);
// The line check's scoring after `lines` full lines were cleared (0 when none).
ClearAward ScoreClear(ScoreFields& f, int lines, PlainRun rule);
// The clearing points of `lines` lines at once, before the streak multiplier.
int LinePoints(int lines);

}  // namespace zel
