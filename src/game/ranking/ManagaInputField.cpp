// Accent stripping while the player types a leaderboard name.
#include "game/ranking/ManagaInputField.h"

#include "engine/scene.h"
#include "game/ranking/NameFilter.h"

namespace zel {

// Awake runs when the group is first active, which is when the name entry first shows.
void ManagaInputField::Awake() {
    if (!inputField) return;
    if (auto* keyboard = scene().services().textInput) keyboard->Begin();
    // Replacing the text notifies again only when it changes, and the filter maps its own
    // output to itself, so the chain stops after the second call.
    inputField->onValueChanged = [this](const std::string& text) { ConvertText(text); };
}

void ManagaInputField::ConvertText(const std::string& input) { inputField->SetText(convertToUnSign(input)); }

std::string ManagaInputField::convertToUnSign(const std::string& s) const {
    const UnicodeText* unicode = scene().services().unicode;
    return unicode ? StripAccents(*unicode, s, NormalForm::C) : s;
}

}  // namespace zel
