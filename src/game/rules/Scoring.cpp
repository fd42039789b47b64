// Placement and clearing points and the combo streak.
#include "game/rules/Scoring.h"

#include <algorithm>

namespace zel {

void ScorePlacement(ScoreFields& f, int squares) {
    f.normal += 1;
    f.score += squares;
}

int LinePoints(int lines) {
    // Three to six lines at once earn a multiplier of one less than their count; seven or
    // more (only reachable with a very large piece) fall back to plain points.
    const int m = (lines >= 3 && lines <= 6) ? lines - 1 : 1;
    return lines * m * 10;
}

ClearAward ScoreClear(ScoreFields& f, int lines, PlainRun rule) {
    ClearAward a;
    a.lines = lines;
    f.completedLines = lines;
    if (lines >= 1) {
        f.totalCombo += 1;
        f.normal = 0;
        a.comboClip = std::min(f.totalCombo - 1, 14);
        a.heartShown = f.totalCombo == 3;
        a.shake = f.totalCombo >= 3;
    }
    // The third plain placement in a row; a clearing one has just set `normal` to 0.
    if (f.normal == 3) {
        if (rule == PlainRun::EndsStreak) {
            a.heartHidden = true;
            f.totalCombo = 0;
        } else {
            f.normal = 0;
        }
    }
    if (lines == 0) return a;
    const int p = LinePoints(lines);
    if (f.totalCombo == 1) {
        a.firstOfStreak = true;
        f.scoreCombo = p;
    } else {
        f.scoreCombo = f.totalCombo * p;
        a.comboText = f.totalCombo >= 3 ? std::to_string(f.totalCombo - 1) : std::string(" ");
    }
    a.points = f.scoreCombo;
    f.score += f.scoreCombo;
    return a;
}

}  // namespace zel
