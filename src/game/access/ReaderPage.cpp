// The reader view's JSON: what the page's document shows, read from the cues' last view.
#include "game/access/ReaderPage.h"

#include <nlohmann/json.hpp>

#include "engine/scene.h"
#include "game/access/ReaderCues.h"

namespace zel {

// Mixes two moments: the board, tray and score come from the view stored by the last LateUpdate,
// while the controls are listed afresh. When not playing, board and tray are empty arrays and
// status is absent.
ReaderPage MakeReaderPage(ReaderCues& cues) {
    using nlohmann::json;
    ReaderPage page;
    const ReaderView& v = cues.view();
    const Language& language = cues.scene().language();
    json j;
    j["cues"] = cues.TakeNew();
    j["playing"] = v.playing;
    json board = json::array(), tray = json::array();
    if (v.playing) {
        // Rows top first, as the board is seen and as the sentences count them.
        for (int row = 7; row >= 0; --row) {
            json cells = json::array();
            for (int column = 0; column < 8; ++column) {
                // The first cell written is row 7, column 0, index 56; the last is row 0, column
                // 7, index 7.
                const int i = 8 * row + column;
                cells.push_back(
                    DescribeCell(v.board.Taken(i) ? v.board.colour[static_cast<std::size_t>(i)] : -1, language));
            }
            board.push_back(cells);
        }
        for (std::size_t s = 0; s < v.tray.size(); ++s) {
            const auto& p = v.tray[s];
            const std::string slot = std::to_string(s + 1);
            if (!p.waiting) {
                tray.push_back(Cue(CueText::TrayPlaced, {slot}, language));
                continue;
            }
            const std::string piece = DescribePiece(p.shape, language);
            // Both sides count from 0 here; only the spoken slot number starts at 1.
            const bool lifted = v.held && v.held->slot == static_cast<int>(s);
            tray.push_back(
                Cue(CueText::TrayPiece, {slot, lifted ? Cue(CueText::TrayLifted, {piece}, language) : piece}, language));
        }
        j["status"] = Cue(CueText::Status, {std::to_string(v.score), std::to_string(v.best)}, language);
    }
    j["board"] = board;
    j["tray"] = tray;
    json controls = json::array();
    for (const ReaderCues::ControlEntry& c : cues.Controls()) {
        json e{{"label", c.words.label}, {"focused", c.focused}};
        // A negative value means the control has no on/off state, so the key is left out instead
        // of being sent as false.
        if (c.words.on >= 0) e["on"] = c.words.on == 1;
        if (c.words.field) e["field"] = true, e["value"] = c.words.value;
        controls.push_back(e);
        // Pushed in the same pass as its JSON entry, so the same index finds the control in both
        // lists. Skipping one without the other would make a press hit the wrong control.
        page.controls.push_back(c.object);
    }
    j["controls"] = controls;
    // Compact output with non-ASCII letters kept as they are. Invalid UTF-8 is replaced by the
    // replacement character; the default handler would throw.
    page.json = j.dump(-1, ' ', false, json::error_handler_t::replace);
    return page;
}

}  // namespace zel
