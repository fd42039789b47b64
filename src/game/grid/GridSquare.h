// One cell of the main board: its empty, hover, placed and completion-preview looks,
// the flags the board reads, the reaction to a dragged piece's squares passing over it,
// and the burst it plays when its line is cleared.
#pragma once

#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/ui.h"

namespace zel {

class GridSquare : public Behaviour<GridSquare> {
public:
    Image* hoverImage = nullptr;
    Image* activeImage = nullptr;
    Image* normalImage = nullptr;
    Image* canCompletedImage = nullptr;  // its picture also colours the clearing burst
    std::vector<Image*> normalImages;
    ParticleSystem* ps = nullptr;

    bool Selected = false;        // a piece square is over this free cell
    int SquareIndex = 0;          // 8 * row + column
    bool SquareOccupied = false;  // a piece square was placed here
    bool isCheck = false;         // counts toward a line for the completion preview
    bool stateSelect = false;

    // Whether the hover look is shown, and its picture.
    std::pair<bool, const Sprite*> CanWeUseThisSquare() const;
    void ActivateSquare(const Sprite* spriteActiveImage);
    void PlaceShapeOnBoard(const Sprite* spriteActiveImage);
    void Deactivate();
    void clearOccupied();
    void SpawnEmit_row();
    void SpawnEmit_column();

    void Start() override;
    void OnTriggerEnter2D(BoxCollider2D& other) override;
    void OnTriggerStay2D(BoxCollider2D& other) override;
    void OnTriggerExit2D(BoxCollider2D& other) override;
    void RemapReferences(const CloneMap& m) override;

private:
    Vec3 rotation_row{107, 0, 0};
    Vec3 rotation_column{100, 90, 0};

    void ShowHover(bool on);
    void TakeHoverPicture(BoxCollider2D& other);
    void Emit(Vec3 rotation);
};

}  // namespace zel
