// The page's screen-reader view as data: the sentences to announce, the board as 8 rows of
// 8 cells in words, the tray's pieces, the score and the screen's controls with their labels,
// states and focus - one JSON text the page turns into its document beside the canvas.
#pragma once

#include <string>
#include <vector>

namespace zel {

class GameObject;
class ReaderCues;

struct ReaderPage {
    std::string json;                        // {"cues":[...],"playing":..,"board":[[..]],"tray":[..],"status":"..","controls":[..]}
    std::vector<const GameObject*> controls;  // the listed controls, by their index in json
};

// Takes the sentences said since the last call.
ReaderPage MakeReaderPage(ReaderCues& cues);

}  // namespace zel
