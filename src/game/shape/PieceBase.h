// What every draggable piece does, in the main tray and in the tutorial: shows a shape
// definition as coloured squares from a growing pool, follows the finger while held,
// goes home or hides when the board answers. What letting go does is the piece's own.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/object.h"
#include "engine/physics.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "game/common/GameContext.h"
#include "game/events/GameEvents.h"
#include "game/home/AudioManager.h"
#include "game/shape/ShapeData.h"
#include "game/shape/ShapeSquare.h"

namespace zel {

template <class Derived>
class PieceBase : public Behaviour<Derived> {
public:
    // The game's first piece of this kind that woke; cleared when it is destroyed.
    static Derived*& Ins(Scene& scene) { return GameContext::Of(scene).Ins<Derived>(); }

    GameObject* squareShapeImage = nullptr;  // template: image + trigger box + ShapeSquare
    Vec3 ShapeSelectedScale{1, 1, 1};
    Vec2 offset{};  // lift above the finger; y follows the row count
    ShapeData CurrentShapeData;
    int TotalSquareNumber = 0;

    // Back home, then rebuilt with the new definition and colour.
    void RequesNewShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
        ReturnHome();
        CreateShape(shapeData, spriteIndex);
    }
    void CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex);
    bool IsOnStartPosition() const {
        return (this->transform().localPosition - _startPosition).SqrMagnitude() < 9.99999944e-11f;
    }
    bool IsAnyOfShapeSquareActive() const {
        for (const GameObject* square : _currentShape)
            if (square->activeSelf()) return true;
        return false;
    }
    void ActivateShape() {
        if (_shapeActive) return;
        for (GameObject* square : _currentShape)
            if (auto* s = square->GetComponent<ShapeSquare>()) s->ActivateShape();
        _shapeActive = true;
    }
    void DeactivateShape() {
        if (_shapeActive)
            for (GameObject* square : _currentShape)
                if (auto* s = square->GetComponent<ShapeSquare>()) s->DeactivateShape();
        _shapeActive = false;
    }
    // Shows the piece as placed: at home with no squares, as after its drop.
    void HideSquares() {
        for (GameObject* square : _currentShape) square->SetActive(false);
    }
    void MoveShapeToStartPosition() {
        if (AudioManager::Ins(this->scene())) AudioManager::Ins(this->scene())->PlaySFX(AudioManager::Ins(this->scene())->back);
        const Vec3 from = this->transform().localPosition;
        const bool away = !IsOnStartPosition() && IsAnyOfShapeSquareActive();
        ReturnHome();
        if (away) StartGlide(from);
    }
    // Whether the picture of a refused piece is still on its way home (the piece is home).
    bool gliding() const { return gliding_; }
    float glideSeconds = 0.18f;

    // Keyboard play: the same steps as a press, a drag and a let-go, at a place given in
    // the piece's parent's coordinates instead of under a finger.
    void PickUpAt(Vec3 localPosition) {
        EndGlide();
        if (AudioManager::Ins(this->scene())) AudioManager::Ins(this->scene())->PlaySFX(AudioManager::Ins(this->scene())->whoosh);
        this->transform().localScale = ShapeSelectedScale;
        HoldAt(localPosition);
    }
    void HoldAt(Vec3 localPosition) {
        this->transform().localPosition = localPosition;
        WhileHeld();
    }
    void LetGoHere() { LetGo(); }
    // Back to the tray without asking the board, as the answer to a refused drop does.
    void PutBack() {
        this->transform().localScale = _shapeStartScale;
        MoveShapeToStartPosition();
        AfterLetGo();
    }

    // Where the piece sits in the tray, in its parent's coordinates.
    Vec3 startPosition() const { return _startPosition; }
    // Moves the piece's home in the tray (the window changed shape): a piece at home goes
    // there at once, a held or placed one when it next goes home.
    void SetHome(Vec3 place) {
        const bool atHome = IsOnStartPosition();
        _startPosition = place;
        if (atHome) this->transform().localPosition = place;
    }
    // The square objects of the pool; the first TotalSquareNumber show the shape.
    const std::vector<GameObject*>& squares() const { return _currentShape; }
    // Square i's place in the piece, where it is drawn once a glide home is over.
    Vec3 squarePlace(std::size_t i) const {
        if (gliding_ && i < glideBase_.size()) return glideBase_[i];
        return _currentShape[i]->transform.localPosition;
    }

    void Awake() override {
        if (!Ins(this->scene())) Ins(this->scene()) = static_cast<Derived*>(this);
        _shapeStartScale = this->transform().localScale;
        ownRect_ = &this->gameObject();
        if (auto* canvas = this->gameObject().template GetComponentInParent<Canvas>()) canvas_ = &canvas->gameObject();
        _startPosition = this->transform().localPosition;
    }
    void OnDestroy() override {
        if (Ins(this->scene()) == this) Ins(this->scene()) = nullptr;
    }
    void OnEnable() override {
        GameEvents::Of(this->scene()).MoveShapeToStartPosition.Subscribe(this, &PieceBase::MoveShapeToStartPosition);
        GameEvents::Of(this->scene()).SetShapeInactivate.Subscribe(this, &PieceBase::SetShapeInactivate);
    }
    void OnDisable() override {
        EndGlide();
        GameEvents::Of(this->scene()).MoveShapeToStartPosition.Unsubscribe(this, &PieceBase::MoveShapeToStartPosition);
        GameEvents::Of(this->scene()).SetShapeInactivate.Unsubscribe(this, &PieceBase::SetShapeInactivate);
    }

    unsigned PointerEventMask() const override {
        return PointerDown | PointerUp | PointerClick | BeginDrag | Drag | EndDrag;
    }
    void OnPointerDown(const PointerEventData& e) override {
        EndGlide();
        if (AudioManager::Ins(this->scene())) AudioManager::Ins(this->scene())->PlaySFX(AudioManager::Ins(this->scene())->whoosh);
        this->transform().localScale = ShapeSelectedScale;
        FollowPointer(e);
        WhileHeld();
    }
    void OnBeginDrag(const PointerEventData& e) override {
        this->transform().localScale = ShapeSelectedScale;
        FollowPointer(e);
        WhileHeld();
    }
    void OnDrag(const PointerEventData& e) override {
        FollowPointer(e);
        WhileHeld();
    }
    void OnPointerUp(const PointerEventData& e) override {
        this->transform().localScale = _shapeStartScale;
        // A broken-off gesture is a release off the board: the piece goes home.
        if (e.cancelled && !IsOnStartPosition()) {
            MoveShapeToStartPosition();
            AfterLetGo();
        }
    }
    // A gesture asks for a placement once: at the end of the drag, or on the tap.
    void OnEndDrag(const PointerEventData& e) override {
        if (!e.cancelled) LetGo();
    }
    void OnPointerClick(const PointerEventData&) override { LetGo(); }

