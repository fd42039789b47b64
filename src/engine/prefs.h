// The device's key-value preference store: integers and strings by key, and a forced
// write to disk. A missing or unreadable store reads as empty.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace zel {

class Log;

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(const std::string& key) const;
    virtual int GetInt(const std::string& key, int fallback = 0) const;
    virtual std::string GetString(const std::string& key, const std::string& fallback = "") const;
    virtual void SetInt(const std::string& key, int value);
    virtual void SetString(const std::string& key, const std::string& value);
    virtual void DeleteKey(const std::string& key);
    // Forces the store to disk; a memory store has nothing to do.
    virtual void Save() {}

    using Value = std::variant<int, std::string>;
    const std::map<std::string, Value>& values() const { return values_; }

protected:
    std::map<std::string, Value> values_;
};

// The base store keeps its values in memory only, which is all tests need.
using MemoryPreferenceStore = PreferenceStore;

// Keeps the store as one JSON file. Writes go to a temporary file that is flushed and
// then renamed over the store, so a crash mid-write leaves the old store whole.
class FilePreferenceStore : public PreferenceStore {
public:
    FilePreferenceStore(std::string path, Log* log);
    ~FilePreferenceStore() override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void Save() override;
    const std::string& path() const { return path_; }

private:
    void Load();
    std::string path_;
    Log* log_;
    bool dirty_ = false;  // changes not yet on disk; written when the store closes
};

}  // namespace zel
