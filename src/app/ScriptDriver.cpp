// Script commands and the state dump (docs/scripted-runs.md), shared by the headless
// mode and the window.
#include "app/ScriptDriver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "game/record/Replay.h"
#include "engine/scene.h"
#include "engine/utf8.h"
#include "game/access/FocusRing.h"
#include "game/access/KeyboardPlay.h"
#include "game/access/ReaderCues.h"
#include "game/common/Notice.h"
#include "game/ads/HouseAds.h"
#include "game/config/AdmobManager.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "game/config/LookSettings.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/home/GameOver.h"
#include "game/home/NoSpace.h"
#include "game/instruction/GridInstruc.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/home/DailyChallenge.h"
#include "game/record/GameKeeper.h"
#include "game/ranking/LeaderBoardCtrl.h"
#include "game/ranking/PlayerData.h"
#include "game/score/CountUpScore.h"
#include "game/score/CheerFulText.h"
#include "game/score/ComboText.h"
#include "game/score/NumberCombo.h"
#include "game/score/ScoreCompleted.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameScene.h"

namespace zel {

using json = nlohmann::ordered_json;

class ScriptDriver::Impl {
public:
    Impl(ScriptHost& host, std::ostream& out, bool flushEach, RecordingAudioDevice* sounds, RecordingUrlOpener* opened)
        : host_(host), finger_(host.refs(), host), out_(out), flushEach_(flushEach), sounds_(sounds), opened_(opened) {}

    void Run(const std::string& line) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        if (cmd == "frames") {
            const int n = Int(in, "a frame count", 0, kMaxFrames);
            End(in);
            Frames(n);
        } else if (cmd == "wait") {
            const double seconds = Float(in, "seconds", 0, kMaxFrames / 60.0);
            End(in);
            Frames(static_cast<int>(std::lround(seconds * 60)));
        } else if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "mouse") {
            // `mouse press X Y` and the like: the same events from a mouse, whose cursor
            // the held piece sits under (a finger's piece is lifted above it).
            const bool mouse = cmd == "mouse";
            if (mouse) in >> cmd;
            if (cmd != "press" && cmd != "move" && cmd != "release")
                throw ScriptError{"mouse needs press, move or release"};
            const float x = Float(in, "X", -kMaxPixels, kMaxPixels), y = Float(in, "Y", -kMaxPixels, kMaxPixels);
            End(in);
            host_.pointerKind = mouse ? PointerKind::Mouse : PointerKind::Finger;
            host_.Pointer(cmd == "press" ? PointerPhase::Down : cmd == "move" ? PointerPhase::Move : PointerPhase::Up,
                                {x, y});
            host_.pointerKind = PointerKind::Finger;
        } else if (cmd == "place") {
            const int slot = Int(in, "a slot 1-3", 1, 3);
            const int row = Int(in, "a row -99 to 99", -99, 99), col = Int(in, "a column -99 to 99", -99, 99);
            End(in);
            Place(slot, row, col);
        } else if (cmd == "tap") {
            std::string name;
            in >> name;
            if (name.empty()) throw ScriptError{"tap needs an operation name"};
            End(in);
            Tap(name);
        } else if (cmd == "type") {
            std::string rest;
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            Type(rest);
        } else if (cmd == "focus") {
            std::string v;
            in >> v;
            if (v != "on" && v != "off") throw ScriptError{"focus wants on or off"};
            End(in);
            scene().PushFocus(v == "on");
            Frames(1);
        } else if (cmd == "key") {
            std::string name;
            in >> name;
            End(in);
            Key key;
            if (!KeyFromName(name, key))
                throw ScriptError{"unknown key \"" + name +
                                  "\" (keys: 1 2 3 Tab Left Right Up Down Return Space Escape P)"};
            scene().PushKey(key);
            Frames(1);
        } else if (cmd == "shape") {
            const int slot = Int(in, "a slot 1-3", 1, 3);
            std::string pattern;
            in >> pattern;
            int colour = -1;
            if (in >> std::ws, !in.eof()) colour = Int(in, "a colour 0-7", 0, 7);
            End(in);
            SetShape(slot, pattern, colour);
        } else if (cmd == "cells") {
            const int colour = Int(in, "a colour 0-7", 0, 7);
            std::vector<int> cells;
            while (in >> std::ws, !in.eof()) cells.push_back(Int(in, "a cell index 0-63", 0, 63));
            if (cells.empty()) throw ScriptError{"cells needs at least one cell index"};
            PlaceCells(colour, cells);
        } else if (cmd == "seed") {
            // The generator as it was after DRAWS draws from SEED: how a replay starts.
            long long seed = -1, draws = -1;
            if (!(in >> seed >> draws) || seed < 0 || seed > 0xFFFFFFFFll || draws < 0 ||
                draws > static_cast<long long>(Replay::kMaxDraws))
                throw ScriptError{"expected seed S DRAWS (S 0-4294967295, DRAWS 0-" + std::to_string(Replay::kMaxDraws) + ")"};
            End(in);
            scene().services().random->Restore(static_cast<std::uint32_t>(seed), static_cast<std::uint64_t>(draws));
        } else if (cmd == "start") {
            // The first game after the tutorial, as its replay brings it back: the tutorial's
            // score and streak carried over, later deals drawn where the tutorial left off.
            const int score = Int(in, "a score 0-1000000000", 0, 1000000000);
            const int streak = Int(in, "a streak 0-1000000", 0, 1000000);
            const int draws = Int(in, "a draw count", 0, static_cast<long>(Replay::kMaxDraws));
            End(in);
            StartFrom(score, streak, static_cast<std::uint64_t>(draws));
        } else if (cmd == "settle") {
            End(in);
            const double limit = refs().deployment ? refs().deployment->leaderboard.timeoutSeconds : 10;
            host_.Settle(2 * limit + 2);
        } else if (cmd == "cues") {
            // The game in words: "cues on" reads it from the next frame on, as the page's
            // ?reader=1 does; "cues" prints the sentences said since the last time.
            std::string arg;
            in >> arg;
            End(in);
            ReaderCues* cues = refs().readerCues;
            if (!cues) throw ScriptError{"no cues in this scene"};
            if (arg == "on") cues->always = true;
            else if (arg == "off") cues->always = false;
            else if (!arg.empty()) throw ScriptError{"expected cues, cues on or cues off"};
            else Print(json{{"cues", cues->TakeNew()}});        } else if (cmd == "dump") {
            End(in);
            host_.Written();
            Print(Dump());
        } else {
            throw ScriptError{"unknown command \"" + cmd + "\""};
        }
    }

