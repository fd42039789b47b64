// The tutorial's line above its board: what to do in the step being played, and a short
// "well done" once the last step is cleared, while the main game is about to open. It
// reads the step from the score, as the script does, and writes nothing else.
#pragma once

#include <string>

#include "engine/Language.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class TutorialHint : public Behaviour<TutorialHint> {
public:
    Text* label = nullptr;
    // English; the label shows them in the player's language.
    std::string lines[3] = {N_("Drag the piece into the gap"), N_("Now fill three rows at once"),
                            N_("A square clears four lines")};
    std::string wellDone = N_("Well done! Now the real game");

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace zel
