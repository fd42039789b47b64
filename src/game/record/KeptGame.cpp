// The kept game's stored form (JSON text) and the checks that it can still be played.
#include "game/record/KeptGame.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/shape/ShapeData.h"

namespace zel {

using json = nlohmann::json;

// The order of the entries counts as well as their patterns, so moving a shape within the
// catalogue changes the result, and FromJson then refuses games kept before the move.
std::uint32_t CatalogueFingerprint(const std::vector<ShapeData>& catalogue) {
    std::uint32_t h = 2166136261u;  // FNV-1a over the patterns, ';' between entries
    for (const ShapeData& shape : catalogue) {
        for (char ch : shape.Pattern() + ";") {
            // Going through unsigned char keeps a byte above 127 from being sign-extended, so the
            // result does not depend on whether char is signed.
            h ^= static_cast<unsigned char>(ch);
            h *= 16777619u;
        }
    }
    return h;
}

// The moves themselves are not written here, only how many there are. GameKeeper::KeepMove puts
// them in the moves file, and `placements` tells ReadMoves how many of its lines belong to this
// position.
std::string KeptGame::ToJson() const {
    json j;
    j["version"] = kVersion;
    j["catalogue"] = catalogue;
    j["board"] = board;
    json slots = json::array();
    for (const Slot& s : tray) slots.push_back({{"cells", s.cells}, {"colour", s.colour}, {"placed", s.placed}});
    j["tray"] = slots;
    j["score"] = score;
    j["totalCombo"] = totalCombo;
    j["normal"] = normal;
    j["scoreCombo"] = scoreCombo;
    j["completedLines"] = completedLines;
    j["random"] = {{"seed", seed}, {"draws", draws}};
    j["linesCleared"] = linesCleared;
    j["longestStreak"] = longestStreak;
    // This seed and draw count are where the game began, for its replay; the pair under "random"
    // is where the generator stands now, for dealing on.
    j["replay"] = {{"name", replayName}, {"seed", replay.seed}, {"draws", replay.draws}, {"placements", placements}};
    if (replay.afterTutorial)
        j["replay"]["afterTutorial"] = {
            {"score", replay.startScore}, {"streak", replay.startStreak}, {"draws", replay.drawsAfterTutorial}};
    return j.dump();
}

// The keeper writes, reads and removes the moves file by this name, so a change here loses touch
// with files already on the disk. "000012-a.txt" gives "000012-a.moves"; a name without ".txt"
// just gets the ending added.
std::string KeptGame::MovesFileName(const std::string& replayName) {
    const std::string base = replayName.size() > 4 && replayName.compare(replayName.size() - 4, 4, ".txt") == 0
                                 ? replayName.substr(0, replayName.size() - 4)
                                 : replayName;
    return base + ".moves";
}

// The allowed characters leave out slashes, so a name from the store cannot lead to another
// folder. Capitals are refused too, and the test for an empty name must come before name[0] is
// read.
bool KeptGame::IsPlainName(const std::string& name) {
    return !name.empty() && name.size() <= 80 &&
           name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-_.") == std::string::npos && name[0] != '.';
}

// ReadMoves compares this text in full, line end included, so changing a word of it makes existing
// moves files unreadable.
std::string KeptGame::MovesFileHeader() { return "# Zellora moves 1: slot row column seconds-before\n"; }

std::string KeptGame::MoveLine(const ReplayMove& m) {
    char line[96];
    // 17 significant digits bring a double back exactly, so the waits survive being written and
    // read.
    std::snprintf(line, sizeof line, "%d %d %d %.17g\n", m.slot, m.row, m.column, m.wait);
    return line;
}

// Reads exactly `count` placements and ignores what follows. GameKeeper::Placed adds the move to
// the file before it writes the store, so after a crash the file can be one ahead: with 12 counted
// and 13 lines, the last is left out. `out` is changed only on success.
std::string KeptGame::ReadMoves(const std::string& text, std::uint64_t count, std::vector<ReplayMove>& out) {
    const std::string header = MovesFileHeader();
    if (text.compare(0, header.size(), header) != 0) return "the moves file has no header";
    std::vector<ReplayMove> moves;
    std::size_t at = header.size();
    while (moves.size() < count) {
        const std::size_t end = text.find('\n', at);
        // A line without its end was cut short by a crash: never counted by the store.
        if (end == std::string::npos)
            return "the moves file holds " + std::to_string(moves.size()) + " of " + std::to_string(count) + " placements";
        std::istringstream words(text.substr(at, end - at));
        ReplayMove m;
        std::string extra;
        // Slots count from 1. Rows and columns may lie up to 4 cells outside the board's 0 to 7. A
        // fifth word on the line counts as damage, as does a wait that is negative or not finite.
        if (!(words >> m.slot >> m.row >> m.column >> m.wait) || (words >> extra) || m.slot < 1 || m.slot > 3 ||
            m.row < -4 || m.row > 11 || m.column < -4 || m.column > 11 || !std::isfinite(m.wait) || m.wait < 0)
            return "placement " + std::to_string(moves.size() + 1) + " in the moves file is damaged";
        moves.push_back(m);
        at = end + 1;
    }
    out = std::move(moves);
    return {};
}

namespace {

// Reads j[key] as an integer in [lo, hi] or throws the reason.
template <class T>
T Number(const json& j, const char* key, long long lo, long long hi) {
    // The reason is thrown as a std::string, which FromJson catches and returns, so calls belong
    // inside its try block. The range is checked on the long long, before the cast could cut the
    // value short.
    if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) throw std::string("no whole number \"") + key + "\"";
    const long long v = j[key].get<long long>();
    if (v < lo || v > hi) throw std::string("\"") + key + "\" out of range";
    return static_cast<T>(v);
}

void CheckBoard(const std::array<int, 64>& board) {
    // A full row or column is cleared by the placement that fills it, so none is ever kept.
    for (int line = 0; line < 8; ++line) {
        bool row = true, column = true;
        for (int k = 0; k < 8; ++k) {
            row &= board[static_cast<std::size_t>(line * 8 + k)] >= 0;
            column &= board[static_cast<std::size_t>(k * 8 + line)] >= 0;
        }
        if (row || column) throw std::string("the board has a full line");
    }
}

// Whether `shape` fits somewhere on the board, as the game's fit test asks it.
bool FitsSomewhere(const ShapeData& shape, const std::array<int, 64>& board) {
    // The shape's row 0 lies on board row `top` and its further rows on lower-numbered ones, so a
    // shape of 3 rows is tried with top from 7 down to 2. With top 7 and left 1, its row 2, column
    // 0 falls on cell (7 - 2) * 8 + 1 = 41.
    for (int top = 7; top >= shape.rows - 1; --top) {
        for (int left = 0; left + shape.columns <= 8; ++left) {
            bool free = true;
            // Both loops stop once `free` is false; otherwise a later empty cell would set it back
            // to true.
            for (int r = 0; r < shape.rows && free; ++r)
                for (int c = 0; c < shape.columns && free; ++c)
                    if (shape.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)])
                        free = board[static_cast<std::size_t>((top - r) * 8 + left + c)] < 0;
            if (free) return true;
        }
    }
    return false;
}

}  // namespace

