// The tutorial board's layout, hover, placement, clearing, preview and fit test, and the
// scripted steps. The step is the score: 0 step 1, 63 step 2, 186 step 3, above finished.
#include "game/instruction/GridInstruc.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/scene.h"
#include "game/common/CameraShake.h"
#include "game/events/GameEvents.h"
#include "game/grid/LineIndicator.h"
#include "game/home/AudioManager.h"
#include "game/home/GameManager.h"
#include "game/instruction/GridSquareInstr.h"
#include "game/instruction/ShapeInstr.h"
#include "game/instruction/ShapeStorageInstr.h"
#include "game/score/ScoreManager.h"

namespace zel {

namespace {

void Show(Component* c, bool on) {
    if (c) c->gameObject().SetActive(on);
}

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Points for n lines cleared at once, before the streak multiplier.
int LinePoints(int n) {
    const int m = (n >= 3 && n <= 6) ? n - 1 : 1;
    return n * m * 10;
}

}  // namespace

std::vector<int> GridInstruc::TargetCells(int score) {
    switch (score) {
        case 0: return {27, 28, 29};
        case 63: return {20, 28, 36};
        case 186: return {27, 28, 35, 36};
        default: return {};
    }
}

void GridInstruc::Awake() {
    if (!Ins) Ins = this;
}

void GridInstruc::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void GridInstruc::OnEnable() {
    GameEvents::CheckIfShapeCanBePlaceInstr.Subscribe(this, &GridInstruc::CheckIfShapeCanBePlaceInstr);
}

void GridInstruc::OnDisable() {
    GameEvents::CheckIfShapeCanBePlaceInstr.Unsubscribe(this, &GridInstruc::CheckIfShapeCanBePlaceInstr);
}

void GridInstruc::Start() {
    ownRect_ = &gameObject();
    checkInstr1 = true;
    spriteList.clear();
    spriteList.reserve(8);
    for (const Sprite* s : {red, green, blue, yellow, purple, orange, pink, jade}) spriteList.push_back(s);
    _lineIndicator = gameObject().GetComponent<LineIndicator>();
    SpawnGridSquares();
    SetGridSquarePositon();
    if (gameOverPanel) gameOverPanel->SetActive(false);
}

void GridInstruc::CreateGrid() {
    SpawnGridSquares();
    SetGridSquarePositon();
}

void GridInstruc::SpawnGridSquares() {
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            GameObject* copy = scene().Instantiate(*gridSquare);
            auto* cell = copy->GetComponent<GridSquareInstr>();
            _gridSquare.push_back(cell);
            cell->SquareIndex = r * columns + c;
            copy->SetParent(&gameObject(), true);
            copy->transform.localScale = {squareScale, squareScale, squareScale};
        }
    }
}

void GridInstruc::SetGridSquarePositon() {
    if (_gridSquare.empty()) return;
    const GameObject& first = _gridSquare[0]->gameObject();
    const Vec2 size = first.RectSize();
    _offset.x = size.x * first.transform.localScale.x + everySquareOffset;
    _offset.y = size.y * first.transform.localScale.y + everySquareOffset;
    int c = 0, r = 0;
    for (GridSquareInstr* cell : _gridSquare) {
        if (c + 1 > columns) {
            ++r;
            c = 0;
        }
        const Vec2 p{startPosition.x + c * _offset.x, startPosition.y + r * _offset.y};
        cell->gameObject().SetAnchoredPosition(p);
        cell->gameObject().transform.localPosition = {p.x, p.y, 0};
        ++c;
    }
}

void GridInstruc::ResetGrid() {
    for (GridSquareInstr* cell : _gridSquare) {
        cell->Deactivate();
        cell->clearOccupied();
    }
}

bool GridInstruc::CheckIsActivateHover() {
    // Between two steps the board is empty and nothing may be placed on it.
    if (!checkInstr1) return false;
    const std::vector<int> targets = TargetCells(ScoreManager::Ins->score);
    int count = 0;
    for (GridSquareInstr* cell : _gridSquare)
        if (cell->Selected && !cell->SquareOccupied && Contains(targets, cell->SquareIndex)) ++count;
    const ShapeInstr* piece = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    return piece && piece->TotalSquareNumber == count;
}