private:
    // ---- parsing helpers ----
    // About 46 hours of game time; pointer positions well past any screen.
    static constexpr int kMaxFrames = 10000000;
    static constexpr float kMaxPixels = 1e6f;

    // The next token, whole, as an integer in [min, max].
    static int Int(std::istringstream& in, const char* what, long min, long max) {
        std::string token;
        in >> token;
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(token.c_str(), &end, 10);
        if (token.empty() || *end || errno == ERANGE || v < min || v > max)
            throw ScriptError{std::string("expected ") + what + (token.empty() ? "" : ", got \"" + token + "\"")};
        return static_cast<int>(v);
    }
    // The next token, whole, as a decimal number in [min, max].
    static float Float(std::istringstream& in, const char* what, double min, double max) {
        std::string token;
        in >> token;
        char* end = nullptr;
        const double v = std::strtod(token.c_str(), &end);
        if (token.empty() || *end || !std::isfinite(v) || v < min || v > max)
            throw ScriptError{std::string("expected a number for ") + what +
                              (token.empty() ? "" : ", got \"" + token + "\"")};
        return static_cast<float>(v);
    }
    static void End(std::istringstream& in) {
        std::string extra;
        if (in >> extra) throw ScriptError{"unexpected \"" + extra + "\""};
    }
    void Print(const json& j) {
        // Text from a script or typed by a player may be any bytes: bad UTF-8 prints as U+FFFD.
        out_ << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        if (flushEach_) out_.flush();
    }
    void Frames(int n) { host_.Frames(n); }

    // ---- geometry ----
    bool MainShown() const { return refs().mainGame->activeInHierarchy(); }

    // A board cell of either area, seen through what the script needs of it.
    struct Cell {
        GameObject* object;
        bool occupied;
        const Image *hover, *active, *preview;
        std::function<void(const Sprite*)> place;
    };
    template <class C>
    static Cell ViewCell(GameObject& o, C* c) {
        return {&o, c->SquareOccupied, c->hoverImage, c->activeImage, c->canCompletedImage,
                [c](const Sprite* s) { c->ActivateSquare(s); }};
    }
    std::vector<Cell> BoardCells() const {
        std::vector<Cell> cells;
        const bool main = MainShown();
        GameObject* board = main ? &refs().grid->gameObject() : (refs().gridInstruc ? &refs().gridInstruc->gameObject() : nullptr);
        if (!board) return cells;
        for (auto& ch : board->children()) {
            if (auto* c = ch->GetComponent<GridSquare>()) cells.push_back(ViewCell(*ch, c));
            else if (auto* t = ch->GetComponent<GridSquareInstr>()) cells.push_back(ViewCell(*ch, t));
        }
        return cells;
    }
    // A tray piece of either area, seen through what the script needs of it.
    struct Piece {
        GameObject* object;
        const ShapeData* data;
        Vec2 offset;
        Vec2 home;  // in the canvas
        bool atHome, anyActive;
        std::function<void(const ShapeData&, const Sprite*)> rebuild;
    };
    template <class P>
    Piece View(P* p) const {
        return {&p->gameObject(), &p->CurrentShapeData, p->offset, finger_.HomeOf(*p), p->IsOnStartPosition(), p->IsAnyOfShapeSquareActive(),
                [p](const ShapeData& d, const Sprite* s) { p->RequesNewShape(d, s); }};
    }
    std::vector<Piece> TrayPieces() const {
        std::vector<Piece> out;
        if (MainShown()) {
            for (auto* p : refs().shapeStorage->shapeList) out.push_back(View(p));
        } else if (refs().shapeStorageInstr) {
            for (auto* p : refs().shapeStorageInstr->shapeList) out.push_back(View(p));
        }
        return out;
    }
    // Drags the piece in `slot` from home so that the top-left cell of its shape's
    // rectangle lies over board cell (row, col), holds it there while the overlaps are
    // seen, and lets go.
    template <class P>
    void PlacePiece(const std::vector<P*>& tray, int slot, int row, int col) {
        if (slot < 1 || slot > static_cast<int>(tray.size())) throw ScriptError{"no tray slot " + std::to_string(slot)};
        const auto cells = BoardCells();
        if (cells.size() != 64) throw ScriptError{"the board is not built yet"};
        const P& piece = *tray[static_cast<std::size_t>(slot - 1)];
        const Finger::BoardFrame board = finger_.FrameOf(*cells[0].object, *cells[1].object, *cells[8].object);
        finger_.DragOnCanvas(finger_.HomeOf(piece), finger_.PointerFor(piece, board, row, col), {4, 6, true});
    }
    void Place(int slot, int row, int col) {
        if (MainShown()) PlacePiece(refs().shapeStorage->shapeList, slot, row, col);
        else if (refs().shapeStorageInstr) PlacePiece(refs().shapeStorageInstr->shapeList, slot, row, col);
        else throw ScriptError{"no tray slot " + std::to_string(slot)};
    }

    void StartFrom(int score, int streak, std::uint64_t draws) {
        ScoreManager* sm = refs().scoreManager;
        if (!sm || !MainShown()) throw ScriptError{"start needs the main game shown"};
        sm->score = score;
        sm->totalCombo = streak;
        sm->ShowScore(score);
        if (refs().heart && streak >= 3) refs().heart->SetActive(true);
        Random& random = *scene().services().random;
        random.Restore(random.seed(), draws);
        if (refs().gameKeeper) refs().gameKeeper->StartsAfterTutorial();
    }

    void Tap(const std::string& name) {
        Button* b = finger_.FindButton(name);
        if (!b) {
            Print(json{{"error", "no visible control is bound to " + name}});
            return;
        }
        finger_.Tap(finger_.CentreOf(b->gameObject()));
    }

    // The name field on screen, if one shows.
    InputField* VisibleField() {
        InputField* field = nullptr;
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* f = o.GetComponent<InputField>()) field = f;
            for (auto& ch : o.children()) walk(*ch);
        };
        walk(*refs().canvas);
        return field;
    }

    void Type(const std::string& text) {
        InputField* field = VisibleField();
        if (!field) {
            Print(json{{"error", "no visible name field"}});
            return;
        }
        if (!field->isFocused()) {
            finger_.Tap(finger_.CentreOf(field->gameObject()));
        }
        for (const std::string& ch : SplitUtf8(text)) {
            scene().PushText(ch);
            Frames(1);
        }
    }

    void SetShape(int slot, const std::string& pattern, int colour) {
        auto pieces = TrayPieces();
        if (slot < 1 || slot > static_cast<int>(pieces.size())) throw ScriptError{"no tray slot " + std::to_string(slot)};
        if (colour > 7) throw ScriptError{"colour must be 0-7"};
        ShapeData data;
        if (const std::string why = ShapeData::FromPattern(pattern, data); !why.empty()) throw ScriptError{why};
        const Piece& piece = pieces[slot - 1];
        const Sprite* sprite = colour >= 0 ? art().Palette(colour) : PieceSprite(*piece.object);
        piece.rebuild(data, sprite);  // the piece keeps its own copy
    }

    void PlaceCells(int colour, const std::vector<int>& indices) {
        const auto cells = BoardCells();
        if (cells.size() != 64) throw ScriptError{"the board is not built yet"};
        for (int i : indices) cells[static_cast<std::size_t>(i)].place(art().Palette(colour));
    }

    const Sprite* PieceSprite(const GameObject& piece) const {
        for (auto& ch : piece.children())
            if (auto* img = ch->GetComponentInChildren<Image>(); img && art().PaletteIndex(img->sprite) >= 0)
                return img->sprite;
        return art().Palette(0);
    }

    // ---- the state ----
    json Dump() {
        json j;
        j["frame"] = scene().time().frameCount;
        j["time"] = std::round(scene().time().time * 1000) / 1000;
        j["area"] = MainShown() ? "main" : "tutorial";
        ScoreManager* sm = refs().scoreManager;
        j["score"] = sm->score;
        j["bestScore"] = sm->bestScore;
        j["totalCombo"] = sm->totalCombo;
        j["normal"] = sm->normal;
        j["scoreCombo"] = sm->scoreCombo;
        j["completedLines"] = sm->completedLines;
        j["labels"] = Labels();
        json board = json::array(), hover = json::array(), preview = json::array();
        const auto cells = BoardCells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& sq = cells[i];
            if (sq.occupied && sq.active->gameObject().activeInHierarchy())
                board.push_back(art().PaletteIndex(sq.active->sprite));
            else
                board.push_back(nullptr);
            if (sq.hover->gameObject().activeInHierarchy()) hover.push_back(i);
            if (sq.preview->gameObject().activeInHierarchy()) preview.push_back(i);
        }
        j["board"] = board;
        j["hover"] = hover;
        j["preview"] = preview;
        json tray = json::array();
        for (const Piece& p : TrayPieces()) {
            json t;
            const ShapeData* d = p.data;
            t["rows"] = d ? d->rows : 0;
            t["columns"] = d ? d->columns : 0;
            json rows = json::array();
            if (d)
                for (auto& r : d->board) {
                    std::string s;
                    for (bool b : r.column) s += b ? '1' : '0';
                    rows.push_back(s);
                }
            t["cells"] = rows;
            t["colour"] = art().PaletteIndex(PieceSprite(*p.object));
            t["waiting"] = p.object->activeInHierarchy() && p.atHome && p.anyActive;
            t["home"] = p.atHome;
            tray.push_back(t);
        }
        j["tray"] = tray;
        j["shown"] = Shown();
        const std::string focus = refs().focusRing ? refs().focusRing->focusedName() : std::string();
        j["focus"] = focus.empty() ? json(nullptr) : json(focus);
        json keyboardPiece = nullptr;
        if (refs().keyboardPlay)
            if (auto held = refs().keyboardPlay->held())
                keyboardPiece = json{{"slot", held->slot}, {"row", held->row}, {"column", held->column}};
        j["keyboardPiece"] = keyboardPiece;
        j["leaderboard"] = LeaderBoard();
        j["daily"] = Daily();
        json sounds = json::array();
        if (sounds_)
            for (auto& s : sounds_->TakeNew())
            if (!s.loop) sounds.push_back(s.clip);
        j["sounds"] = sounds;
        AudioManager* am = refs().audioManager;
        j["music"] = am->musicSource->isPlaying() ? "playing" : "stopped";
        j["sfxVolume"] = am->SFXSource->volume();
        j["popups"] = Popups();
        const PreferenceStore& prefs = *scene().services().prefs;
        json stored;
        stored["HighScore"] = prefs.HasKey("HighScore") ? json(prefs.GetInt("HighScore")) : json(nullptr);
        stored["zellora_settings"] =
            prefs.HasKey(GameSettings::SAVE_KEY) ? json(prefs.GetString(GameSettings::SAVE_KEY)) : json(nullptr);
        stored["zellora_look"] =
            prefs.HasKey(LookSettings::SAVE_KEY) ? json(prefs.GetString(LookSettings::SAVE_KEY)) : json(nullptr);
        j["prefs"] = stored;
        if (GameKeeper* keeper = refs().gameKeeper) {
            j["resumable"] = keeper->CanContinue();
            const GameStats& st = keeper->stats();
            j["stats"] = json{{"gamesPlayed", st.gamesPlayed},       {"best", st.best},
                              {"average", st.Average()},             {"last", st.last},
                              {"longestStreak", st.longestStreak},   {"linesCleared", st.linesCleared},
                              {"reached1000", st.PercentReached1000()}};
        }
        const ViewOptions& view = scene().view();
        j["look"] = json{{"colourPatterns", view.colourMarks},
                         {"highContrast", view.highContrast},
                         {"reducedMotion", view.reducedMotion},
                         {"spokenCues", view.spokenCues}};
        j["language"] = scene().language().code();
        json log = json::array();
        for (auto& l : scene().services().log->TakeNew())
            log.push_back(json{{"level", l.level == LogLevel::Info ? "info" : "error"}, {"text", l.text}});
        j["log"] = log;
        json ads;
        ads["countShowAd"] = AdmobManager::instance(scene()) ? AdmobManager::instance(scene())->countShowAd : 0;
        const HouseAds* house = refs().houseAds;
        ads["banner"] = house ? house->BannerState() : "none";
        ads["interstitial"] = house ? house->InterstitialState() : "none";
        ads["rewarded"] = house ? house->RewardedState() : "none";
        j["ads"] = ads;
        if (opened_) j["opened"] = opened_->opened;
        const Notice* notice = refs().notice;
        j["notice"] = notice && notice->shown() ? json(notice->text()) : json(nullptr);
        json geo, gcells = json::array(), slots = json::array();
        for (const Cell& c : cells) {
            const Vec2 p = finger_.ScreenOf(c.object->WorldPosition());
            gcells.push_back(json::array({std::round(p.x), std::round(p.y)}));
        }
        for (const Piece& p : TrayPieces()) {
            const Vec2 s = finger_.ScreenOfCanvas(p.home);
            slots.push_back(json::array({std::round(s.x), std::round(s.y)}));
        }
        geo["cells"] = gcells;
        geo["slots"] = slots;
        geo["nameField"] = nullptr;
        if (InputField* field = VisibleField()) {
            const Vec2 c = finger_.CentreOf(field->gameObject());
            geo["nameField"] = json::array({std::round(c.x), std::round(c.y)});
        }
        j["geometry"] = geo;
        return j;
    }

    json Labels() const {
        json l;
        auto text = [](const Text* t) { return t ? json(t->text) : json(nullptr); };
        l["score"] = text(refs().scoreManager->gameObject().GetComponent<CountUpScore>()->TextScore);
        l["best"] = text(refs().scoreManager->highScore);
        const auto* noSpace = refs().noSpace->GetComponent<NoSpace>();
        const auto* gameOver = refs().gameOverPanel->GetComponent<GameOver>();
        l["rankingScore"] = text(noSpace ? noSpace->BestScore : nullptr);
        l["gameOverBest"] = text(gameOver ? gameOver->bestScore : nullptr);
        return l;
    }

    json Shown() const {
        json s;
        auto shown = [](const GameObject* o) { return o && o->activeInHierarchy(); };
        s["Home"] = shown(refs().home);
        s["Pause"] = shown(refs().pause);
        s["Ranking"] = shown(refs().ranking);
        s["InputRanking"] = shown(refs().inputRanking);
        s["GameOverPanel"] = shown(refs().gameOverPanel);
        s["Settings"] = shown(refs().settings);
        s["NoSpace"] = shown(refs().noSpace);
        s["Heart"] = shown(refs().heart);
        s["Statistics"] = shown(refs().stats);
        s["NewGameAsk"] = shown(refs().newGameAsk);
        s["Continue"] = refs().gameManager && refs().gameManager->ContinueBtn &&
                        shown(&refs().gameManager->ContinueBtn->gameObject());
        const LeaderBoardCtrl* board = refs().leaderBoardCtrl;
        s["loading"] = board && board->loading && shown(&board->loading->gameObject());
        s["hand"] = refs().gridInstruc && refs().gridInstruc->hand && shown(&refs().gridInstruc->hand->gameObject());
        return s;
    }

    // The ranking screen as a player sees it: the chosen period, the rows in the list, the
    // name in the field and whether the send and period buttons take presses.
    json LeaderBoard() const {
        json out;
        const LeaderBoardCtrl* board = refs().leaderBoardCtrl;
        if (!board) return out;
        static const char* kDays[] = {"TODAY", "WEEK", "MONTH", "ALLTIME"};
        out["day"] = board->dailyShown() ? "DAILY" : kDays[static_cast<int>(board->shownDay()) & 3];
        json rows = json::array();
        auto number = [](const Text* t) { return t ? std::strtol(t->text.c_str(), nullptr, 10) : 0L; };
        for (const GameObject* row : board->rows()) {
            const auto* w = row->GetComponent<PlayerData>();
            if (!w || row->isBeingDestroyed() || !row->activeInHierarchy() || row->parent() == &board->gameObject())
                continue;
            json r{{"rank", number(w->rank)}, {"name", w->name ? w->name->text : ""}, {"score", number(w->bestScore)}};
            if (board->dailyShown()) r["own"] = row == board->ownRow();
            rows.push_back(std::move(r));
        }
        out["rows"] = rows;
        out["name"] = board->inputName ? board->inputName->text : "";
        out["sendInteractable"] = board->sendBtn && board->sendBtn->interactable;
        out["periodInteractable"] = board->TodayBtn && board->TodayBtn->interactable;
        out["checked"] = board->dailyShown() && board->checkedMark && board->checkedMark->activeInHierarchy();
        return out;
    }

    json Daily() const {
        const DailyChallenge* daily = refs().daily;
        if (!daily) return nullptr;
        json out{{"active", daily->active()},
                 {"day", daily->day().empty() ? json(nullptr) : json(daily->day())},
                 {"asking", daily->busy()},
                 {"best", daily->record().best},
                 {"streak", daily->record().StreakOn(daily->TodayUtc())},
                 {"pending", daily->PendingGames().size()},
                 {"info", daily->info ? json(daily->info->text) : json(nullptr)}};
        json saved = nullptr;
        if (const auto& s = daily->lastSaved())
            saved = json{{"day", s->day}, {"name", s->name}, {"score", s->score}, {"rank", s->rank}};
        out["saved"] = saved;
        return out;
    }

    json Popups() const {
        json out = json::array();
        for (auto& ch : refs().popUps->children()) {
            const char* kind = nullptr;
            if (ch->GetComponent<ScoreCompleted>()) kind = "score";
            else if (ch->GetComponent<NumberCombo>()) kind = "comboNumber";
            else if (ch->GetComponent<ComboText>()) kind = "comboWord";
            else if (ch->GetComponent<CheerFulText>()) kind = "praise";
            if (!kind || ch->isDestroyed()) continue;
            const Text* t = ch->GetComponentInChildren<Text>();
            out.push_back(json{{"kind", kind}, {"text", t ? t->text : ""}});
        }
        return out;
    }

    Scene& scene() const { return host_.scene(); }
    GameSceneRefs& refs() const { return host_.refs(); }
    const GameArt& art() const { return host_.art(); }

    ScriptHost& host_;
    Finger finger_;
    std::ostream& out_;
    bool flushEach_;
    RecordingAudioDevice* sounds_;
    RecordingUrlOpener* opened_;
};

ScriptDriver::ScriptDriver(ScriptHost& host, std::ostream& out, bool flushEach, RecordingAudioDevice* sounds,
                           RecordingUrlOpener* opened)
    : impl_(std::make_unique<Impl>(host, out, flushEach, sounds, opened)) {}
ScriptDriver::~ScriptDriver() = default;
void ScriptDriver::Run(const std::string& line) { impl_->Run(line); }

}  // namespace zel
