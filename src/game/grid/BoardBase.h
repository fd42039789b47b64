// What the main board and the tutorial board share: making and laying out the 64 cells,
// the all-or-nothing hover count, placing the held piece, clearing full rows and columns
// with the streak scoring, the completion preview and the fit test. The rules themselves
// (which lines are full, what a clear earns, where a shape fits) are the plain model's in
// game/rules; the board reads its cells into it, asks, and shows the answer. Each board
// supplies which cells take a piece, whether it takes drops now, and its own reactions
// (sound on placement, what three plain placements do, the end of the fit test).
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/common/CameraShake.h"
#include "game/common/GameContext.h"
#include "game/events/GameEvents.h"
#include "game/grid/LineIndicator.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/rules/BoardState.h"
#include "game/rules/Scoring.h"
#include "game/score/ScoreManager.h"
#include "game/shape/ShapeData.h"

namespace zel {

template <class Derived, class Cell, class Tray, class Piece>
class BoardBase : public Behaviour<Derived> {
public:
    using Line = std::array<int, 8>;
    using Lines = std::vector<Line>;

    // The game's board of this kind; set when the first one wakes, cleared when it is destroyed.
    static Derived*& Ins(Scene& scene) { return GameContext::Of(scene).Ins<Derived>(); }

    Tray* shapeStorage = nullptr;
    CameraShake* cameraShake = nullptr;
    int columns = 8;
    int rows = 8;
    float squareGap = 0;  // kept for the scene; the layout does not use it
    GameObject* gridSquare = nullptr;  // cell template
    Vec2 startPosition{};
    float squareScale = 0.5f;
    float everySquareOffset = 0;
    Camera* UiCamera = nullptr;
    const Sprite* lineCanCompleted = nullptr;  // the picture the completion preview shows

    void CreateGrid() {
        SpawnGridSquares();
        SetGridSquarePositon();
    }
    void ResetGrid() {
        for (Cell* sq : _gridSquare) {
            sq->Deactivate();
            sq->clearOccupied();
        }
    }
    // True when the held piece covers exactly as many free cells that take it as it has squares.
    bool CheckIsActivateHover() const {
        if (!TakesDrop()) return false;
        int selected = 0;
        for (const Cell* sq : _gridSquare)
            if (sq->Selected && !sq->SquareOccupied && CellTakesPiece(sq->SquareIndex)) ++selected;
        const Piece* held = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
        return held && held->TotalSquareNumber == selected;
    }
    // Every overlap report of every cell asks for this, many times a frame while a piece is
    // held: the line lists are the board's own, made once.
    void CheckIfAnyLineCanCompleted() {
        if (lines_.first.empty()) lines_ = ListLines();
        CheckCanCompleted(lines_.first, lines_.second);
    }
    // Rows bottom to top, then columns left to right; fresh lists on every call.
    std::pair<Lines, Lines> ListLines() const {
        Lines rowLines, columnLines;
        rowLines.reserve(8);
        columnLines.reserve(8);
        for (const auto& row : _lineIndicator->line_data) rowLines.push_back(row);
        for (int c : _lineIndicator->columnIndexes) columnLines.push_back(_lineIndicator->GetVerticalLine(c));
        return {std::move(rowLines), std::move(columnLines)};
    }
    bool CheckIfShapeCanBePlacedOnGrid(const Piece& currentShape) const;
    // True, after reactivating the piece, when it is waiting and fits somewhere.
    bool CheckSpawnShape(Piece* shapeIndex) {
        const bool waiting = shapeIndex->IsAnyOfShapeSquareActive();
        const bool fits = CheckIfShapeCanBePlacedOnGrid(*shapeIndex);
        if (waiting && fits) shapeIndex->ActivateShape();
        return waiting && fits;
    }

    // The cell with `index` (8 * row + column), row 0 at the bottom.
    Cell& cell(int index) const { return *_gridSquare[static_cast<std::size_t>(index)]; }
    // The taken cells, as the rules read the board.
    CellMask Occupied() const {
        CellMask m = 0;
        for (const Cell* sq : _gridSquare)
            if (sq->SquareOccupied) m |= CellMask{1} << sq->SquareIndex;
        return m;
    }
    Vec2 step() const { return _offset; }

