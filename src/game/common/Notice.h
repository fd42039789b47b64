// A short on-screen notice (a "toast"): one line of text over the game for a few
// seconds, fading in and out, never taking a press. Whatever goes wrong out of the
// player's sight and matters to them (a store page that would not open, a save that
// failed) is told here instead of nowhere.
//   Notice::Post(scene(), "Could not open the store page");
#pragma once

#include <cstdint>
#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui.h"

namespace zel {

class Scene;

class Notice : public Behaviour<Notice> {
public:
    // The scene tag of the object that carries the notice.
    static constexpr const char* kTag = "Notice";

    Image* backdrop = nullptr;  // the rounded strip behind the text
    Text* label = nullptr;
    float fadeSeconds = 0.25f;
    float holdSeconds = 3.f;

    // Shows `text` on the scene's notice; a newer notice replaces the one shown. False
    // when the scene has no notice (the text then only goes to the log, if any). The log
    // gets `text` in English; the player reads it in their language, or reads `shown`
    // when the caller built the text in that language itself (one with a number in it).
    static bool Post(Scene& scene, const std::string& text, const std::string& shown = {});

    // Shows `text` now, from the start of its fade-in.
    void Show(const std::string& text, const std::string& shown = {});
    bool shown() const { return gameObject().activeSelf(); }
    const std::string& text() const { return text_; }

    void Awake() override;
    void RemapReferences(const CloneMap& m) override {
        m(backdrop);
        m(label);
    }

private:
    std::string text_;
    Color backdropColour_{};
    Color labelColour_{};
    std::uint64_t running_ = 0;

    void SetOpacity(float k);
    Routine Play();
};

}  // namespace zel
