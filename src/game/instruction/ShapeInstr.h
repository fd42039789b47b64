// The tutorial's draggable piece: a main-game piece that reports its drop on the
// tutorial channel and hides the pointing hand while it is held.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/ui.h"
#include "game/shape/ShapeData.h"

namespace zel {

class ShapeInstr : public Behaviour<ShapeInstr> {
public:
    static inline ShapeInstr* Ins = nullptr;

    GameObject* squareShapeImage = nullptr;  // square template
    Vec3 ShapeSelectedScale{1, 1, 1};
    Vec2 offset{0, 0};
    ShapeData CurrentShapeData;
    int TotalSquareNumber = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    unsigned PointerEventMask() const override {
        return kPointerDown | kPointerUp | kPointerClick | kBeginDrag | kDrag | kEndDrag;
    }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    bool IsOnStartPosition() const;
    bool IsAnyOfShapeSquareActive() const;
    void DeactivateShape();
    void ActivateShape();
    void RequesNewShape(const ShapeData& shapeData, const Sprite* spriteIndex);
    void CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex);
    void MoveShapeToStartPosition();

    const std::vector<GameObject*>& squares() const { return _currentShape; }

private:
    std::vector<GameObject*> _currentShape;
    Vec3 _shapeStartScale{1, 1, 1};
    GameObject* ownRect_ = nullptr;
    GameObject* canvas_ = nullptr;
    Vec3 _startPosition{};
    bool _shapeActive = true;

    void SetShapeInactivate();
    void ConfixOffset(int rows, int set);
    static int GetNumberOfSquares(const ShapeData& shapedata);
    static float GetXPositionForShapeSquare(const ShapeData& shapeData, int column, Vec2 moveDistance);
    static float GetYPositionForShapeSquare(const ShapeData& shapeData, int row, Vec2 moveDistance);
    void FollowPointer(const PointerEventData& e);
    void Drop();
    void SetHand(bool on) const;
};

}  // namespace zel
