// The main area alone, with a stand-in game manager that only lends its heart badge
// and no kept game: the best score's own store writes, seen apart from the kept game's
// (which writes the store after every placement). Everything else uses tests/TestGame.h.
#pragma once

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "game/config/AdmobManager.h"
#include "game/config/GameSettings.h"
#include "game/events/GameEvents.h"
#include "game/grid/Grid.h"
#include "game/grid/GridSquare.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeCatalogue.h"
#include "game/shape/ShapeStorage.h"
#include "platform/headless/HeadlessDevices.h"
#include "scene/GameArt.h"
#include "scene/GameScene.h"
#include "scene/MainArea.h"
#include "../../TestGame.h"

namespace zel::testing::partial {

struct MainAreaScene {
    Log log;
    Random random;
    RecordingPrefs prefs;
    RecordingAudioDevice audio;
    GameArt art{ZELLORA_ASSET_DIR};
    std::unique_ptr<Scene> scene;
    GameSceneRefs refs;
    AdmobManager* admob = nullptr;
    GameManager* gameManager = nullptr;

    // `beforeLoad` may change the scene's layout before it wakes (e.g. move a tray slot).
    explicit MainAreaScene(std::vector<ShapeData> catalogue, std::uint32_t seed = 7,
                           const std::function<void(GameSceneRefs&)>& beforeLoad = {})
        : random(seed) {
        GameConfig::Reset();
        Services s;
        s.audio = &audio;
        s.prefs = &prefs;
        s.log = &log;
        s.random = &random;
        scene = std::make_unique<Scene>(s);
        scene->BeginLoad();
        BuildBase(*scene, art, refs);
        BuildMainArea(refs, std::move(catalogue));
        admob = scene->CreateObject("AdmobManager", refs.managers)->AddComponent<AdmobManager>();
        // The real game manager is the flow's business; here it only holds the heart.
        GameObject* gm = scene->CreateObject("GameManagerStandIn", refs.managers);
        gm->SetActive(false);
        gameManager = gm->AddComponent<GameManager>();
        gameManager->Heart = refs.heart->GetComponent<Image>();
        if (beforeLoad) beforeLoad(refs);
        scene->EndLoad();
        GameManager::Ins = gameManager;
        scene->Frame(1.f / 60);
    }
    ~MainAreaScene() {
        if (GameManager::Ins == gameManager) GameManager::Ins = nullptr;
        scene.reset();
        GameConfig::Reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.f / 60);
    }
    // Game time passes in whole frames of 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    Grid& grid() const { return *refs.grid; }
    ShapeStorage& tray() const { return *refs.shapeStorage; }
    ScoreManager& score() const { return *refs.scoreManager; }
    Shape& piece(int slot) const { return *refs.shapeStorage->shapeList[static_cast<std::size_t>(slot)]; }
    GridSquare& cell(int row, int col) const { return refs.grid->cell(8 * row + col); }

    // Occupies cells through the cells' own placement, in the given colour.
    void Fill(const std::vector<int>& indices, int colour = 0) {
        for (int i : indices) refs.grid->cell(i).ActivateSquare(art.Palette(colour));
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
    void Give(int slot, const ShapeData& shape, int colour = 0) { piece(slot).RequesNewShape(shape, art.Palette(colour)); }

    // Names of the clips started since the last call.
    std::vector<std::string> Sounds() {
        std::vector<std::string> out;
        for (auto& s : audio.TakeNew()) out.push_back(s.clip);
        return out;
    }
    static int Count(const std::vector<std::string>& sounds, const std::string& name) {
        int n = 0;
        for (auto& s : sounds) n += s == name;
        return n;
    }
    int OccupiedCount() const {
        int n = 0;
        for (int i = 0; i < 64; ++i) n += refs.grid->cell(i).SquareOccupied;
        return n;
    }
    bool HoverShown(int index) const { return refs.grid->cell(index).CanWeUseThisSquare().first; }
    bool PreviewShown(int index) const { return refs.grid->cell(index).canCompletedImage->gameObject().activeSelf(); }
};

// Moves pieces with pointer events: press on the piece at home, drag it so that its
// shape's top-left rectangle cell lies over a board cell, let the physics see it, let go.
struct BoardDriver {
    MainAreaScene& s;

    Vec2 CanvasToScreen(Vec2 canvasLocal) const {
        const Vec2 w = s.refs.canvas->WorldMatrix().Apply(canvasLocal);
        return s.refs.uiCamera->WorldToScreen({w.x, w.y, 0}, s.scene->screenWidth(), s.scene->screenHeight());
    }
    Vec2 WorldToCanvas(Vec3 world) const { return s.refs.canvas->WorldMatrix().Inverse().Apply({world.x, world.y}); }

    // Canvas position of board cell (row, col), also beyond the board's edge.
    Vec2 CellCanvas(int row, int col) const {
        const Vec2 c0 = WorldToCanvas(s.grid().cells()[0]->WorldPosition());
        const Vec2 c1 = WorldToCanvas(s.grid().cells()[1]->WorldPosition());
        const Vec2 c8 = WorldToCanvas(s.grid().cells()[8]->WorldPosition());
        return {c0.x + static_cast<float>(col) * (c1.x - c0.x), c0.y + static_cast<float>(row) * (c8.y - c0.y)};
    }

    // The pointer that holds slot k with its rectangle cell (0, 0) over board cell (row, col).
    Vec2 PointerFor(int slot, int row, int col) const {
        const Shape& p = s.piece(slot);
        const ShapeData& d = p.CurrentShapeData;
        int r0 = -1, c0 = -1;
        for (int r = 0; r < d.rows && r0 < 0; ++r)
            for (int c = 0; c < d.columns; ++c)
                if (d.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)]) {
                    r0 = r, c0 = c;
                    break;
                }
        // The first square of the pool shows the first filled cell; rows count down.
        const Vec3 sq = p.squares().front()->transform.localPosition;
        const Vec3 held = p.ShapeSelectedScale;
        const Vec2 target = CellCanvas(row - r0, col + c0);
        const Vec2 piecePos{target.x - sq.x * held.x, target.y - sq.y * held.y};
        return CanvasToScreen({piecePos.x - p.offset.x, piecePos.y - p.offset.y});
    }
    Vec2 HomeOf(int slot) const {
        return CanvasToScreen(WorldToCanvas(s.piece(slot).gameObject().WorldPosition()));
    }

    void Press(int slot) {
        s.scene->PushPointer(PointerPhase::Down, HomeOf(slot));
        s.Frames(1);
    }
    // Press and drag to the place; the piece stays held.
    void Hold(int slot, int row, int col) {
        const Vec2 from = HomeOf(slot);
        const Vec2 to = PointerFor(slot, row, col);
        s.scene->PushPointer(PointerPhase::Down, from);
        s.Frames(1);
        for (int i = 1; i <= 4; ++i) {
            const float t = static_cast<float>(i) / 4;
            s.scene->PushPointer(PointerPhase::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            s.Frames(1);
        }
        s.Frames(4);  // a few physics steps over the cells
    }
    // While holding, move to another place.
    void MoveHeld(int slot, int row, int col) {
        s.scene->PushPointer(PointerPhase::Move, PointerFor(slot, row, col));
        s.Frames(4);
    }
    void Release() {
        s.scene->PushPointer(PointerPhase::Up, s.scene->input().pointerPosition);
        s.Frames(1);
    }
    void Drag(int slot, int row, int col) {
        Hold(slot, row, col);
        Release();
    }
};

}  // namespace zel::testing::partial
