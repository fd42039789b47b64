// Fuzzing target for the preference store reader and the settings record: whatever a
// store file or a stored record holds, reading it never crashes, and what it keeps
// reads back the same after it is written again, with nothing reported damaged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/prefs.h"
#include "platform/disk/FilePreferenceStore.h"
#include "game/config/GameSettings.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zel;
    const std::string text(reinterpret_cast<const char*>(data), size);

    const StoreText read = ReadStoreText(text);
    nlohmann::json again = nlohmann::json::object();
    for (auto& [key, value] : read.values) {
        if (auto* i = std::get_if<int>(&value)) again[key] = *i;
        else again[key] = std::get<std::string>(value);
    }
    const StoreText reread = ReadStoreText(again.dump(1));
    Require(reread.problems.empty());
    Require(reread.values == read.values);

    // The same bytes as the stored settings record.
    MemoryPreferenceStore prefs;
    prefs.SetString(GameSettings::SAVE_KEY, text);
    const GameSettings loaded = GameSettings::Load(prefs, nullptr);
    MemoryPreferenceStore saved;
    loaded.Save(saved);
    const GameSettings back = GameSettings::Load(saved, nullptr);
    Require(back.onSound == loaded.onSound && back.onMusic == loaded.onMusic && back.namePlayer == loaded.namePlayer);
    return 0;
}
