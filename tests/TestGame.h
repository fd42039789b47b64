// The one test scene: the whole game as BuildGameScene makes it for the program, on
// headless devices, a 1080 x 1920 screen and a fixed 60 Hz clock, with the finger the
// script driver uses. Helpers set the board and the tray through the game's own
// operations (a cell's ActivateSquare, a piece's RequesNewShape) and move pieces with
// pointer events the way a player's finger does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/AdmobManager.h"
#include "game/config/DeploymentSettings.h"
#include "game/config/GameSettings.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeCatalogue.h"
#include "game/shape/ShapeStorage.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/Finger.h"
#include "scene/GameScene.h"
#include "scene/MainArea.h"
#include "scene/Screens.h"
#include "scene/TutorialArea.h"

namespace zel::testing {

// A shape from rows of '#' (square) and '.' (empty), top row first, the catalogue's way.
inline ShapeData MakeShape(const std::vector<std::string>& rows) {
    std::string pattern;
    for (const std::string& r : rows) {
        if (!pattern.empty()) pattern += '/';
        for (char ch : r) pattern += ch == '#' ? '1' : ch == '.' ? '0' : ch;
    }
    ShapeData d;
    const std::string why = ShapeData::FromPattern(pattern, d);
    EXPECT_EQ(why, "") << "shape " << pattern;
    return d;
}

inline std::vector<ShapeData> ShippedCatalogue() {
    return LoadShapeCatalogue(DefaultShapeCataloguePath(ZELLORA_ASSET_DIR));
}

// A preference store that also remembers every integer write, and the best score each
// write to disk would have carried.
struct RecordingPrefs : PreferenceStore {
    std::vector<std::pair<std::string, int>> intWrites;
    std::vector<int> savedBest;
    void SetInt(const std::string& key, int value) override {
        intWrites.push_back({key, value});
        PreferenceStore::SetInt(key, value);
    }
    std::string Write() override {
        savedBest.push_back(GetInt("HighScore", -1));
        return {};
    }
};

// The main board and tray of a test scene, set and played through the game's own
// operations, and the clips it started: for any fixture `Self` with the built scene's
// `refs`, its `art`, `audio`, `scene`, `finger` and `Frames`.
template <class Self>
struct BoardHelpers {
    Grid& grid() const { return *self().refs.grid; }
    ShapeStorage& tray() const { return *self().refs.shapeStorage; }
    ScoreManager& score() const { return *self().refs.scoreManager; }
    Shape& piece(int slot) const { return *self().refs.shapeStorage->shapeList[static_cast<std::size_t>(slot)]; }
    GridSquare& cell(int row, int col) const { return self().refs.grid->cell(8 * row + col); }

    // Occupies cells through the cells' own placement, in the given colour.
    void Fill(const std::vector<int>& indices, int colour = 0) {
        for (int i : indices) self().refs.grid->cell(i).ActivateSquare(self().art.Palette(colour));
    }
    // Occupies a whole row except the listed columns.
    void FillRow(int row, const std::vector<int>& except = {}, int colour = 0) {
        for (int c = 0; c < 8; ++c) {
            bool skip = false;
            for (int e : except) skip = skip || e == c;
            if (!skip) Fill({8 * row + c}, colour);
        }
    }
    void FillColumn(int col, const std::vector<int>& exceptRows = {}, int colour = 0) {
        for (int r = 0; r < 8; ++r) {
            bool skip = false;
            for (int e : exceptRows) skip = skip || e == r;
            if (!skip) Fill({8 * r + col}, colour);
        }
    }
    // Gives slot k a shape in a palette colour, as a refill would.
    void Give(int slot, const ShapeData& shape, int colour = 0) { piece(slot).RequesNewShape(shape, self().art.Palette(colour)); }

    // Names of the clips started since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& s : self().audio.TakeNew()) out.push_back(s.clip);
        return out;
    }
    static int Count(const std::vector<std::string>& sounds, const std::string& name) {
        int n = 0;
        for (auto& s : sounds) n += s == name;
        return n;
    }
    int OccupiedCount() const {
        int n = 0;
        for (int i = 0; i < 64; ++i) n += self().refs.grid->cell(i).SquareOccupied;
        return n;
    }
    bool HoverShown(int index) const { return self().refs.grid->cell(index).CanWeUseThisSquare().first; }
    bool PreviewShown(int index) const { return self().refs.grid->cell(index).canCompletedImage->gameObject().activeSelf(); }

