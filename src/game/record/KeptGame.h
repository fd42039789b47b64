// The main game in progress as it is kept in the preference store under "zellora_game",
// so a game left when the app closes continues on the next launch exactly where it was:
// board, tray, score fields, the random generator's state and the replay so far.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/record/Replay.h"

namespace zel {

struct ShapeData;

struct KeptGame {
    static constexpr const char* SAVE_KEY = "zellora_game";
    static constexpr int kVersion = 1;

    struct Slot {
        std::string cells;  // the shape's pattern ("11/10")
        int colour = 0;     // palette index 0-7
        bool placed = false;
    };

    std::uint32_t catalogue = 0;  // fingerprint of the shape catalogue it was dealt from
    std::array<int, 64> board{};  // by cell index: -1 free, else the palette index
    std::array<Slot, 3> tray{};
    int score = 0, totalCombo = 0, normal = 0, scoreCombo = 0, completedLines = 0;
    std::uint32_t seed = 0;
    std::uint64_t draws = 0;
    // Figures of this game for the statistics.
    int linesCleared = 0, longestStreak = 0;
    std::string replayName;  // the replay file this game will be written to
    Replay replay;

    std::string ToJson() const;
    // Reads a kept game back; answers why it can't be used (damaged, dealt from another
    // catalogue, a board or tray no game can reach), or an empty text.
    static std::string FromJson(const std::string& text, std::uint32_t catalogue, KeptGame& out);
};

// A fingerprint of the catalogue's shapes in order: a kept game or replay dealt from
// another catalogue would go on with other pieces.
std::uint32_t CatalogueFingerprint(const std::vector<ShapeData>& catalogue);

}  // namespace zel