protected:
    // Raises the board's placement channel after the piece was let go.
    virtual void RequestPlacement() = 0;
    // Runs after every press and drag step.
    virtual void WhileHeld() {}
    // Runs after the piece was let go: after its placement request, or after a
    // broken-off gesture sent it home.
    virtual void AfterLetGo() {}

private:
    void StartGlide(Vec3 from);
    Routine Glide(std::uint64_t run);
    std::uint64_t glideRun_ = 0;
    void PlaceGlide();
    void EndGlide();
    bool gliding_ = false;
    float glideTime_ = 0;
    Vec2 glideFrom_{};                // where the drop was, from home, in the piece's own units
    std::vector<Vec3> glideBase_;     // the squares' places in the piece
    std::vector<BoxCollider2D*> glideBoxes_;  // their trigger boxes switched off meanwhile

    std::vector<GameObject*> _currentShape;
    Vec3 _shapeStartScale{1, 1, 1};
    GameObject* ownRect_ = nullptr;
    GameObject* canvas_ = nullptr;
    Vec3 _startPosition{};
    bool _shapeActive = true;

    void LetGo() {
        this->transform().localScale = _shapeStartScale;
        RequestPlacement();
        AfterLetGo();
    }
    void ReturnHome() {
        Transform& t = ownRect_->transform;
        t.anchorMin = t.anchorMax = t.pivot = {0.5f, 0.5f};
        ownRect_->SetAnchoredPosition({_startPosition.x, _startPosition.y});
        t.localPosition = _startPosition;
    }
    void SetShapeInactivate() {
        // Only the piece that was just dropped is away from home with squares showing.
        if (IsOnStartPosition() || !IsAnyOfShapeSquareActive()) return;
        for (GameObject* square : _currentShape) square->SetActive(false);
    }
    void FollowPointer(const PointerEventData& e);
    void ConfixOffset(int rows, int set);
    static int GetNumberOfSquares(const ShapeData& shapedata);
    static float GetXPositionForShapeSquare(const ShapeData& shapeData, int column, Vec2 moveDistance) {
        return SquareOffset(shapeData.columns, column, moveDistance.x, 1.f);
    }
    static float GetYPositionForShapeSquare(const ShapeData& shapeData, int row, Vec2 moveDistance) {
        return SquareOffset(shapeData.rows, row, moveDistance.y, -1.f);
    }
    // Centres `count` squares on the pivot; rows count downwards from the top, so they
    // take `sign` -1.
    static float SquareOffset(int count, int index, float step, float sign) {
        if (count <= 1) return 0;
        if (count % 2 == 1) return sign * (static_cast<float>(index) - static_cast<float>((count - 1) / 2)) * step;
        const int a = count / 2, m = a - 1;
        if (index < m) return sign * -1.5f * step;
        if (index == m) return sign * -0.5f * step;
        if (index == a) return sign * 0.5f * step;
        return sign * 1.5f * step;
    }
};

