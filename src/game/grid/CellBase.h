// What every board cell does, on the main board and in the tutorial: its empty, hover,
// placed and completion-preview looks, the flags its board reads, the reaction to a
// dragged piece's squares passing over it, and the burst when its line is cleared.
// The cell asks its own board whether the hover is accepted.
#pragma once

#include <utility>
#include <vector>

#include "engine/object.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui.h"

namespace zel {

template <class Derived>
class CellBase : public Behaviour<Derived> {
public:
    Image* hoverImage = nullptr;
    Image* activeImage = nullptr;
    Image* normalImage = nullptr;
    Image* canCompletedImage = nullptr;  // its picture also colours the clearing burst
    std::vector<const Sprite*> normalImages;  // alternative empty looks
    ParticleSystem* ps = nullptr;
    // A bright flash over the cell when its line clears, each cell a moment after the one
    // before it along the line, so the clear sweeps across instead of blinking out.
    Image* flashImage = nullptr;
    float flashSeconds = 0.3f;
    float flashStep = 0.03f;  // the delay from one cell of the line to the next

    bool Selected = false;        // a piece square is over this free cell
    int SquareIndex = 0;          // 8 * row + column
    bool SquareOccupied = false;  // a piece square was placed here
    bool isCheck = false;         // counts toward a line for the completion preview
    bool stateSelect = false;

    // Whether the hover look is shown, and its picture.
    std::pair<bool, const Sprite*> CanWeUseThisSquare() const {
        return {hoverImage->gameObject().activeSelf(), hoverImage->sprite};
    }
    void ActivateSquare(const Sprite* spriteActiveImage) {
        Show(hoverImage, false);
        activeImage->sprite = spriteActiveImage;
        Show(activeImage, true);
        Selected = true;
        SquareOccupied = true;
        isCheck = true;
    }
    void PlaceShapeOnBoard(const Sprite* spriteActiveImage) { ActivateSquare(spriteActiveImage); }
    void Deactivate() {
        Show(activeImage, false);
        Show(canCompletedImage, false);
    }
    void clearOccupied() {
        Selected = false;
        SquareOccupied = false;
        isCheck = false;
    }
    void SpawnEmit_row() {
        Emit(rotation_row);
        Flash(SquareIndex % 8);
    }
    void SpawnEmit_column() {
        Emit(rotation_column);
        Flash(SquareIndex / 8);
    }

    void Start() override { stateSelect = false; }
    void OnTriggerEnter2D(BoxCollider2D& other) override {
        if (SquareOccupied) return;
        Selected = true;
        TakeHoverPicture(other);
        // A shown hover stays shown when the count no longer matches; the next report decides.
        if (HoverAccepted()) {
            Show(hoverImage, true);
            isCheck = true;
        }
        RefreshPreview();
    }
    void OnTriggerStay2D(BoxCollider2D& other) override {
        if (SquareOccupied) return;
        Selected = true;
        TakeHoverPicture(other);
        if (HoverAccepted()) {
            isCheck = true;
            Show(hoverImage, true);
        } else {
            Show(hoverImage, false);
        }
        RefreshPreview();
    }
    void OnTriggerExit2D(BoxCollider2D&) override {
        if (SquareOccupied) return;
        Selected = false;
        isCheck = false;
        Show(hoverImage, false);
        RefreshPreview();
    }
    void RemapReferences(const CloneMap& m) override {
        m(hoverImage);
        m(activeImage);
        m(normalImage);
        m(canCompletedImage);
        m(ps);
        m(flashImage);
    }

protected:
    Vec3 rotation_row{107, 0, 0};
    Vec3 rotation_column{100, 90, 0};

    // The board's answers: is the held piece's hover accepted, and repaint the preview.
    virtual bool HoverAccepted() const = 0;
    virtual void RefreshPreview() const = 0;

    static void Show(Image* img, bool on) {
        if (img) img->gameObject().SetActive(on);
    }

private:
    void TakeHoverPicture(BoxCollider2D& other) {
        if (const Image* img = other.gameObject().GetComponentInChildren<Image>()) hoverImage->sprite = img->sprite;
    }
    void Flash(int along) {
        if (!flashImage) return;
        this->StartCoroutine(FlashRoutine(flashStep * static_cast<float>(along)));
    }
    Routine FlashRoutine(float delay) {
        if (delay > 0) co_await WaitForSeconds{delay};
        flashImage->gameObject().SetActive(true);
        for (float t = 0; t < flashSeconds; t += this->scene().time().deltaTime) {
            flashImage->color.a = 0.9f * (1 - t / flashSeconds);
            co_await NextFrame{};
        }
        flashImage->gameObject().SetActive(false);
    }
    void Emit(Vec3 rotation) {
        if (!ps) return;
        ps->shapeRotation = rotation;
        ps->startFrame = canCompletedImage ? canCompletedImage->sprite : nullptr;
        ps->Emit(3);
    }
};

}  // namespace zel