    void Awake() override {
        if (!Ins(this->scene())) Ins(this->scene()) = static_cast<Derived*>(this);
    }
    void OnDestroy() override {
        if (Ins(this->scene()) == this) Ins(this->scene()) = nullptr;
    }

protected:
    Vec2 _offset{};
    std::vector<Cell*> _gridSquare;
    std::vector<GameObject*> cellObjects_;  // the same cells' objects, in the same order
    LineIndicator* _lineIndicator = nullptr;
    std::pair<Lines, Lines> lines_;  // ListLines(), for the preview
    bool previewShown_ = true;       // some overlay may show: the next wipe must look at every cell
    GameObject* ownRect_ = nullptr;
    float shakeDuration_ = 0.4f;  // camera shake for a streak of three or more
    float shakeMagnitude_ = 3;

    // Whether the cell with `index` can take a square of the held piece.
    virtual bool CellTakesPiece(int) const { return true; }
    // Whether a drop can be taken at all just now.
    virtual bool TakesDrop() const { return true; }
    // Just before an accepted drop is scored.
    virtual void OnPlacing() {}
    // An accepted drop of `piece` onto the cells `shown` (cell indices), before scoring.
    virtual void OnAccepted(const Piece&, const std::vector<int>&) {}
    // The end of an accepted drop: scored, cleared and the fit test made.
    virtual void AfterPlacement() {}
    // What the third placement in a row without a clear does to the streak.
    virtual PlainRun plainRun() const = 0;
    // After the clear has been scored, before the fit test.
    virtual void AfterScoring() {}
    // No waiting piece fits anywhere.
    virtual void OnNoPieceFits() = 0;
    // Whether the preview also needs the held piece's hover to be accepted.
    virtual bool PreviewNeedsAcceptedHover() const { return true; }

    // The board's own rectangle and index tables, then the cells, made and laid out.
    void StartBoard() {
        ownRect_ = &this->gameObject();
        _lineIndicator = this->gameObject().template GetComponent<LineIndicator>();
        SpawnGridSquares();
        SetGridSquarePositon();
    }
    // The held piece let go over the board.
    void PlaceHeldPiece();
    std::vector<std::vector<int>> GetAllSquareCombination(int columns, int rows) const;

private:
    void SpawnGridSquares();
    void SetGridSquarePositon();
    int CheckIfSquareAreCompleted(const Lines& data_rows, const Lines& data_columns);
    void CheckIfAnyLineIsCompleted();
    void CheckCanCompleted(const Lines& data1, const Lines& data2);
    void CheckIfPlayerLost();
    static ScoreFields FieldsOf(const ScoreManager& sm) {
        return {sm.score, sm.totalCombo, sm.normal, sm.scoreCombo, sm.completedLines};
    }
    static void Keep(ScoreManager& sm, const ScoreFields& f) {
        sm.score = f.score, sm.totalCombo = f.totalCombo, sm.normal = f.normal;
        sm.scoreCombo = f.scoreCombo, sm.completedLines = f.completedLines;
    }
    // Every cell bursts and loses its looks, then every cell is freed.
    void ClearLine(const Line& line, void (Cell::*burst)()) {
        for (int index : line) {
            (cell(index).*burst)();
            cell(index).Deactivate();
        }
        for (int index : line) cell(index).clearOccupied();
    }
    bool LineIs(const Line& line, bool Cell::*flag) const {
        for (int index : line)
            if (!(cell(index).*flag)) return false;
        return true;
    }
};

// ---- layout ------------------------------------------------------------------------------

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::SpawnGridSquares() {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            GameObject* copy = this->scene().Instantiate(*gridSquare);
            C* sq = copy->GetComponent<C>();
            cellObjects_.push_back(copy);
            _gridSquare.push_back(sq);
            sq->SquareIndex = r * columns + c;
            copy->SetParent(&this->gameObject(), true);
            copy->transform.localScale = {squareScale, squareScale, squareScale};
        }
    }
}

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::SetGridSquarePositon() {
    if (cellObjects_.empty()) return;
    const GameObject& first = *cellObjects_.front();
    _offset.x = first.RectSize().x * first.transform.localScale.x + everySquareOffset;
    _offset.y = first.RectSize().y * first.transform.localScale.y + everySquareOffset;
    int c = 0, r = 0;
    for (GameObject* square : cellObjects_) {
        if (c + 1 > columns) {
            ++r;
            c = 0;
        }
        const Vec2 p{startPosition.x + static_cast<float>(c) * _offset.x, startPosition.y + static_cast<float>(r) * _offset.y};
        square->SetAnchoredPosition(p);
        square->transform.localPosition = {p.x, p.y, 0};
        ++c;
    }
}

