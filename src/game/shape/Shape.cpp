// Piece behaviour: layout of its squares from a definition, the lift while held, the
// gesture that asks the board to place it, and its answers to the board.
#include "game/shape/Shape.h"

#include "engine/scene.h"
#include "game/events/GameEvents.h"
#include "game/home/AudioManager.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

namespace {

void PlaySound(const AudioClip* AudioManager::*clip) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySFX(AudioManager::Ins->*clip);
}

const Camera* MainCamera(const Scene& scene) {
    for (auto& root : scene.roots())
        if (root->activeInHierarchy())
            if (auto* cam = root->GetComponentInChildren<Camera>()) return cam;
    return nullptr;
}

}  // namespace

void Shape::Awake() {
    if (!Ins) Ins = this;
    _shapeStartScale = transform().localScale;
    ownRect_ = &gameObject();
    if (auto* canvas = gameObject().GetComponentInParent<Canvas>()) canvas_ = &canvas->gameObject();
    _startPosition = transform().localPosition;
}

void Shape::OnDestroy() {
    if (Ins == this) Ins = nullptr;
}

void Shape::OnEnable() {
    GameEvents::MoveShapeToStartPosition.Subscribe(this, &Shape::MoveShapeToStartPosition);
    GameEvents::SetShapeInactivate.Subscribe(this, &Shape::SetShapeInactivate);
}

void Shape::OnDisable() {
    GameEvents::MoveShapeToStartPosition.Unsubscribe(this, &Shape::MoveShapeToStartPosition);
    GameEvents::SetShapeInactivate.Unsubscribe(this, &Shape::SetShapeInactivate);
}

void Shape::ReturnHome() {
    Transform& t = ownRect_->transform;
    t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
    ownRect_->SetAnchoredPosition({_startPosition.x, _startPosition.y});
    t.localPosition = _startPosition;
}

void Shape::RequesNewShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
    ReturnHome();
    CreateShape(shapeData, spriteIndex);
}

void Shape::CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
    ownRect_->transform.sizeDelta = {static_cast<float>((shapeData.columns + 2) * 120),
                                     static_cast<float>((shapeData.rows + 2) * 120)};
    ConfixOffset(shapeData.rows, 50);
    CurrentShapeData = shapeData;
    TotalSquareNumber = GetNumberOfSquares(shapeData);

    while (static_cast<int>(_currentShape.size()) < TotalSquareNumber)
        _currentShape.push_back(scene().Instantiate(*squareShapeImage, &gameObject(), false));

    for (GameObject* square : _currentShape) {
        if (auto* img = square->GetComponentInChildren<Image>()) img->sprite = spriteIndex;
        square->SetActive(false);
    }

    // Steps come from the template, so neighbouring squares overlap by 13 units of its size.
    const Transform& tpl = squareShapeImage->transform;
    const Vec2 moveDistance{(squareShapeImage->RectSize().x - 13) * tpl.localScale.x,
                            (squareShapeImage->RectSize().y - 13) * tpl.localScale.y};
    std::size_t k = 0;
    for (int r = 0; r < shapeData.rows; ++r) {
        const auto& row = shapeData.board[static_cast<std::size_t>(r)].column;
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (!row[static_cast<std::size_t>(c)]) continue;
            GameObject* square = _currentShape[k++];
            square->SetActive(true);
            square->transform.localPosition = {GetXPositionForShapeSquare(shapeData, c, moveDistance),
                                               GetYPositionForShapeSquare(shapeData, r, moveDistance), 0};
        }
    }
}

bool Shape::IsOnStartPosition() const {
    return (transform().localPosition - _startPosition).SqrMagnitude() < 9.99999944e-11f;
}

bool Shape::IsAnyOfShapeSquareActive() const {
    for (GameObject* square : _currentShape)
        if (square->activeSelf()) return true;
    return false;
}

void Shape::ActivateShape() {
    if (_shapeActive) return;
    for (GameObject* square : _currentShape)
        if (auto* s = square->GetComponent<ShapeSquare>()) s->ActivateShape();
    _shapeActive = true;
}

void Shape::DeactivateShape() {
    if (_shapeActive)
        for (GameObject* square : _currentShape)
            if (auto* s = square->GetComponent<ShapeSquare>()) s->DeactivateShape();
    _shapeActive = false;
}

void Shape::SetShapeInactivate() {
    // Only the piece that was just dropped is away from home with squares showing.
    if (IsOnStartPosition() || !IsAnyOfShapeSquareActive()) return;
    for (GameObject* square : _currentShape) square->SetActive(false);
}

void Shape::MoveShapeToStartPosition() {
    PlaySound(&AudioManager::back);
    ReturnHome();
}

unsigned Shape::PointerEventMask() const {
    return kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag;
}

void Shape::FollowPointer(const PointerEventData& e) {
    const Camera* cam = MainCamera(scene());
    if (!cam || !canvas_) return;
    const Vec2 p = ScreenPointToLocalPointInRectangle(*canvas_, e.position, *cam);
    transform().localPosition = {p.x + offset.x, p.y + offset.y, 0};
}

void Shape::OnPointerDown(const PointerEventData& e) {
    PlaySound(&AudioManager::whoosh);
    transform().localScale = ShapeSelectedScale;
    FollowPointer(e);
}

void Shape::OnBeginDrag(const PointerEventData& e) {
    transform().localScale = ShapeSelectedScale;
    FollowPointer(e);
}

void Shape::OnDrag(const PointerEventData& e) { FollowPointer(e); }

void Shape::OnEndDrag(const PointerEventData&) {
    transform().localScale = _shapeStartScale;
    GameEvents::CheckIfShapeCanBePlace.Raise();
}

void Shape::OnPointerUp(const PointerEventData&) { transform().localScale = _shapeStartScale; }

void Shape::OnPointerClick(const PointerEventData&) {
    transform().localScale = _shapeStartScale;
    GameEvents::CheckIfShapeCanBePlace.Raise();
}

void Shape::ConfixOffset(int rows, int set) {
    const float s = static_cast<float>(set);
    switch (rows) {
        case 1: offset.y = 100; break;
        case 2: offset.y = 110; break;
        case 3: offset.y = s * 2.4f; break;
        case 4: offset.y = s * 3.f; break;
        case 5: offset.y = s * 3.4f; break;
        default: break;
    }
}

int Shape::GetNumberOfSquares(const ShapeData& shapedata) {
    int n = 0;
    for (const auto& row : shapedata.board)
        for (bool cell : row.column)
            if (cell) ++n;
    return n;
}

namespace {

// Centres `count` squares on the pivot; rows count downwards from the top, so they
// take `sign` -1.
float SquareOffset(int count, int index, float step, float sign) {
    if (count <= 1) return 0;
    if (count % 2 == 1) return sign * (static_cast<float>(index) - static_cast<float>((count - 1) / 2)) * step;
    const int a = count / 2, m = a - 1;
    if (index < m) return sign * -1.5f * step;
    if (index == m) return sign * -0.5f * step;
    if (index == a) return sign * 0.5f * step;
    return sign * 1.5f * step;
}

}  // namespace

float Shape::GetXPositionForShapeSquare(const ShapeData& shapeData, int column, Vec2 moveDistance) {
    return SquareOffset(shapeData.columns, column, moveDistance.x, 1.f);
}

float Shape::GetYPositionForShapeSquare(const ShapeData& shapeData, int row, Vec2 moveDistance) {
    return SquareOffset(shapeData.rows, row, moveDistance.y, -1.f);
}

}  // namespace zel
