// The preference stores: in memory for tests, and the JSON file in the player's data
// folder, written whole to a temporary file and renamed so a crash never tears it.
#include "engine/prefs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zel {

bool PreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }
void PreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

FilePreferenceStore::FilePreferenceStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {
    Load();
}

FilePreferenceStore::~FilePreferenceStore() {
    // Like a phone's store, values not yet forced to disk are written when the app quits.
    if (dirty_) Save();
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    PreferenceStore::SetInt(key, value);
    dirty_ = true;
}
void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    PreferenceStore::SetString(key, value);
    dirty_ = true;
}
void FilePreferenceStore::DeleteKey(const std::string& key) {
    PreferenceStore::DeleteKey(key);
    dirty_ = true;
}

void FilePreferenceStore::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // first run: an empty store
    std::stringstream buf;
    buf << in.rdbuf();
    const auto doc = nlohmann::json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (log_) log_->Error("preferences: " + path_ + " is unreadable; starting with an empty store");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it->is_number_integer()) {
            values_[it.key()] = it->get<int>();
        } else if (it->is_string()) {
            values_[it.key()] = it->get<std::string>();
        } else if (log_) {
            log_->Error("preferences: ignoring entry \"" + it.key() + "\" of " + path_ + " (not an integer or a string)");
        }
    }
}

void FilePreferenceStore::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [k, v] : values_) {
        if (auto* i = std::get_if<int>(&v))
            doc[k] = *i;
        else
            doc[k] = std::get<std::string>(v);
    }
    const std::string text = doc.dump(1);
    const std::string tmp = path_ + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        if (log_) log_->Error("preferences: cannot write " + tmp);
        return;
    }
    const bool wrote = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool flushed = std::fflush(f) == 0;
#if !defined(_WIN32)
    fsync(fileno(f));
#endif
    std::fclose(f);
    if (!wrote || !flushed || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        if (log_) log_->Error("preferences: saving " + path_ + " failed; the previous store is kept");
        std::remove(tmp.c_str());
        return;
    }
    dirty_ = false;
}

}  // namespace zel