// ---- placement ---------------------------------------------------------------------------

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::PlaceHeldPiece() {
    std::vector<int> shown;
    for (C* sq : _gridSquare) {
        if (sq->CanWeUseThisSquare().first && CellTakesPiece(sq->SquareIndex)) {
            shown.push_back(sq->SquareIndex);
            sq->Selected = false;
        }
    }
    P* piece = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    if (!piece) return;
    if (!TakesDrop() || piece->TotalSquareNumber != static_cast<int>(shown.size())) {
        GameEvents::Of(this->scene()).MoveShapeToStartPosition.Raise();
        return;
    }

    OnPlacing();
    OnAccepted(*piece, shown);
    ScoreManager& sm = *ScoreManager::Ins(this->scene());
    ScoreFields fields = FieldsOf(sm);
    ScorePlacement(fields, piece->TotalSquareNumber);
    Keep(sm, fields);
    sm.ShowScore(sm.score);
    for (int index : shown) {
        C& sq = cell(index);
        sq.ActivateSquare(sq.CanWeUseThisSquare().second);
    }

    int waiting = 0;
    for (P* s : shapeStorage->shapeList)
        if (s->IsOnStartPosition() && s->IsAnyOfShapeSquareActive()) ++waiting;
    // The tray refills (with its fit tests) before any line is cleared.
    if (waiting > 0)
        GameEvents::Of(this->scene()).SetShapeInactivate.Raise();
    else
        GameEvents::Of(this->scene()).RequestNewShape.Raise();
    CheckIfAnyLineIsCompleted();
    AfterPlacement();
}

// ---- line clearing and scoring -----------------------------------------------------------

template <class D, class C, class T, class P>
int BoardBase<D, C, T, P>::CheckIfSquareAreCompleted(const Lines& data_rows, const Lines& data_columns) {
    // The full lines are all found first, so a cell where a full row and column cross
    // belongs to both and bursts twice.
    BoardState board;
    board.occupied = Occupied();
    const FullLines full = board.Full();
    for (std::size_t r = 0; r < data_rows.size(); ++r)
        if ((full.rows >> r) & 1) ClearLine(data_rows[r], &C::SpawnEmit_row);
    for (std::size_t c = 0; c < data_columns.size(); ++c)
        if ((full.columns >> c) & 1) ClearLine(data_columns[c], &C::SpawnEmit_column);
    return full.Count();
}

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::CheckIfAnyLineIsCompleted() {
    Vec2 release{};
    if (UiCamera && ownRect_ && ownRect_->parent())
        release = ScreenPointToLocalPointInRectangle(*ownRect_->parent(), this->scene().input().pointerPosition, *UiCamera);

    const auto lines = ListLines();
    const int n = CheckIfSquareAreCompleted(lines.first, lines.second);
    ScoreManager& sm = *ScoreManager::Ins(this->scene());
    ScoreFields fields = FieldsOf(sm);
    const ClearAward award = ScoreClear(fields, n, plainRun());
    Keep(sm, fields);

    if (award.comboClip >= 0 && AudioManager::Ins(this->scene()) && !AudioManager::Ins(this->scene())->AudioCombo.empty()) {
        const auto& clips = AudioManager::Ins(this->scene())->AudioCombo;
        const int i = std::min(award.comboClip, static_cast<int>(clips.size()) - 1);
        AudioManager::Ins(this->scene())->PlaySFX(clips[static_cast<std::size_t>(i)]);
    }
    Image* heart = GameManager::Ins(this->scene()) ? GameManager::Ins(this->scene())->Heart : nullptr;
    if (award.heartShown && heart) heart->gameObject().SetActive(true);
    if (award.shake && cameraShake) this->StartCoroutine(cameraShake->Shake(shakeDuration_, shakeMagnitude_));
    if (award.heartHidden && heart) heart->gameObject().SetActive(false);

    if (n > 0) {
        sm.ShowScore(sm.score);
        // The first clear of a streak shows its points at once; a later one shows the combo
        // number first, whose pop-up brings the points when it is done.
        if (award.firstOfStreak)
            sm.ShowScoreTextPro(award.points, {release.x, release.y + 100, 0});
        else
            sm.ShowComboTextPro(award.comboText);
    }
    AfterScoring();
    CheckIfPlayerLost();
}