void GridInstruc::CheckIfShapeCanBePlaceInstr() {
    const std::vector<int> targets = TargetCells(ScoreManager::Ins->score);
    std::vector<int> placed;
    for (GridSquareInstr* cell : _gridSquare) {
        if (cell->CanWeUseThisSquare().first && Contains(targets, cell->SquareIndex)) {
            placed.push_back(cell->SquareIndex);
            cell->Selected = false;
        }
    }
    ShapeInstr* piece = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    if (!piece) return;
    // During the pause before a step the next piece is already in the tray; a drop then
    // would land on the empty board and the pattern would be painted around it.
    if (!checkInstr1 || piece->TotalSquareNumber != static_cast<int>(placed.size())) {
        GameEvents::MoveShapeToStartPosition.Raise();
        return;
    }
    ScoreManager& sm = *ScoreManager::Ins;
    sm.normal += 1;
    sm.score += piece->TotalSquareNumber;
    sm.ShowScore(sm.score);
    for (int index : placed) {
        GridSquareInstr* cell = _gridSquare[static_cast<std::size_t>(index)];
        cell->ActivateSquare(cell->CanWeUseThisSquare().second);
    }
    int waiting = 0;
    for (ShapeInstr* p : shapeStorage->shapeList)
        if (p->IsOnStartPosition() && p->IsAnyOfShapeSquareActive()) ++waiting;
    if (waiting > 0)
        GameEvents::SetShapeInactivate.Raise();
    else
        GameEvents::RequestNewShape.Raise();
    CheckIfAnyLineIsCompleted();
}

std::pair<std::vector<GridInstruc::Line>, std::vector<GridInstruc::Line>> GridInstruc::ListLines() const {
    std::vector<Line> rowsOut, columnsOut;
    for (const auto& row : _lineIndicator->line_data) rowsOut.emplace_back(row.begin(), row.end());
    for (int c : _lineIndicator->columnIndexes) {
        const auto column = _lineIndicator->GetVerticalLine(c);
        columnsOut.emplace_back(column.begin(), column.end());
    }
    return {rowsOut, columnsOut};
}

int GridInstruc::CheckIfSquareAreCompleted(const std::vector<Line>& data_rows, const std::vector<Line>& data_columns) {
    auto full = [&](const std::vector<Line>& lines) {
        std::vector<const Line*> out;
        for (const Line& line : lines) {
            bool all = true;
            for (int i : line) all = all && _gridSquare[static_cast<std::size_t>(i)]->SquareOccupied;
            if (all) out.push_back(&line);
        }
        return out;
    };
    const auto fullRows = full(data_rows);
    const auto fullColumns = full(data_columns);
    int count = 0;
    for (const Line* line : fullRows) {
        for (int i : *line) {
            _gridSquare[static_cast<std::size_t>(i)]->SpawnEmit_row();
            _gridSquare[static_cast<std::size_t>(i)]->Deactivate();
        }
        for (int i : *line) _gridSquare[static_cast<std::size_t>(i)]->clearOccupied();
        ++count;
    }
    for (const Line* line : fullColumns) {
        for (int i : *line) {
            _gridSquare[static_cast<std::size_t>(i)]->SpawnEmit_column();
            _gridSquare[static_cast<std::size_t>(i)]->Deactivate();
        }
        for (int i : *line) _gridSquare[static_cast<std::size_t>(i)]->clearOccupied();
        ++count;
    }
    return count;
}

