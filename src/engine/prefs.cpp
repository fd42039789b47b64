// The preference store: values in memory and the save-now / save-soon schedule.
#include "engine/prefs.h"

namespace zel {

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

// Tells an int from a string under the same key, where HasKey is true for both.
bool PreferenceStore::HoldsInt(const std::string& key) const {
    auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<int>(it->second);
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // A key holding a string yields null here, so it reads as the fallback, like an absent key.
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

// Changes memory only; reaching Write takes a Save or SaveSoon.
void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }
void PreferenceStore::ReportDamaged(const std::string&, const std::string&) {}

bool PreferenceStore::Save() {
    // Cleared before Write, so a SaveSoon made from onSaveFailed survives; without one, Tick does
    // not retry a failed write.
    saveWanted_ = false;
    lastSave_ = now_;
    const std::string failure = Write();
    if (failure.empty()) return true;
    if (onSaveFailed) onSaveFailed(failure);
    return false;
}

void PreferenceStore::Tick(double now) {
    now_ = now;
    OnTick(now);
    // Failed attempts count towards the spacing too: after a save at 10, a request at 11 is
    // written by the first Tick at 13 or later.
    if (saveWanted_ && now - lastSave_ >= kSaveSoonSeconds) Save();
}

}  // namespace zel
