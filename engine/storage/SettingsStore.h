#pragma once

#include <string>
#include <unordered_map>
#include <variant>

namespace engine {

/// One stored value; its alternative is its type, so a value read as another type is treated as absent.
using SettingValue = std::variant<int, float, std::string>;
/// Every stored value by key.
using SettingValues = std::unordered_map<std::string, SettingValue>;

/// Where Settings keeps its values. Settings serialises every call and keeps the in-memory copy; a store only
/// has to make each change survive a crash or kill of the app before it returns, and every change so far survive
/// a power cut when sync() returns. Desktop and Android use the SQLite store (Android
/// compiles SQLite's sources in), tests and a folder that cannot be written use the memory store.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// Every value held now; called once after the store is opened.
    virtual SettingValues loadAll() = 0;
    /// Stores `value` under `key`, replacing any value of any type; false (with an error line) on failure.
    virtual bool put(const std::string& key, const SettingValue& value) = 0;
    /// Removes `key` if present; false (with an error line) on failure.
    virtual bool erase(const std::string& key) = 0;
    /// Removes every key; false (with an error line) on failure.
    virtual bool eraseAll() = 0;
    /// Makes every change made so far survive a power cut; false (with an error line) on failure.
    virtual bool sync() { return true; }
    /// True when values survive the process.
    virtual bool persistent() const = 0;
};

}  // namespace engine
