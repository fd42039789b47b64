// The tutorial piece: building its squares, following the finger, dropping on the
// tutorial board, going home, and the hand around a drag.
#include "game/instruction/ShapeInstr.h"

#include "engine/physics.h"
#include "engine/scene.h"
#include "game/events/GameEvents.h"
#include "game/home/AudioManager.h"
#include "game/instruction/GridInstruc.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

namespace {
const Camera* FindCamera(const Scene& scene) {
    for (const auto& root : scene.roots())
        if (root->activeInHierarchy())
            if (const auto* cam = root->GetComponentInChildren<Camera>()) return cam;
    return nullptr;
}
}  // namespace

void ShapeInstr::Awake() {
    if (!Ins) Ins = this;
    _shapeStartScale = transform().localScale;
    ownRect_ = &gameObject();
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) {
            canvas_ = o;
            break;
        }
    _startPosition = transform().localPosition;
}

void ShapeInstr::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void ShapeInstr::OnEnable() {
    GameEvents::MoveShapeToStartPosition.Subscribe(this, &ShapeInstr::MoveShapeToStartPosition);
    GameEvents::SetShapeInactivate.Subscribe(this, &ShapeInstr::SetShapeInactivate);
}

void ShapeInstr::OnDisable() {
    GameEvents::MoveShapeToStartPosition.Unsubscribe(this, &ShapeInstr::MoveShapeToStartPosition);
    GameEvents::SetShapeInactivate.Unsubscribe(this, &ShapeInstr::SetShapeInactivate);
}

bool ShapeInstr::IsOnStartPosition() const {
    return (transform().localPosition - _startPosition).SqrMagnitude() < 9.99999944e-11f;
}

bool ShapeInstr::IsAnyOfShapeSquareActive() const {
    for (const GameObject* sq : _currentShape)
        if (sq->activeSelf()) return true;
    return false;
}

void ShapeInstr::DeactivateShape() {
    if (_shapeActive)
        for (GameObject* sq : _currentShape)
            if (auto* s = sq->GetComponent<ShapeSquare>()) s->DeactivateShape();
    _shapeActive = false;
}

void ShapeInstr::ActivateShape() {
    if (_shapeActive) return;
    for (GameObject* sq : _currentShape)
        if (auto* s = sq->GetComponent<ShapeSquare>()) s->ActivateShape();
    _shapeActive = true;
}

void ShapeInstr::SetShapeInactivate() {
    if (IsOnStartPosition() || !IsAnyOfShapeSquareActive()) return;
    for (GameObject* sq : _currentShape)
        if (auto* s = sq->GetComponent<ShapeSquare>()) s->DeactivateShape();
}

void ShapeInstr::MoveShapeToStartPosition() {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->back);
    Transform& t = ownRect_->transform;
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    ownRect_->SetAnchoredPosition({_startPosition.x, _startPosition.y});
    t.localPosition = _startPosition;
}

void ShapeInstr::RequesNewShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
    Transform& t = ownRect_->transform;
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    ownRect_->SetAnchoredPosition({_startPosition.x, _startPosition.y});
    t.localPosition = _startPosition;
    CreateShape(shapeData, spriteIndex);
}

void ShapeInstr::CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
    ownRect_->transform.sizeDelta = {(shapeData.columns + 2) * 120.f, (shapeData.rows + 2) * 120.f};
    ConfixOffset(shapeData.rows, 50);
    CurrentShapeData = shapeData;
    TotalSquareNumber = GetNumberOfSquares(shapeData);
    while (static_cast<int>(_currentShape.size()) < TotalSquareNumber)
        _currentShape.push_back(scene().Instantiate(*squareShapeImage, &gameObject()));
    for (GameObject* sq : _currentShape) {
        if (auto* img = sq->GetComponent<Image>()) img->sprite = spriteIndex;
        sq->SetActive(false);
    }
    const Vec2 size = squareShapeImage->RectSize();
    const Vec2 moveDistance{(size.x - 13) * squareShapeImage->transform.localScale.x,
                            (size.y - 13) * squareShapeImage->transform.localScale.y};
    std::size_t k = 0;
    for (int r = 0; r < shapeData.rows; ++r) {
        for (int c = 0; c < shapeData.columns; ++c) {
            if (!shapeData.board[static_cast<std::size_t>(r)].column[static_cast<std::size_t>(c)]) continue;
            GameObject* sq = _currentShape[k++];
            sq->SetActive(true);
            sq->transform.localPosition = {GetXPositionForShapeSquare(shapeData, c, moveDistance),
                                           GetYPositionForShapeSquare(shapeData, r, moveDistance), 0};
        }
    }
}

