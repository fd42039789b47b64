// The kept game, replays and statistics: what is written when, and how a kept game is
// put back on the board exactly, generator included, so the next pieces dealt are the
// ones the uninterrupted game would have had.
#include "game/record/GameKeeper.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/grid/Grid.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

namespace {

// Records the main game as it is played and brings a stored one back. NewGame notes the
// generator's state at the deal in game_, Placed adds each move to the moves file and stores a
// Snapshot unless the game is lost, and Finish writes the replay, counts the game and clears the
// stored key. Two games can exist side by side: kept_, read from the store by LoadKept, and game_,
// the one being recorded, until the first placement in game_ ends the kept one or Continue takes
// it over. The palette lookup here answers 0 for a sprite missing from the tray's list.
int PaletteIndex(const ShapeStorage& tray, const Sprite* sprite) {
    const auto& list = tray.spriteList;
    const auto it = std::find(list.begin(), list.end(), sprite);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

// The colour is read off the first square that has an Image, and is null when none has. Snapshot
// hands the result straight to PaletteIndex.
const Sprite* PieceColour(const Shape& piece) {
    for (const GameObject* square : piece.squares())
        if (const Image* img = square->GetComponentInChildren<Image>()) return img->sprite;
    return nullptr;
}

// A replay's date and time as YYYYMMDD-HHMMSS.
std::string Stamp(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

// Replay files are named NNNNNN-YYYYMMDD-HHMMSS.txt: the number orders them.
long ReplayNumber(const std::string& name) {
    // Six digits, the dash and ".txt" make 11 characters, so the fixed positions read below exist.
    // Other names give -1, which lets callers pass over files that are not replays.
    if (name.size() < 11 || name.compare(name.size() - 4, 4, ".txt") != 0) return -1;
    long n = 0;
    for (std::size_t i = 0; i < 6; ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    return name[6] == '-' ? n : -1;
}

}  // namespace

std::string GameKeeper::EndingJson(const std::string& name, const std::string& movesName, const std::string& text) {
    return nlohmann::json{{"replay", name}, {"moves", movesName}, {"text", text}}.dump();
}

std::string GameKeeper::ReadEnding(const std::string& json, std::string& name, std::string& movesName,
                                   std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (!j.is_object() || !j.contains("replay") || !j["replay"].is_string() || !j.contains("moves") ||
        !j["moves"].is_string() || !j.contains("text") || !j["text"].is_string())
        return "is damaged in the store";
    name = j["replay"].get<std::string>();
    movesName = j["moves"].get<std::string>();
    text = j["text"].get<std::string>();
    Replay check;
    if (!KeptGame::IsPlainName(name) || movesName != KeptGame::MovesFileName(name) || !Replay::Parse(text, check).empty())
        return "is damaged in the store";
    return {};
}

void GameKeeper::LoadKept() {
    if (checked_) return;
    checked_ = true;
    FinishEnding();
    PreferenceStore& prefs = *scene().services().prefs;
    if (prefs.HasKey(saveKey) && Grid::Ins(scene()) && Grid::Ins(scene())->shapeStorage) {
        const std::uint32_t catalogue = CatalogueFingerprint(Grid::Ins(scene())->shapeStorage->shapeData);
        std::string why = KeptGame::FromJson(prefs.GetString(saveKey), catalogue, kept_);
        if (why.empty()) why = ReadMoves(kept_);
        if (why.empty()) {
            hasKept_ = true;
        } else {
            DropKept();
            if (Log* log = scene().services().log) log->Error("kept game: " + why + "; it is dropped");
            prefs.ReportDamaged(saveKey, "does not read back as a game (" + why + ")");
            prefs.DeleteKey(saveKey);
            SaveStore();
        }
    }
    // A moves file that neither the kept game nor a running copy of the game uses was left
    // by a crash before its first placement was counted.
    if (TextFolder* replays = Folder()) {
        std::vector<std::string> keep;
        if (hasKept_) keep.push_back(KeptGame::MovesFileName(kept_.replayName));
        replays->RemoveLeftOver(".moves", keep);
    }
}

void GameKeeper::FinishEnding() {
    PreferenceStore& prefs = *scene().services().prefs;
    if (!prefs.HasKey(endingKey)) return;
    // The last run was stopped between counting a game and writing its replay: the
    // replay is written now, from the store, where it waited.
    std::string name, movesName, text;
    const std::string why = ReadEnding(prefs.GetString(endingKey), name, movesName, text);
    TextFolder* replays = Folder();
    if (!why.empty()) {
        if (Log* log = scene().services().log) log->Error("replays: the replay of the last game " + why);
    } else if (replays) {
        replays->Write(name, text);
        replays->Remove(movesName);
    }
    prefs.DeleteKey(endingKey);
    SaveStore();
}

std::string GameKeeper::ReadMoves(KeptGame& g) const {
    // A game kept by an earlier version brought its moves along; without a replays
    // folder they are never needed.
    const TextFolder* replays = Folder();
    if (g.replay.moves.size() == g.placements || !replays) return {};
    return KeptGame::ReadMoves(replays->Read(KeptGame::MovesFileName(g.replayName)), g.placements, g.replay.moves);
}

// A live game counts from its first placement; a freshly dealt one has nothing to continue.
bool GameKeeper::CanContinue() {
    LoadKept();
    return hasKept_ || (live_ && game_.placements > 0);
}

void GameKeeper::NewGame(bool fromPlayer) {
    LoadKept();
    if (live_ && game_.placements > 0) {
        Finish(Snapshot(), moves_);
    } else if (fromPlayer && hasKept_) {
        Finish(kept_, kept_.replay.moves);
        DropKept();
    }
    Random& random = *scene().services().random;
    // A launch that has dealt a quarter of a million pieces starts its generator afresh from
    // its own draws, so every replay's deal stays within a quick restore.
    if (random.draws() > Replay::kMaxDraws / 2) {
        const auto high = static_cast<std::uint32_t>(random.Range(0, 1 << 16));
        random.Seed(high << 16 | static_cast<std::uint32_t>(random.Range(0, 1 << 16)));
    }
    game_ = KeptGame{};
    moves_.clear();
    streakSeen_ = 0;
    game_.replay.seed = random.seed();
    game_.replay.draws = random.draws();
    game_.replayName = NextReplayName();
    live_ = true;
    lastMoveTime_ = scene().time().time;
}

void GameKeeper::StartsAfterTutorial() {
    if (!live_ || game_.placements > 0 || !ScoreManager::Ins(scene())) return;
    game_.replay.afterTutorial = true;
    game_.replay.startScore = ScoreManager::Ins(scene())->score;
    game_.replay.startStreak = ScoreManager::Ins(scene())->totalCombo;
    game_.replay.drawsAfterTutorial = scene().services().random->draws();
}

void GameKeeper::Placed(int slot, int row, int column, bool lost) {
    if (!live_) return;
    if (hasKept_) {
        // A game from an earlier run that was neither continued nor replaced ends now.
        Finish(kept_, kept_.replay.moves);
        DropKept();
    }
    const double now = scene().time().time;
    ++game_.placements;
    moves_.push_back({slot, row, column, now - lastMoveTime_});
    KeepMove(moves_.back());
    lastMoveTime_ = now;
    const ScoreManager& sm = *ScoreManager::Ins(scene());
    game_.linesCleared += sm.completedLines;
    game_.longestStreak = std::max(game_.longestStreak, streakSeen_);
    if (lost) {
        const std::string text = Finish(Snapshot(), moves_);
        live_ = false;
        if (onLost) onLost(text, sm.score);
    } else {
        Keep();
    }
}

void GameKeeper::NoteStreak(int totalCombo) { streakSeen_ = std::max(streakSeen_, totalCombo); }

void GameKeeper::Continue() {
    LoadKept();
    if (!hasKept_) return;  // the game in progress, if any, is already on the board
    Restore(kept_);
    game_ = kept_;
    moves_ = std::move(game_.replay.moves);
    game_.replay.moves = {};
    DropKept();
    if (TextFolder* replays = Folder()) {
        // From here on the moves file holds exactly the placements the store counted: one
        // it had not counted yet, or a line cut short, must not come before this run's.
        std::string text = KeptGame::MovesFileHeader();
        for (const ReplayMove& m : moves_) text += KeptGame::MoveLine(m);
        if (!replays->Write(KeptGame::MovesFileName(game_.replayName), text))
            if (Log* log = scene().services().log) log->Error("replays: could not write the moves of " + game_.replayName);
    }
    streakSeen_ = game_.longestStreak;
    live_ = true;
    lastMoveTime_ = scene().time().time;
}

KeptGame GameKeeper::Snapshot() const {
    KeptGame g = game_;
    const Grid& grid = *Grid::Ins(scene());
    const ShapeStorage& tray = *grid.shapeStorage;
    g.catalogue = CatalogueFingerprint(tray.shapeData);
    for (int i = 0; i < 64; ++i) {
        const GridSquare& cell = grid.cell(i);
        g.board[static_cast<std::size_t>(i)] = cell.SquareOccupied ? PaletteIndex(tray, cell.activeImage->sprite) : -1;
    }
    for (std::size_t k = 0; k < 3 && k < tray.shapeList.size(); ++k) {
        const Shape& piece = *tray.shapeList[k];
        g.tray[k] = {piece.CurrentShapeData.Pattern(), PaletteIndex(tray, PieceColour(piece)), !piece.IsAnyOfShapeSquareActive()};
    }
    const ScoreManager& sm = *ScoreManager::Ins(scene());
    g.score = sm.score;
    g.totalCombo = sm.totalCombo;
    g.normal = sm.normal;
    g.scoreCombo = sm.scoreCombo;
    g.completedLines = sm.completedLines;
    const Random& random = *scene().services().random;
    g.seed = random.seed();
    g.draws = random.draws();
    return g;
}

void GameKeeper::Restore(const KeptGame& g) {
    Grid& grid = *Grid::Ins(scene());
    ShapeStorage& tray = *grid.shapeStorage;
    auto colour = [&](int index) { return tray.spriteList[static_cast<std::size_t>(index) % tray.spriteList.size()]; };
    grid.ResetGrid();
    for (int i = 0; i < 64; ++i)
        if (const int c = g.board[static_cast<std::size_t>(i)]; c >= 0) grid.cell(i).ActivateSquare(colour(c));
    for (std::size_t k = 0; k < 3 && k < tray.shapeList.size(); ++k) {
        Shape& piece = *tray.shapeList[k];
        ShapeData shape;
        ShapeData::FromPattern(g.tray[k].cells, shape);
        piece.RequesNewShape(shape, colour(g.tray[k].colour));
        if (g.tray[k].placed) piece.HideSquares();
        else grid.CheckSpawnShape(&piece);
    }
    ScoreManager& sm = *ScoreManager::Ins(scene());
    sm.score = g.score;
    sm.ShowScore(g.score);
    sm.totalCombo = g.totalCombo;
    sm.normal = g.normal;
    sm.scoreCombo = g.scoreCombo;
    sm.completedLines = g.completedLines;
    if (GameManager::Ins(scene()) && GameManager::Ins(scene())->Heart) GameManager::Ins(scene())->Heart->gameObject().SetActive(g.totalCombo >= 3);
    if (grid.NoSpace) grid.NoSpace->SetActive(false);
    scene().services().random->Restore(g.seed, g.draws);
}

void GameKeeper::DropKept() {
    hasKept_ = false;
    kept_ = KeptGame{};
}

void GameKeeper::KeepMove(const ReplayMove& move) {
    TextFolder* replays = Folder();
    if (!replays) return;
    const std::string name = KeptGame::MovesFileName(game_.replayName);
    const bool ok = game_.placements == 1 ? replays->Write(name, KeptGame::MovesFileHeader() + KeptGame::MoveLine(move))
                                          : replays->Append(name, KeptGame::MoveLine(move));
    if (!ok)
        if (Log* log = scene().services().log)
            log->Error("replays: could not keep placement " + std::to_string(game_.placements) + " of " + game_.replayName);
}

void GameKeeper::Keep() {
    scene().services().prefs->SetString(saveKey, Snapshot().ToJson());
    SaveStore();
}

std::string GameKeeper::Finish(const KeptGame& g, const std::vector<ReplayMove>& moves) {
    TextFolder* replays = Folder();
    PreferenceStore& prefs = *scene().services().prefs;
    const std::string movesName = KeptGame::MovesFileName(g.replayName);
    std::string text;
    if (replays) {
        char summary[128];
        std::snprintf(summary, sizeof summary, "score %d, %llu placements, %d lines cleared", g.score,
                      static_cast<unsigned long long>(g.placements), g.linesCleared);
        if (moves.size() == g.placements) {
            Replay replay = g.replay;
            replay.moves = moves;
            text = replay.ToText(summary);
        } else if (Log* log = scene().services().log) {
            log->Error("replays: no replay of " + g.replayName + ": " + std::to_string(moves.size()) + " of " +
                       std::to_string(g.placements) + " placements are known");
        }
    }
    // One store write ends the game: counted in the statistics, no longer kept, and its
    // replay waiting in the store until the replay file is on the disk. A crash before it
    // leaves the game kept as it was; after it, the next launch writes the replay.
    stats();
    stats_.Add(g.score, g.longestStreak, g.linesCleared);
    stats_.Save(prefs);
    prefs.DeleteKey(saveKey);
    if (!text.empty()) prefs.SetString(endingKey, EndingJson(g.replayName, movesName, text));
    SaveStore();
    if (!text.empty()) {
        // Each after the one before is on the disk: the replay, then the moves go, then
        // the store lets go of the replay.
        replays->Write(g.replayName, text);
        lastReplayNumber_ = std::max(lastReplayNumber_, ReplayNumber(g.replayName));
        replays->Remove(movesName);
        PruneReplays();
        prefs.DeleteKey(endingKey);
        SaveStore();
    }
    streakSeen_ = 0;
    return text;
}

TextFolder* GameKeeper::Folder() const { return folder ? folder : scene().services().replays; }

void GameKeeper::Suspend() {
    LoadKept();
    // The game in progress becomes the kept game, here in memory with its moves (the same
    // as the store and the moves file hold once they are on the disk).
    if (live_ && game_.placements > 0) {
        kept_ = Snapshot();
        kept_.replay.moves = moves_;
        hasKept_ = true;
    }
    live_ = false;
}

std::string GameKeeper::NextReplayName() {
    // The folder may not show this run's last replay yet (it is on its way to the disk).
    long next = lastReplayNumber_ + 1;
    const TextFolder* replays = Folder();
    if (replays)
        for (const std::string& name : replays->List()) next = std::max(next, ReplayNumber(name) + 1);
    char number[16];
    std::snprintf(number, sizeof number, "%06ld-", next % 1000000);
    // The device's clock, not game time: a window that rests does not advance game time.
    const std::string name = (replayPrefix.empty() ? std::string(number) : replayPrefix) + Stamp(scene().LocalNow()) + ".txt";
    return replays ? replays->NameForNew(name) : name;
}

void GameKeeper::PruneReplays() {
    TextFolder& replays = *Folder();
    std::vector<std::pair<long, std::string>> ours;
    for (const std::string& name : replays.List())
        if (const long n = ReplayNumber(name); n >= 0) ours.push_back({n, name});
    std::sort(ours.begin(), ours.end());
    for (std::size_t i = 0; i + kReplaysKept < ours.size(); ++i) replays.Remove(ours[i].second);
}

const GameStats& GameKeeper::stats() {
    // Read again each time: another copy of the game on the same folder may have counted
    // games since, and the store merged them in.
    stats_ = GameStats::Load(*scene().services().prefs, scene().services().log);
    return stats_;
}

void GameKeeper::ResetStats() {
    stats_ = GameStats{};
    scene().services().prefs->DeleteKey(GameStats::SAVE_KEY);
    SaveStore();
}

// Every write of the kept game, replays' figures and statistics is forced to disk here.
void GameKeeper::SaveStore() { scene().services().prefs->Save(); }

}  // namespace zel