    // ---- moving the main tray's pieces ----
    Finger::BoardFrame Board() const {
        const auto& cells = grid().cells();
        return self().finger->FrameOf(*cells[0], *cells[1], *cells[8]);
    }
    // Where slot k sits at home, and the pointer that holds it with its shape's rectangle
    // cell (0, 0) over board cell (row, col); screen pixels.
    Vec2 HomeOf(int slot) const { return self().finger->ScreenOfCanvas(self().finger->HomeOf(piece(slot))); }
    Vec2 PointerFor(int slot, int row, int col) const {
        return self().finger->ScreenOfCanvas(self().finger->PointerFor(piece(slot), Board(), row, col));
    }
    void Press(int slot) { self().finger->Press(HomeOf(slot)); }
    // Press and drag to the place; the piece stays held while the physics sees it.
    void Hold(int slot, int row, int col) {
        self().finger->DragOnCanvas(self().finger->HomeOf(piece(slot)), self().finger->PointerFor(piece(slot), Board(), row, col), {4, 4, false});
    }
    // While holding, move to another place.
    void MoveHeld(int slot, int row, int col) {
        self().finger->MoveTo(PointerFor(slot, row, col));
        self().Frames(3);
    }
    void Release() { self().finger->Release(self().scene->input().pointerPosition); }
    void Drag(int slot, int row, int col) {
        Hold(slot, row, col);
        Release();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
};

// A language's catalogue as the build compiled it from po/ (empty when it has none).
inline std::string BuiltCatalogue(const std::string& language) {
    std::ifstream in(std::string(ZELLORA_LOCALE_DIR) + "/" + language + "/LC_MESSAGES/zellora.mo", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TestGame : Finger::Hand, BoardHelpers<TestGame> {
    struct Options {
        PreferenceStore* prefs = nullptr;  // null: the game's own recording store
        std::uint32_t seed = 7;
        std::vector<ShapeData> catalogue;  // empty: the shipped catalogue
        DeploymentSettings deployment;
        std::function<void(GameSceneRefs&)> beforeWake;  // sees the built objects before they wake
        int storedBest = 0;  // written into the game's own store before it starts (0: none)
        int startFrames = 2;
        bool play = false;  // then tap Play on the home screen
    };

    RecordingAudioDevice audio;
    RecordingUrlOpener url;
    RecordingTextInput text;
    Log log;
    Random random;
    RecordingPrefs ownPrefs;
    PreferenceStore& store;
    GameArt art{ZELLORA_ASSET_DIR};
    DeploymentSettings deployment;
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;
    std::unique_ptr<Finger> finger;

    explicit TestGame(Options o)
        : random(o.seed), store(o.prefs ? *o.prefs : ownPrefs), deployment(std::move(o.deployment)) {
        if (o.storedBest > 0 && !o.prefs) ownPrefs.PreferenceStore::SetInt("HighScore", o.storedBest);
        Services s;
        s.audio = &audio;
        s.prefs = &store;
        s.log = &log;
        s.random = &random;
        s.url = &url;
        s.textInput = &text;
        s.appIdentifier = deployment.appIdentifier;
        s.catalogue = BuiltCatalogue;  // the build's own translations
        scene = std::make_unique<Scene>(s);
        scene->SetScreenSize(VirtualScreen::kWidth, VirtualScreen::kHeight);
        GameSceneOptions build;
        build.catalogue = o.catalogue.empty() ? ShippedCatalogue() : std::move(o.catalogue);
        build.beforeWake = std::move(o.beforeWake);
        refs = BuildGameScene(*scene, art, deployment, std::move(build));
        finger = std::make_unique<Finger>(refs, *this, Finger::Screen::Scene);
        Frames(o.startFrames);
        if (o.play) PlayMainGame();
    }
    TestGame() : TestGame(Options{}) {}
    ~TestGame() override {
        scene.reset();
    }

    // ---- time ----
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    // Game time passes in whole frames of 1/60 s.
    void Seconds(double s) { Frames(static_cast<int>(std::lround(s * 60))); }

    // ---- the finger ----
    void Pointer(PointerPhase phase, Vec2 screen) override {
        scene->PushPointer(phase, screen);
        Frames(1);
    }
    void PressKey(Key key) {
        scene->PushKey(key);
        Frames(1);
    }
    Vec2 ScreenOf(const GameObject& o) const { return finger->ScreenOf(o.WorldPosition()); }
    // Screen point of a place given in the canvas frame (design units).
    Vec2 ScreenOfDesign(Vec2 p) const { return finger->ScreenOfCanvas(p); }
    Button* FindButton(const std::string& operation) const { return finger->FindButton(operation); }
    // Presses and releases at the centre of the shown control bound to `operation`,
    // after checking that nothing covers it there.
    void Tap(const std::string& operation) {
        Button* b = FindButton(operation);
        ASSERT_NE(b, nullptr) << "no shown control for " << operation;
        const Vec2 at = finger->CentreOf(b->gameObject());
        const GameObject* top = finger->TopmostAt(at);
        ASSERT_EQ(top, &b->gameObject()) << operation << " is covered by " << (top ? top->name : "nothing") << (top && top->parent() ? " in " + top->parent()->name : "");
        finger->Tap(at);
    }
    // A finger drag from `from` to `to` (screen pixels), held there until the overlaps
    // are reported, then let go.
    void DragOnScreen(Vec2 from, Vec2 to) { finger->DragOnScreen(from, to, {8, 4, true}); }
    bool Shown(const GameObject* o) const { return o && o->activeInHierarchy(); }
    bool Shown(const Component* c) const { return c && c->gameObject().activeInHierarchy(); }

    // ---- the main game ----
    // A returning player's first game: Play on the home screen, as a player taps it.
    void PlayMainGame() {
        Tap("GameManager.Play");
        ASSERT_TRUE(Shown(refs.mainGame)) << "the main game is not shown after Play";
    }
    GameManager& gm() const { return *refs.gameManager; }
    AdmobManager& admob() const { return *refs.admobManager; }
};

// A returning player's main game on a catalogue of the given shapes: the store holds a
// best score of 1 (so Play skips the tutorial) and Play has been tapped.
inline TestGame::Options MainGame(std::vector<ShapeData> catalogue, std::uint32_t seed = 7,
                                  std::function<void(GameSceneRefs&)> beforeWake = {}) {
    TestGame::Options o;
    o.catalogue = std::move(catalogue);
    o.seed = seed;
    o.beforeWake = std::move(beforeWake);
    o.storedBest = 1;
    o.play = true;
    return o;
}

// Pop-up copies in their layer over the game, by their template's name.
inline std::vector<GameObject*> PopUps(const TestGame& s, const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& ch : s.refs.popUps->children())
        if (ch->name == name) out.push_back(ch.get());
    return out;
}

inline std::string TextOf(const GameObject* o) { return o->GetComponent<RichText>()->text; }

// Plays placements that clear a given number of lines (0, 1, 2, 3 or 6) on a board
// prepared cell by cell, using the tray's slots in turn.
struct LinePlayer {
    TestGame& s;
    int slot = 0;
    int emptyColumn = 0;

    void Drop(const ShapeData& shape, int row, int col, int colour) {
        s.Give(slot, shape, colour);
        s.Drag(slot, row, col);
        slot = (slot + 1) % 3;
    }
    void Place(int lines, int colour = 1) {
        switch (lines) {
            case 0: Drop(MakeShape({"#"}), 7, emptyColumn++, colour); break;
            case 1:
                s.FillRow(3, {5});
                Drop(MakeShape({"#"}), 3, 5, colour);
                break;
            case 2:
                s.FillRow(3, {5});
                s.FillColumn(5, {3});
                Drop(MakeShape({"#"}), 3, 5, colour);
                break;
            case 3:
                for (int r = 0; r < 3; ++r) s.FillRow(r, {0});
                Drop(MakeShape({"#", "#", "#"}), 2, 0, colour);
                break;
            case 6:
                for (int r = 0; r < 3; ++r) s.FillRow(r, {0, 1, 2});
                for (int c = 0; c < 3; ++c) s.FillColumn(c, {0, 1, 2});
                Drop(MakeShape({"###", "###", "###"}), 2, 0, colour);
                break;
            default: FAIL() << "no set-up for " << lines << " lines";
        }
    }
    Vec2 ReleasePoint() const {
        return ScreenPointToLocalPointInRectangle(*s.refs.canvas, s.scene->input().pointerPosition, *s.refs.uiCamera);
    }
};

// The game on a store of the test's own (what a launch finds on the device).
inline TestGame::Options OnStore(PreferenceStore& prefs, DeploymentSettings deployment = {}) {
    TestGame::Options o;
    o.prefs = &prefs;
    o.deployment = std::move(deployment);
    return o;
}

// A test of launches on one device: the store outlives each launch of the game, so a
// test can quit and start again on what the last run left.
struct LaunchTest : ::testing::Test {
    MemoryPreferenceStore prefs;
    std::unique_ptr<TestGame> s;
    void TearDown() override { s.reset(); }
    // Starts the game (again) on the store.
    void Launch(DeploymentSettings deployment = {}) {
        s.reset();
        s = std::make_unique<TestGame>(OnStore(prefs, std::move(deployment)));
    }
};

}  // namespace zel::testing