// ---- completion preview ------------------------------------------------------------------

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::CheckCanCompleted(const Lines& data1, const Lines& data2) {
    // Rows first, then columns; nothing below changes a cell's isCheck, so a line found
    // completable stays so for the whole refresh.
    auto eachLine = [&](auto&& visit) {
        for (const Line& line : data1) visit(line);
        for (const Line& line : data2) visit(line);
    };
    bool anyCompletable = false;
    eachLine([&](const Line& line) { anyCompletable = anyCompletable || LineIs(line, &C::isCheck); });

    if (!anyCompletable || (PreviewNeedsAcceptedHover() && !CheckIsActivateHover())) {
        // Only a refresh shows overlays: when none did since the last wipe, none shows.
        if (!previewShown_) return;
        eachLine([&](const Line& line) {
            for (int index : line) cell(index).canCompletedImage->gameObject().SetActive(false);
        });
        previewShown_ = false;
        return;
    }
    previewShown_ = true;
    eachLine([&](const Line& line) {
        if (!LineIs(line, &C::isCheck)) return;
        for (int index : line) {
            const C& sq = cell(index);
            if (sq.Selected && !sq.SquareOccupied) {
                lineCanCompleted = sq.hoverImage->sprite;
                break;
            }
        }
        for (int index : line) {
            Image* overlay = cell(index).canCompletedImage;
            overlay->sprite = lineCanCompleted;
            overlay->gameObject().SetActive(true);
        }
    });
}

// ---- fit test ----------------------------------------------------------------------------

template <class D, class C, class T, class P>
std::vector<std::vector<int>> BoardBase<D, C, T, P>::GetAllSquareCombination(int columns_, int rows_) const {
    std::vector<std::vector<int>> windows;
    int r0 = 0, c0 = 0, count = 0;
    while (r0 + rows_ <= 8) {
        std::vector<int> window;
        for (int r = r0; r < r0 + rows_; ++r)
            for (int c = c0; c < c0 + columns_; ++c)
                window.push_back(_lineIndicator->line_data_check[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        windows.push_back(std::move(window));
        if (c0 + columns_ >= 8) {
            ++r0;
            c0 = 0;
        } else {
            ++c0;
        }
        if (++count >= 101) break;
    }
    return windows;
}

template <class D, class C, class T, class P>
bool BoardBase<D, C, T, P>::CheckIfShapeCanBePlacedOnGrid(const P& currentShape) const {
    return PieceShape::From(currentShape.CurrentShapeData).FitsSomewhere(Occupied());
}

template <class D, class C, class T, class P>
void BoardBase<D, C, T, P>::CheckIfPlayerLost() {
    int fitting = 0;
    for (P* piece : shapeStorage->shapeList) {
        if (piece->IsAnyOfShapeSquareActive() && CheckIfShapeCanBePlacedOnGrid(*piece)) {
            piece->ActivateShape();
            ++fitting;
        }
    }
    if (fitting == 0) OnNoPieceFits();
}

}  // namespace zel
