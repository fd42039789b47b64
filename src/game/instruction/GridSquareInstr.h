// One cell of the tutorial board: the main board's cell looks and flags, but it consults
// the tutorial board, keeps its hover while a piece that does not fit stays over it, and
// draws the first tutorial step on its first frame.
#pragma once

#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/ui.h"

namespace zel {

class GridSquareInstr : public Behaviour<GridSquareInstr> {
public:
    Image* hoverImage = nullptr;
    Image* activeImage = nullptr;
    Image* normalImage = nullptr;
    Image* canCompletedImage = nullptr;
    std::vector<const Sprite*> normalImages;
    ParticleSystem* ps = nullptr;

    bool Selected = false;
    int SquareIndex = 0;
    bool SquareOccupied = false;
    bool isCheck = false;
    bool stateSelect = false;

    void Start() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;
    void OnTriggerStay2D(BoxCollider2D& other) override;
    void OnTriggerExit2D(BoxCollider2D& other) override;
    void RemapReferences(const CloneMap& m) override;

    // Whether the hover look is shown, and its picture.
    std::pair<bool, const Sprite*> CanWeUseThisSquare() const;
    void PlaceShapeOnBoard(const Sprite* spriteActiveImage);
    void ActivateSquare(const Sprite* spriteActiveImage);
    void Deactivate();
    void clearOccupied();
    void SpawnEmit_row();
    void SpawnEmit_column();
    void SetImage(bool SetFirstImage);

private:
    Vec3 rotation_row{100, 0, 0};
    Vec3 rotation_column{100, 90, 0};
    void TakeHoverPicture(BoxCollider2D& other);
    void SpawnEmit(Vec3 rotation);
};

}  // namespace zel