// Answers an empty string when the game can be continued, otherwise the reason, which
// GameKeeper::LoadKept logs before dropping the game. `out` is filled only after the last check
// has passed.
std::string KeptGame::FromJson(const std::string& text, std::uint32_t catalogueNow, KeptGame& out) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return "not JSON";
    try {
        KeptGame g;
        const int version = Number<int>(j, "version", 0, 1000);
        if (version != 1 && version != kVersion) return "kept by another version of the game";
        g.catalogue = Number<std::uint32_t>(j, "catalogue", 0, 0xFFFFFFFFll);
        if (g.catalogue != catalogueNow) return "dealt from another shape catalogue";
        if (!j.contains("board") || !j["board"].is_array() || j["board"].size() != 64) return "the board is not 64 cells";
        int filled = 0;
        for (std::size_t i = 0; i < 64; ++i) {
            const json& c = j["board"][i];
            if (!c.is_number_integer() || c.get<long long>() < -1 || c.get<long long>() > 7) return "a cell is not -1 to 7";
            g.board[i] = c.get<int>();
            filled += g.board[i] >= 0;
        }
        CheckBoard(g.board);
        if (!j.contains("tray") || !j["tray"].is_array() || j["tray"].size() != 3) return "the tray is not 3 slots";
        int placed = 0;
        bool anyFits = false;
        for (std::size_t i = 0; i < 3; ++i) {
            const json& s = j["tray"][i];
            if (!s.is_object() || !s.contains("cells") || !s["cells"].is_string() || !s.contains("placed") ||
                !s["placed"].is_boolean())
                return "a tray slot is damaged";
            ShapeData shape;
            if (const std::string why = ShapeData::FromPattern(s["cells"].get<std::string>(), shape); !why.empty())
                return "tray slot " + std::to_string(i + 1) + ": " + why;
            // The pattern is written out again from the parsed shape instead of copying the stored
            // text.
            g.tray[i] = {shape.Pattern(), Number<int>(s, "colour", 0, 7), s["placed"].get<bool>()};
            placed += g.tray[i].placed;
            anyFits |= !g.tray[i].placed && FitsSomewhere(shape, g.board);
        }
        // The tray refills when its last piece is placed, and a game where no waiting
        // piece fits is over, not kept.
        if (placed == 3) return "every tray piece is placed";
        if (!anyFits) return "no waiting piece fits: that game was over";
        g.score = Number<int>(j, "score", 0, 0x7FFFFFFF);
        // With 20 filled cells a score of 19 is refused and 20 passes.
        if (g.score < filled) return "the score is lower than the squares on the board";
        g.totalCombo = Number<int>(j, "totalCombo", 0, 0x7FFFFFFF);
        g.normal = Number<int>(j, "normal", 0, 0x7FFFFFFF);
        g.scoreCombo = Number<int>(j, "scoreCombo", 0, 0x7FFFFFFF);
        g.completedLines = Number<int>(j, "completedLines", 0, 16);
        if (!j.contains("random")) return "no generator state";
        g.seed = Number<std::uint32_t>(j["random"], "seed", 0, 0xFFFFFFFFll);
        g.draws = Number<std::uint64_t>(j["random"], "draws", 0, static_cast<long long>(Replay::kMaxGameDraws));
        g.linesCleared = Number<int>(j, "linesCleared", 0, 0x7FFFFFFF);
        g.longestStreak = Number<int>(j, "longestStreak", 0, 0x7FFFFFFF);
        if (!j.contains("replay") || !j["replay"].is_object()) return "no replay";
        const json& r = j["replay"];
        if (!r.contains("name") || !r["name"].is_string()) return "no replay name";
        g.replayName = r["name"].get<std::string>();
        // The name becomes a file in the replays folder: a plain name only.
        if (!IsPlainName(g.replayName)) return "a bad replay name";
        g.replay.seed = Number<std::uint32_t>(r, "seed", 0, 0xFFFFFFFFll);
        g.replay.draws = Number<std::uint64_t>(r, "draws", 0, static_cast<long long>(Replay::kMaxDraws));
        if (r.contains("afterTutorial")) {
            const json& t = r["afterTutorial"];
            if (!t.is_object()) return "a damaged tutorial start";
            g.replay.afterTutorial = true;
            g.replay.startScore = Number<int>(t, "score", 0, 0x7FFFFFFF);
            g.replay.startStreak = Number<int>(t, "streak", 0, 0x7FFFFFFF);
            g.replay.drawsAfterTutorial = Number<std::uint64_t>(t, "draws", 0, static_cast<long long>(Replay::kMaxDraws));
        }
        if (version == 1) {
            // Kept before the moves had a file of their own: they are in the store.
            if (!r.contains("moves") || !r["moves"].is_array()) return "no replay moves";
            for (const json& m : r["moves"]) {
                if (!m.is_array() || m.size() != 4 || !m[0].is_number_integer() || !m[1].is_number_integer() ||
                    !m[2].is_number_integer() || !m[3].is_number())
                    return "a damaged replay move";
                g.replay.moves.push_back({m[0].get<int>(), m[1].get<int>(), m[2].get<int>(), m[3].get<double>()});
            }
            // With the count taken from the list itself, GameKeeper::ReadMoves finds the two equal
            // and does not look for a moves file.
            g.placements = g.replay.moves.size();
        } else {
            g.placements = Number<std::uint64_t>(r, "placements", 0, static_cast<long long>(Replay::kMaxPlacements));
        }
        if (g.placements == 0) return "a kept game with no placement";
        out = std::move(g);
        return {};
    } catch (const std::string& why) {
        // Reasons thrown by Number and CheckBoard end up here, so the caller gets them like the
        // returned ones.
        return why;
    } catch (const json::exception& e) {
        return e.what();
    }
}

}  // namespace zel
