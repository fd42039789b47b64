// The script's commands (docs/scripted-runs.md), shared by the headless mode, the window
// and the page: each line parsed whole, then played through the host's frames and finger.
#include "app/ScriptDriver.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/StateDump.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "protocol/Utf8Codec.h"
#include "game/access/ReaderCues.h"
#include "game/config/DeploymentSettings.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/record/GameKeeper.h"
#include "game/record/Replay.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"
#include "scene/GameScene.h"

namespace zel {

using json = nlohmann::ordered_json;

// Turns one script line into actions on the host's scene. Run reads the command word, takes its
// arguments through Int, Float and End, and only then calls a helper that moves the finger,
// changes the scene or prints JSON. A malformed line throws ScriptError, while a control or field
// that is not visible is printed as a JSON error and the script can go on. Helpers look the scene
// up through the host and ScriptView when they run, so the same command acts on whichever area
// shows at that moment.
class ScriptDriver::Impl {
public:
    Impl(ScriptHost& host, std::ostream& out, bool flushEach, RecordingAudioDevice* sounds, RecordingUrlOpener* opened)
        : host_(host), view_(host), dump_(view_, sounds, opened), out_(out), flushEach_(flushEach) {}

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
            // Game time is counted at 60 frames a second and rounded to the nearest: 1.5 seconds
            // steps 90 frames, 0.008 seconds steps none.
            Frames(static_cast<int>(std::lround(seconds * 60)));
        } else if (cmd == "press" || cmd == "move" || cmd == "release" || cmd == "mouse") {
            // `mouse press X Y` and the like: the same events from a mouse, whose cursor
            // the held piece sits under (a finger's piece is lifted above it).
            const bool mouse = cmd == "mouse";
            // The word after `mouse` takes the place of the command, so one test and one parse
            // serve both pointers.
            if (mouse) in >> cmd;
            if (cmd != "press" && cmd != "move" && cmd != "release")
                throw ScriptError{"mouse needs press, move or release"};
            const float x = Float(in, "X", -kMaxPixels, kMaxPixels), y = Float(in, "Y", -kMaxPixels, kMaxPixels);
            End(in);
            host_.pointerKind = mouse ? PointerKind::Mouse : PointerKind::Finger;
            host_.Pointer(cmd == "press" ? PointerPhase::Down : cmd == "move" ? PointerPhase::Move : PointerPhase::Up,
                                {x, y});
            // Back to the default, so the drags and taps of later commands are made with a finger.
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
            // The rest of the line is taken as it stands, inner and trailing blanks included. Only
            // the one separating space goes, so two spaces before a name type one.
            std::getline(in, rest);
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            Type(rest);
        } else if (cmd == "focus") {
            std::string v;
            in >> v;
            if (v != "on" && v != "off") throw ScriptError{"focus wants on or off"};
            End(in);
            scene().PushFocus(v == "on");
            // One frame is stepped so that the scene has run with the new focus before the next
            // command.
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
            // Blanks are skipped first, so a space at the end of the line doesn't count as a
            // colour. Without a colour the -1 stays, which tells SetShape to keep the piece's
            // present one.
            if (in >> std::ws, !in.eof()) colour = Int(in, "a colour 0-7", 0, 7);
            End(in);
            SetShape(slot, pattern, colour);
        } else if (cmd == "cells") {
            const int colour = Int(in, "a colour 0-7", 0, 7);
            // The whole list is parsed before PlaceCells runs, so a bad index late in the line
            // leaves the board untouched.
            std::vector<int> cells;
            while (in >> std::ws, !in.eof()) cells.push_back(Int(in, "a cell index 0-63", 0, 63));
            if (cells.empty()) throw ScriptError{"cells needs at least one cell index"};
            PlaceCells(colour, cells);
        } else if (cmd == "seed") {
            // The generator as it was after DRAWS draws from SEED: how a replay starts.
            long long seed = -1, draws = -1;
            // Read as signed 64-bit numbers so that a negative seed is seen and refused, while
            // 4294967295 still fits.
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
            // The limit is twice the leaderboard's timeout plus two seconds, so the fallback of 10
            // gives 22. This is real time, not game time.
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
            else Print(json{{"cues", cues->TakeNew()}});
        } else if (cmd == "dump") {
            End(in);
            // This comes before the dump is made, so the printed state is not ahead of the disk.
            host_.Written();
            Print(dump_.Dump());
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
        // strtoll sets errno on overflow but doesn't clear it on success, so an older error would
        // otherwise be taken for this token's.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(token.c_str(), &end, 10);
        // *end is the first character not used, so "3x" is refused rather than read as 3. An empty
        // token means the line ended too soon, and the message then leaves out the "got" part.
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
        // strtod also accepts "nan" and "inf". NaN would pass both range comparisons, so it needs
        // the test of its own.
        if (token.empty() || *end || !std::isfinite(v) || v < min || v > max)
            throw ScriptError{std::string("expected a number for ") + what +
                              (token.empty() ? "" : ", got \"" + token + "\"")};
        return static_cast<float>(v);
    }
    // Called after the last argument and before the command acts, so a line with a word too many
    // has no effect. Trailing blanks are fine.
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
    bool MainShown() const { return view_.MainShown(); }
    Finger& finger() { return view_.finger(); }

