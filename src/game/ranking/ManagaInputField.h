// The name entry group's helper: opens the on-screen keyboard when the group first shows
// and keeps the player-name field free of accents on every change of its text.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui.h"

namespace zel {

class ManagaInputField : public Behaviour<ManagaInputField> {
public:
    InputField* inputField = nullptr;

    void Awake() override;
    void RemapReferences(const CloneMap& m) override { m(inputField); }

private:
    void ConvertText(const std::string& input);
    // Decomposes, drops the marks, and recomposes (NFC).
    std::string convertToUnSign(const std::string& s) const;
};

}  // namespace zel
