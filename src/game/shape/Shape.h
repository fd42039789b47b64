// A piece of the main tray: shows a shape definition as coloured squares, follows the
// player's finger while held, and asks the board to place it when let go. The board
// answers through the hub: go home, or hide after placement.
#pragma once

#include <vector>

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/ui.h"
#include "game/shape/ShapeData.h"

namespace zel {

class Shape : public Behaviour<Shape> {
public:
    static inline Shape* Ins = nullptr;

    GameObject* squareShapeImage = nullptr;  // template: image + trigger box + ShapeSquare
    Vec3 ShapeSelectedScale{1, 1, 1};
    Vec2 offset{};  // lift above the finger; y follows the row count
    ParticleSystem* spawn = nullptr;
    ShapeData CurrentShapeData;
    int TotalSquareNumber = 0;

    void RequesNewShape(const ShapeData& shapeData, const Sprite* spriteIndex);
    void CreateShape(const ShapeData& shapeData, const Sprite* spriteIndex);
    bool IsOnStartPosition() const;
    bool IsAnyOfShapeSquareActive() const;
    void ActivateShape();
    void DeactivateShape();
    void MoveShapeToStartPosition();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    unsigned PointerEventMask() const override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void RemapReferences(const CloneMap& m) override { m(spawn); }

    // The square objects of the pool; the first TotalSquareNumber show the shape.
    const std::vector<GameObject*>& squares() const { return _currentShape; }

private:
    std::vector<GameObject*> _currentShape;
    Vec3 _shapeStartScale{1, 1, 1};
    GameObject* ownRect_ = nullptr;
    GameObject* canvas_ = nullptr;
    Vec3 _startPosition{};
    bool _shapeActive = true;

    void SetShapeInactivate();
    void ReturnHome();
    void FollowPointer(const PointerEventData& e);
    void ConfixOffset(int rows, int set);
    static int GetNumberOfSquares(const ShapeData& shapedata);
    static float GetXPositionForShapeSquare(const ShapeData& shapeData, int column, Vec2 moveDistance);
    static float GetYPositionForShapeSquare(const ShapeData& shapeData, int row, Vec2 moveDistance);
};

}  // namespace zel