template <class Derived>
void PieceBase<Derived>::StartGlide(Vec3 from) {
    EndGlide();
    const Vec3 s = this->transform().localScale;
    if (s.x == 0 || s.y == 0) return;
    glideFrom_ = {(from.x - _startPosition.x) / s.x, (from.y - _startPosition.y) / s.y};
    glideBase_.clear();
    glideBoxes_.clear();
    for (GameObject* square : _currentShape) {
        glideBase_.push_back(square->transform.localPosition);
        auto* box = square->GetComponent<BoxCollider2D>();
        glideBoxes_.push_back(box && box->enabled() ? box : nullptr);
        if (box) box->SetEnabled(false);
    }
    gliding_ = true;
    glideTime_ = 0;
    PlaceGlide();
    this->StartCoroutine(Glide(++glideRun_));
}

// A refused piece is home at once, for every rule and check; only its squares are drawn on
// the way there for a moment, their trigger boxes off, so the drop reads as a spring back
// to the tray rather than a jump. A routine, so the window keeps drawing it.
template <class Derived>
Routine PieceBase<Derived>::Glide(std::uint64_t run) {
    while (gliding_ && run == glideRun_) {
        co_await NextFrame{};
        if (!gliding_ || run != glideRun_) co_return;
        glideTime_ += this->scene().time().deltaTime;
        if (glideTime_ >= glideSeconds) {
            EndGlide();
            co_return;
        }
        PlaceGlide();
    }
}

template <class Derived>
void PieceBase<Derived>::PlaceGlide() {
    // Eased out: fast from the drop, settling into the slot.
    const float u = std::min(1.f, glideTime_ / glideSeconds);
    const float left = (1 - u) * (1 - u);
    for (std::size_t i = 0; i < _currentShape.size() && i < glideBase_.size(); ++i) {
        const Vec3 b = glideBase_[i];
        _currentShape[i]->transform.localPosition = {b.x + glideFrom_.x * left, b.y + glideFrom_.y * left, b.z};
    }
}

template <class Derived>
void PieceBase<Derived>::EndGlide() {
    if (!gliding_) return;
    gliding_ = false;
    for (std::size_t i = 0; i < _currentShape.size() && i < glideBase_.size(); ++i) {
        _currentShape[i]->transform.localPosition = glideBase_[i];
        if (glideBoxes_[i]) glideBoxes_[i]->SetEnabled(true);
    }
}

template <class Derived>
void PieceBase<Derived>::CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex) {
    EndGlide();
    ownRect_->transform.sizeDelta = {static_cast<float>((shapeData.columns + 2) * 120),
                                     static_cast<float>((shapeData.rows + 2) * 120)};
    ConfixOffset(shapeData.rows, 50);
    CurrentShapeData = shapeData;
    TotalSquareNumber = GetNumberOfSquares(shapeData);

    while (static_cast<int>(_currentShape.size()) < TotalSquareNumber)
        _currentShape.push_back(this->scene().Instantiate(*squareShapeImage, &this->gameObject(), false));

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

template <class Derived>
void PieceBase<Derived>::FollowPointer(const PointerEventData& e) {
    const Camera* cam = this->scene().MainCamera();
    if (!cam || !canvas_) return;
    const Vec2 p = ScreenPointToLocalPointInRectangle(*canvas_, e.position, *cam);
    // The lift keeps the piece in sight above a finger; a mouse cursor hides nothing, so
    // there the piece sits under it, where the player points.
    const Vec2 lift = e.kind == PointerKind::Mouse ? Vec2{} : offset;
    this->transform().localPosition = {p.x + lift.x, p.y + lift.y, 0};
}

template <class Derived>
void PieceBase<Derived>::ConfixOffset(int rows, int set) {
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

template <class Derived>
int PieceBase<Derived>::GetNumberOfSquares(const ShapeData& shapedata) {
    int n = 0;
    for (const auto& row : shapedata.board)
        for (bool cell : row.column)
            if (cell) ++n;
    return n;
}

}  // namespace zel
