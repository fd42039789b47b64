// Main board behaviour: layout, hover and placement, line clearing and scoring, the
// completion preview, and the fit test that ends the game.
#include "game/grid/Grid.h"

#include <algorithm>
#include <string>

#include "engine/scene.h"
#include "game/common/CameraShake.h"
#include "game/config/AdmobManager.h"
#include "game/events/GameEvents.h"
#include "game/grid/GridSquare.h"
#include "game/grid/LineIndicator.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/score/ScoreManager.h"
#include "game/shape/Shape.h"
#include "game/shape/ShapeStorage.h"

namespace zel {

namespace {

void PlaySound(const AudioClip* clip) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(clip);
}

void ShowHeart(bool on) {
    if (GameManager::Ins && GameManager::Ins->Heart) GameManager::Ins->Heart->gameObject().SetActive(on);
}

}  // namespace

// ---- layout ------------------------------------------------------------------------------

void Grid::Awake() {
    if (!Ins) Ins = this;
}

void Grid::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void Grid::OnEnable() { GameEvents::CheckIfShapeCanBePlace.Subscribe(this, &Grid::CheckIfShapeCanBePlace); }
void Grid::OnDisable() { GameEvents::CheckIfShapeCanBePlace.Unsubscribe(this, &Grid::CheckIfShapeCanBePlace); }

void Grid::Start() {
    ownRect_ = &gameObject();
    _lineIndicator = gameObject().GetComponent<LineIndicator>();
    SpawnGridSquares();
    SetGridSquarePositon();
    if (NoSpace) NoSpace->SetActive(false);
}

void Grid::CreateGrid() {
    SpawnGridSquares();
    SetGridSquarePositon();
}

GridSquare& Grid::cell(int index) const { return *_gridSquare[static_cast<std::size_t>(index)]->GetComponent<GridSquare>(); }

void Grid::SpawnGridSquares() {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            GameObject* copy = scene().Instantiate(*gridSquare);
            _gridSquare.push_back(copy);
            copy->GetComponent<GridSquare>()->SquareIndex = r * columns + c;
            copy->SetParent(&gameObject(), true);
            copy->transform.localScale = {squareScale, squareScale, squareScale};
        }
    }
}