void GridInstruc::CheckIfAnyLineIsCompleted() {
    Vec2 release{};
    if (UiCamera && ownRect_ && ownRect_->parent())
        release = ScreenPointToLocalPointInRectangle(*ownRect_->parent(), scene().input().pointerPosition, *UiCamera);
    const auto lines = ListLines();
    const int n = CheckIfSquareAreCompleted(lines.first, lines.second);
    ScoreManager& sm = *ScoreManager::Ins;
    sm.completedLines = n;
    Image* heart = GameManager::Ins ? GameManager::Ins->Heart : nullptr;
    if (n >= 1) {
        sm.totalCombo += 1;
        sm.normal = 0;
        if (AudioManager::Ins && !AudioManager::Ins->AudioCombo.empty()) {
            const int k = std::min(sm.totalCombo - 1, 14);
            const auto& combo = AudioManager::Ins->AudioCombo;
            AudioManager::Ins->PlaySFX(combo[static_cast<std::size_t>(std::min<int>(k, static_cast<int>(combo.size()) - 1))]);
        }
        if (sm.totalCombo == 3) Show(heart, true);
        if (sm.totalCombo >= 3 && cameraShake) StartCoroutine(cameraShake->Shake(0.2f, 1.5f));
    }
    // The tutorial never ends a streak: three placements without a clear only restart the count.
    if (sm.normal == 3) sm.normal = 0;
    if (n > 0) {
        const int p = LinePoints(n);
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
    CheckStep();
    CheckIfPlayerLost();
}

void GridInstruc::CheckStep() {
    if (ScoreManager::Ins->score == 63) {
        checkInstr1 = false;
        if (GameManager::Ins) GameManager::Ins->checkInstr = false;
        StartStep(DelayInstr2());
    }
    if (ScoreManager::Ins->score == 186) {
        checkInstr1 = false;
        StartStep(DelayInstr3());
    }
    if (ScoreManager::Ins->score > 186) {
        if (GameManager::Ins) GameManager::Ins->checkInstr = true;
        checkInstr1 = false;
        Show(hand, false);
    }
}

void GridInstruc::StartStep(Routine routine) {
    CancelPendingSteps();
    pendingStep_ = StartCoroutine(std::move(routine));
}

void GridInstruc::CancelPendingSteps() {
    if (pendingStep_) StopCoroutine(pendingStep_);
    pendingStep_ = 0;
}

Routine GridInstruc::DelayInstr2() {
    co_await WaitForSeconds{1};
    pendingStep_ = 0;
    Instruction2();
    checkInstr1 = true;
    Show(hand, true);
}

Routine GridInstruc::DelayInstr3() {
    co_await WaitForSeconds{1};
    pendingStep_ = 0;
    Instruction3();
    checkInstr1 = true;
    Show(hand, true);
}

void GridInstruc::CheckIfAnyLineCanCompleted() {
    const auto lines = ListLines();
    CheckCanCompleted(lines.first, lines.second);
}

void GridInstruc::CheckCanCompleted(const std::vector<Line>& data1, const std::vector<Line>& data2) {
    std::vector<const Line*> all, completable;
    for (const Line& l : data1) all.push_back(&l);
    for (const Line& l : data2) all.push_back(&l);
    for (const Line* l : all) {
        bool ok = true;
        for (int i : *l) ok = ok && _gridSquare[static_cast<std::size_t>(i)]->isCheck;
        if (ok) completable.push_back(l);
    }
    if (completable.empty()) {
        for (const Line* l : all)
            for (int i : *l) Show(_gridSquare[static_cast<std::size_t>(i)]->canCompletedImage, false);
        return;
    }
    for (const Line* l : completable) {
        for (int i : *l) {
            const GridSquareInstr* cell = _gridSquare[static_cast<std::size_t>(i)];
            if (cell->Selected && !cell->SquareOccupied) {
                lineCanCompleted = cell->hoverImage->sprite;
                break;
            }
        }
        for (int i : *l) {
            GridSquareInstr* cell = _gridSquare[static_cast<std::size_t>(i)];
            cell->canCompletedImage->sprite = lineCanCompleted;
            Show(cell->canCompletedImage, true);
        }
    }
}

std::vector<std::vector<int>> GridInstruc::GetAllSquareCombination(int cols, int rws) const {
    std::vector<std::vector<int>> windows;
    int r0 = 0, c0 = 0, count = 0;
    while (r0 + rws <= 8) {
        std::vector<int> window;
        for (int r = r0; r < r0 + rws; ++r)
            for (int c = c0; c < c0 + cols; ++c)
                window.push_back(_lineIndicator->line_data_check[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        windows.push_back(std::move(window));
        if (c0 + cols >= 8) {
            ++r0;
            c0 = 0;
        } else {
            ++c0;
        }
        if (++count >= 101) break;
    }
    return windows;
}

bool GridInstruc::CheckIfShapeCanBePlacedOnGrid(const ShapeInstr& currentShape) const {
    const ShapeData& data = currentShape.CurrentShapeData;
    std::vector<int> filled;
    for (int r = 0; r < data.rows; ++r)
        for (int c = 0; c < data.columns; ++c)
            if (data.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)])
                filled.push_back(r * data.columns + c);
    bool fits = false;
    for (const auto& window : GetAllSquareCombination(data.columns, data.rows)) {
        bool free = true;
        for (int f : filled) free = free && !_gridSquare[static_cast<std::size_t>(window[static_cast<std::size_t>(f)])]->SquareOccupied;
        fits = fits || free;
    }
    return fits;
}

bool GridInstruc::CheckSpawnShape(ShapeInstr& shapeIndex) {
    const bool active = shapeIndex.IsAnyOfShapeSquareActive();
    const bool fits = CheckIfShapeCanBePlacedOnGrid(shapeIndex);
    if (active && fits) shapeIndex.ActivateShape();
    return active && fits;
}

void GridInstruc::CheckIfPlayerLost() {
    int fitting = 0;
    for (ShapeInstr* piece : shapeStorage->shapeList) {
        if (piece->IsAnyOfShapeSquareActive() && CheckIfShapeCanBePlacedOnGrid(*piece)) {
            piece->ActivateShape();
            ++fitting;
        }
    }
    if (fitting == 0 && scene().services().log) scene().services().log->Info("game Over");
}

std::vector<GridInstruc::Line> GridInstruc::GetSquareInstruction(int column1, int row1, int column2, int row2) const {
    std::vector<Line> out;
    for (int r = row1; r <= row2; ++r) {
        Line row;
        for (int c = column1; c <= column2; ++c)
            row.push_back(_lineIndicator->line_data[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
        out.push_back(std::move(row));
    }
    return out;
}

void GridInstruc::Paint(int cellIndex, int colourIndex) {
    _gridSquare[static_cast<std::size_t>(cellIndex)]->ActivateSquare(spriteList[static_cast<std::size_t>(colourIndex)]);
}

void GridInstruc::Instruction1() {
    if (_gridSquare.empty()) return;
    int rowCounter = 0;
    for (const auto& part : {GetSquareInstruction(3, 0, 5, 2), GetSquareInstruction(3, 4, 5, 7)}) {
        for (const Line& row : part) {
            for (int i : row) Paint(i, rowCounter);
            ++rowCounter;
        }
    }
}

void GridInstruc::Instruction2() {
    if (_gridSquare.empty()) return;
    const auto a = GetSquareInstruction(0, 2, 3, 4);
    const auto b = GetSquareInstruction(5, 2, 7, 4);
    for (const Line& row : a)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(k));
    for (const Line& row : b)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(a.size() + k));
}

void GridInstruc::Instruction3() {
    if (_gridSquare.empty()) return;
    const auto a = GetSquareInstruction(3, 0, 4, 2);
    const auto b = GetSquareInstruction(5, 3, 7, 4);
    const auto c = GetSquareInstruction(3, 5, 4, 7);
    const auto d = GetSquareInstruction(0, 3, 2, 4);
    int rowCounter = 0;
    for (const Line& row : a) {
        for (int i : row) Paint(i, rowCounter);
        ++rowCounter;
    }
    for (const Line& row : d)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(k));
    for (const Line& row : b)
        for (std::size_t k = 0; k < row.size(); ++k) Paint(row[k], static_cast<int>(a.size() + k));
    rowCounter = static_cast<int>(a.size());
    for (const Line& row : c) {
        for (int i : row) Paint(i, rowCounter);
        ++rowCounter;
    }
}

}  // namespace zel