    // Drags the piece in `slot` from home so that the top-left cell of its shape's
    // rectangle lies over board cell (row, col), holds it there while the overlaps are
    // seen, and lets go.
    template <class P>
    void PlacePiece(const std::vector<P*>& tray, int slot, int row, int col) {
        if (slot < 1 || slot > static_cast<int>(tray.size())) throw ScriptError{"no tray slot " + std::to_string(slot)};
        // Cells 0, 1 and 8 give the board's position and spacing, which is why all 64 must exist
        // first. Row and column are not held to the board here, so a script can also aim past its
        // edges.
        const auto cells = view_.BoardCells();
        if (cells.size() != 64) throw ScriptError{"the board is not built yet"};
        const P& piece = *tray[static_cast<std::size_t>(slot - 1)];
        const Finger::BoardFrame board = finger().FrameOf(*cells[0].object, *cells[1].object, *cells[8].object);
        finger().DragOnCanvas(finger().HomeOf(piece), finger().PointerFor(piece, board, row, col), {4, 6, true});
    }
    void Place(int slot, int row, int col) {
        // MainShown decides which tray the slot counts in. The two lists hold different piece
        // types, hence the template.
        if (MainShown()) PlacePiece(refs().shapeStorage->shapeList, slot, row, col);
        else if (refs().shapeStorageInstr) PlacePiece(refs().shapeStorageInstr->shapeList, slot, row, col);
        else throw ScriptError{"no tray slot " + std::to_string(slot)};
    }

    void StartFrom(int score, int streak, std::uint64_t draws) {
        ScoreManager* sm = refs().scoreManager;
        // Tested before anything is written, so a refused `start` changes nothing.
        if (!sm || !MainShown()) throw ScriptError{"start needs the main game shown"};
        sm->score = score;
        sm->totalCombo = streak;
        sm->ShowScore(score);
        // A streak of 3 or more shows the heart; a smaller one leaves it as it was and doesn't
        // hide it.
        if (refs().heart && streak >= 3) refs().heart->SetActive(true);
        Random& random = *scene().services().random;
        // The current seed is kept and only the draw count moves, so a `seed` line that sets
        // another seed has to come before `start`.
        random.Restore(random.seed(), draws);
        if (refs().gameKeeper) refs().gameKeeper->StartsAfterTutorial();
    }

    void Tap(const std::string& name) {
        // Finds only a control that can be seen. The error is printed, not thrown, so Run returns
        // normally.
        Button* b = finger().FindButton(name);
        if (!b) {
            Print(json{{"error", "no visible control is bound to " + name}});
            return;
        }
        finger().Tap(finger().CentreOf(b->gameObject()));
    }

    void Type(const std::string& text) {
        InputField* field = view_.VisibleField();
        if (!field) {
            Print(json{{"error", "no visible name field"}});
            return;
        }
        // A field that already has the focus is not tapped again. With empty text this tap is all
        // that happens.
        if (!field->isFocused()) {
            finger().Tap(finger().CentreOf(field->gameObject()));
        }
        // One character and one frame at a time, split by UTF-8 character and not by byte: "Zoë"
        // is four bytes but three steps.
        for (const std::string& ch : SplitUtf8(text)) {
            scene().PushText(ch);
            Frames(1);
        }
    }

    void SetShape(int slot, const std::string& pattern, int colour) {
        auto pieces = view_.TrayPieces();
        if (slot < 1 || slot > static_cast<int>(pieces.size())) throw ScriptError{"no tray slot " + std::to_string(slot)};
        if (colour > 7) throw ScriptError{"colour must be 0-7"};
        ShapeData data;
        // FromPattern answers the reason for a failure, or an empty string on success. A bad
        // pattern is thrown here, before the piece is touched.
        if (const std::string why = ShapeData::FromPattern(pattern, data); !why.empty()) throw ScriptError{why};
        const ScriptView::Piece& piece = pieces[slot - 1];
        // With no colour given, the sprite is read from the piece before the rebuild replaces its
        // squares.
        const Sprite* sprite = colour >= 0 ? art().Palette(colour) : view_.PieceSprite(*piece.object);
        piece.rebuild(data, sprite);  // the piece keeps its own copy
    }

    void PlaceCells(int colour, const std::vector<int>& indices) {
        const auto cells = view_.BoardCells();
        if (cells.size() != 64) throw ScriptError{"the board is not built yet"};
        // The squares are set directly, without a drag and without stepping a frame. Run has
        // already held the indices to 0-63.
        for (int i : indices) cells[static_cast<std::size_t>(i)].place(art().Palette(colour));
    }

    Scene& scene() const { return host_.scene(); }
    GameSceneRefs& refs() const { return host_.refs(); }
    const GameArt& art() const { return host_.art(); }

    ScriptHost& host_;
    // dump_ is constructed from view_, and members are built in the order they are declared, so
    // view_ must stay above it.
    ScriptView view_;
    StateDump dump_;
    std::ostream& out_;
    bool flushEach_;
};

// The host and the stream are held by reference, so both must outlive the driver.
ScriptDriver::ScriptDriver(ScriptHost& host, std::ostream& out, bool flushEach, RecordingAudioDevice* sounds,
                           RecordingUrlOpener* opened)
    : impl_(std::make_unique<Impl>(host, out, flushEach, sounds, opened)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares the name.
ScriptDriver::~ScriptDriver() = default;
void ScriptDriver::Run(const std::string& line) { impl_->Run(line); }

}  // namespace zel
