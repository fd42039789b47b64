// Writes the game's store at once when the window loses the focus: an app in the
// background may be closed without a word, and the best score, the kept game and the
// settings must be on disk by then.
#pragma once

#include "engine/object.h"

namespace zel {

class SaveOnFocusLoss : public Behaviour<SaveOnFocusLoss> {
public:
    void OnApplicationFocus(bool focused) override;
};

}  // namespace zel
