// The main game in progress as it is kept in the preference store under "zellora_game",
// so a game left when the app closes continues on the next launch exactly where it was:
// board, tray, score fields, the random generator's state and how many placements it has.
// The placements themselves (the replay so far) go one line each onto the end of the
// game's moves file beside the replays, so keeping a game costs the same after its
// thousandth placement as after its first.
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
    // 2: the replay's moves live in the moves file; 1 (still read): they were in the store.
    static constexpr int kVersion = 2;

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
    std::uint64_t placements = 0;  // moves made so far
    // The generator's state at the deal and, when they were read, the moves.
    Replay replay;

    // The position and the number of placements; the moves are not in it.
    std::string ToJson() const;
    // Reads a kept game back; answers why it can't be used (damaged, dealt from another
    // catalogue, a board or tray no game can reach), or an empty text. A game kept by an
    // earlier version, with its moves in the store, comes back with `replay.moves` filled.
    static std::string FromJson(const std::string& text, std::uint32_t catalogue, KeptGame& out);

    // The moves file of the game whose replay will be `replayName`: one line per placement,
    // only ever added to, forced to disk before the store counts the placement.
    static std::string MovesFileName(const std::string& replayName);
    static std::string MovesFileHeader();
    // Whether a stored replay name can become a file in the replays folder.
    static bool IsPlainName(const std::string& name);
    static std::string MoveLine(const ReplayMove& move);
    // The first `count` moves of a moves file's text. Anything after them is ignored: a
    // placement the store had not counted yet, or a line torn by a crash. Answers what is
    // wrong (fewer moves than counted, a damaged line), or an empty text.
    static std::string ReadMoves(const std::string& text, std::uint64_t count, std::vector<ReplayMove>& out);
};

// A fingerprint of the catalogue's shapes in order: a kept game or replay dealt from
// another catalogue would go on with other pieces.
std::uint32_t CatalogueFingerprint(const std::vector<ShapeData>& catalogue);

}  // namespace zel