void Grid::SetGridSquarePositon() {
    if (_gridSquare.empty()) return;
    const GameObject& first = *_gridSquare.front();
    _offset.x = first.RectSize().x * first.transform.localScale.x + everySquareOffset;
    _offset.y = first.RectSize().y * first.transform.localScale.y + everySquareOffset;
    int c = 0, r = 0;
    for (GameObject* square : _gridSquare) {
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

void Grid::ResetGrid() {
    for (GameObject* o : _gridSquare) {
        GridSquare& sq = *o->GetComponent<GridSquare>();
        sq.Deactivate();
        sq.Selected = false;
        sq.SquareOccupied = false;
        sq.isCheck = false;
    }
}

// ---- hover and placement -----------------------------------------------------------------

bool Grid::CheckIsActivateHover() const {
    int selected = 0;
    for (GameObject* o : _gridSquare) {
        const GridSquare& sq = *o->GetComponent<GridSquare>();
        if (sq.Selected && !sq.SquareOccupied) ++selected;
    }
    const Shape* held = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    return held && held->TotalSquareNumber == selected;
}

void Grid::CheckIfShapeCanBePlace() {
    std::vector<int> shown;
    for (GameObject* o : _gridSquare) {
        GridSquare& sq = *o->GetComponent<GridSquare>();
        if (sq.CanWeUseThisSquare().first) {
            shown.push_back(sq.SquareIndex);
            sq.Selected = false;
        }
    }
    Shape* piece = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    if (!piece) return;
    if (piece->TotalSquareNumber != static_cast<int>(shown.size())) {
        GameEvents::MoveShapeToStartPosition.Raise();
        return;
    }

    PlaySound(AudioManager::Ins ? AudioManager::Ins->put : nullptr);
    ScoreManager& sm = *ScoreManager::Ins;
    sm.normal += 1;
    sm.score += piece->TotalSquareNumber;
    sm.ShowScore(sm.score);
    for (int index : shown) {
        GridSquare& sq = cell(index);
        sq.ActivateSquare(sq.CanWeUseThisSquare().second);
    }

    int waiting = 0;
    for (Shape* s : shapeStorage->shapeList)
        if (s->IsOnStartPosition() && s->IsAnyOfShapeSquareActive()) ++waiting;
    // The tray refills (with its fit tests) before any line is cleared.
    if (waiting > 0)
        GameEvents::SetShapeInactivate.Raise();
    else
        GameEvents::RequestNewShape.Raise();
    CheckIfAnyLineIsCompleted();
}

// ---- line clearing and scoring -----------------------------------------------------------

std::pair<Grid::Lines, Grid::Lines> Grid::ListLines() const {
    Lines rowLines, columnLines;
    for (const auto& row : _lineIndicator->line_data) rowLines.push_back(row);
    for (int c : _lineIndicator->columnIndexes) columnLines.push_back(_lineIndicator->GetVerticalLine(c));
    return {rowLines, columnLines};
}

bool Grid::LineIs(const Line& line, bool GridSquare::*flag) const {
    for (int index : line)
        if (!(cell(index).*flag)) return false;
    return true;
}

int Grid::CheckIfSquareAreCompleted(const Lines& data_rows, const Lines& data_columns) {
    // Both collections are made first, so a cell where a full row and column cross
    // belongs to both and bursts twice.
    Lines fullRows, fullColumns;
    for (const Line& line : data_rows)
        if (LineIs(line, &GridSquare::SquareOccupied)) fullRows.push_back(line);
    for (const Line& line : data_columns)
        if (LineIs(line, &GridSquare::SquareOccupied)) fullColumns.push_back(line);

    int cleared = 0;
    for (const Line& line : fullRows) {
        for (int index : line) {
            cell(index).SpawnEmit_row();
            cell(index).Deactivate();
        }
        for (int index : line) cell(index).clearOccupied();
        ++cleared;
    }
    for (const Line& line : fullColumns) {
        for (int index : line) {
            cell(index).SpawnEmit_column();
            cell(index).Deactivate();
        }
        for (int index : line) cell(index).clearOccupied();
        ++cleared;
    }
    return cleared;
}

void Grid::CheckIfAnyLineIsCompleted() {
    Vec2 release{};
    if (UiCamera && ownRect_ && ownRect_->parent())
        release = ScreenPointToLocalPointInRectangle(*ownRect_->parent(), scene().input().pointerPosition, *UiCamera);

    const auto lines = ListLines();
    const int n = CheckIfSquareAreCompleted(lines.first, lines.second);
    ScoreManager& sm = *ScoreManager::Ins;
    sm.completedLines = n;

    if (n >= 1) {
        sm.totalCombo += 1;
        sm.normal = 0;
        if (AudioManager::Ins && !AudioManager::Ins->AudioCombo.empty()) {
            const auto& clips = AudioManager::Ins->AudioCombo;
            const int i = std::min(sm.totalCombo - 1, std::min(14, static_cast<int>(clips.size()) - 1));
            PlaySound(clips[static_cast<std::size_t>(i)]);
        }
        if (sm.totalCombo == 3) ShowHeart(true);
        if (sm.totalCombo >= 3 && cameraShake) StartCoroutine(cameraShake->Shake(0.4f, 3));
    }
    // Three placements in a row without a clear end the streak.
    if (sm.normal == 3) {
        ShowHeart(false);
        sm.totalCombo = 0;
    }

    if (n > 0) {
        const int m = (n >= 3 && n <= 6) ? n - 1 : 1;
        const int p = n * m * 10;
        if (sm.totalCombo == 1) {
            sm.scoreCombo = p;
            sm.score += p;
            sm.ShowScore(sm.score);
            sm.ShowScoreTextPro(p, {release.x, release.y + 100, 0});
        } else {
            sm.scoreCombo = sm.totalCombo * p;
            sm.score += sm.scoreCombo;
            sm.ShowScore(sm.score);
            sm.ShowComboTextPro(sm.totalCombo >= 3 ? std::to_string(sm.totalCombo - 1) : std::string(" "));
        }
    }
    CheckIfPlayerLost();
}

// ---- completion preview ------------------------------------------------------------------

void Grid::CheckIfAnyLineCanCompleted() {
    const auto lines = ListLines();
    CheckCanCompleted(lines.first, lines.second);
}

void Grid::CheckCanCompleted(const Lines& data1, const Lines& data2) {
    Lines all = data1;
    all.insert(all.end(), data2.begin(), data2.end());
    Lines completable;
    for (const Line& line : all)
        if (LineIs(line, &GridSquare::isCheck)) completable.push_back(line);

    if (completable.empty() || !CheckIsActivateHover()) {
        for (const Line& line : all)
            for (int index : line) cell(index).canCompletedImage->gameObject().SetActive(false);
        return;
    }
    for (const Line& line : completable) {
        for (int index : line) {
            const GridSquare& sq = cell(index);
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
    }
}

// ---- fit test and game over --------------------------------------------------------------

std::vector<std::vector<int>> Grid::GetAllSquareCombination(int columns_, int rows_) const {
    std::vector<std::vector<int>> windows;
    int r0 = 0, c0 = 0, count = 0;
    while (r0 + rows_ <= 8) {
        std::vector<int> window;
        for (int r = r0; r < r0 + rows_; ++r)
            for (int c = c0; c < c0 + columns_; ++c) window.push_back(_lineIndicator->line_data_check[r][c]);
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

bool Grid::CheckIfShapeCanBePlacedOnGrid(Shape* currentShape) const {
    const ShapeData& data = currentShape->CurrentShapeData;
    std::vector<int> filled;
    for (int r = 0; r < data.rows; ++r)
        for (int c = 0; c < data.columns; ++c)
            if (data.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)]) filled.push_back(r * data.columns + c);

    bool fits = false;
    for (const auto& window : GetAllSquareCombination(data.columns, data.rows)) {
        bool free = true;
        for (int f : filled)
            if (cell(window[static_cast<std::size_t>(f)]).SquareOccupied) free = false;
        if (free) fits = true;
    }
    return fits;
}

bool Grid::CheckSpawnShape(Shape* shapeIndex) {
    const bool waiting = shapeIndex->IsAnyOfShapeSquareActive();
    const bool fits = CheckIfShapeCanBePlacedOnGrid(shapeIndex);
    if (waiting && fits) shapeIndex->ActivateShape();
    return waiting && fits;
}

void Grid::CheckIfPlayerLost() {
    int fitting = 0;
    for (Shape* piece : shapeStorage->shapeList) {
        if (piece->IsAnyOfShapeSquareActive() && CheckIfShapeCanBePlacedOnGrid(piece)) {
            piece->ActivateShape();
            ++fitting;
        }
    }
    if (fitting > 0) return;
    if (AdmobManager::instance) AdmobManager::instance->CheckShowInterAd();
    PlaySound(AudioManager::Ins ? AudioManager::Ins->no_space : nullptr);
    ScoreManager::Ins->totalCombo = 0;
    if (NoSpace) NoSpace->SetActive(true);
}

}  // namespace zel