void ShapeInstr::ConfixOffset(int rows, int set) {
    const float s = static_cast<float>(set);
    switch (rows) {
        case 1: offset.y = 100; break;
        case 2: offset.y = 110; break;
        case 3: offset.y = s * 2.4f; break;
        case 4: offset.y = s * 3; break;
        case 5: offset.y = s * 3.4f; break;
        default: break;
    }
}

int ShapeInstr::GetNumberOfSquares(const ShapeData& shapedata) {
    int n = 0;
    for (const auto& row : shapedata.board)
        for (bool cell : row.column) n += cell;
    return n;
}

float ShapeInstr::GetXPositionForShapeSquare(const ShapeData& shapeData, int column, Vec2 moveDistance) {
    const int n = shapeData.columns;
    const float d = moveDistance.x;
    if (n <= 1) return 0;
    if (n % 2 == 1) return (column - (n - 1) / 2) * d;
    const int a = n / 2, m = a - 1;
    if (column < m) return -1.5f * d;
    if (column == m) return -0.5f * d;
    if (column == a) return 0.5f * d;
    return 1.5f * d;
}

float ShapeInstr::GetYPositionForShapeSquare(const ShapeData& shapeData, int row, Vec2 moveDistance) {
    const int n = shapeData.rows;
    const float d = moveDistance.y;
    if (n <= 1) return 0;
    if (n % 2 == 1) return ((n - 1) / 2 - row) * d;
    const int a = n / 2, m = a - 1;
    if (row < m) return 1.5f * d;
    if (row == m) return 0.5f * d;
    if (row == a) return -0.5f * d;
    return -1.5f * d;
}

void ShapeInstr::SetHand(bool on) const {
    if (GridInstruc::Ins && GridInstruc::Ins->hand) GridInstruc::Ins->hand->gameObject().SetActive(on);
}

void ShapeInstr::FollowPointer(const PointerEventData& e) {
    const Camera* cam = FindCamera(scene());
    if (!cam || !canvas_) return;
    const Vec2 p = ScreenPointToLocalPointInRectangle(*canvas_, e.position, *cam);
    transform().localPosition = {p.x + offset.x, p.y + offset.y, 0};
}

void ShapeInstr::OnPointerDown(const PointerEventData& e) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->whoosh);
    transform().localScale = ShapeSelectedScale;
    FollowPointer(e);
    SetHand(false);
}

void ShapeInstr::OnPointerUp(const PointerEventData&) { transform().localScale = _shapeStartScale; }

void ShapeInstr::OnBeginDrag(const PointerEventData& e) {
    transform().localScale = ShapeSelectedScale;
    FollowPointer(e);
    SetHand(false);
}

void ShapeInstr::OnDrag(const PointerEventData& e) {
    FollowPointer(e);
    SetHand(false);
}

void ShapeInstr::Drop() {
    transform().localScale = _shapeStartScale;
    GameEvents::CheckIfShapeCanBePlaceInstr.Raise();
    if (GridInstruc::Ins && GridInstruc::Ins->checkInstr1) SetHand(true);
}

void ShapeInstr::OnEndDrag(const PointerEventData&) { Drop(); }
void ShapeInstr::OnPointerClick(const PointerEventData&) { Drop(); }

}  // namespace zel
