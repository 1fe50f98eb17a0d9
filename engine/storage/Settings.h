#pragma once

#include "engine/storage/SettingsStore.h"

#include <memory>
#include <string>

namespace engine {

/// The game's durable key/value settings: 32-bit ints, floats and strings under string keys.
/// Safe to call from any thread. Reads come from an in-memory copy and never touch the disk; every set or
/// delete is in the operating system's hands when it returns, so it survives the app crashing or being killed,
/// and flushDurably() (the app shell calls it on going to the background and on quitting) puts everything on the
/// device itself, so a power cut after it loses nothing. The store is `settings.db` in DataFolder(), opened on first
/// use; a damaged store is moved aside and a fresh one started; a store that cannot be opened for a passing reason
/// (locked, disk full, no rights) is tried a few times, then left untouched while values live in memory only.
/// Either way an error line says so and the calls keep working. A stored value a getter cannot use is reported
/// by one warning naming its key (again only after the key is written).
class Settings {
public:
    /// The int under `key`; `defaultValue` when the key is absent, or with a warning when it holds another type.
    static int getInt(const std::string& key, int defaultValue = 0);
    /// The float under `key`; `defaultValue` when the key is absent, or with a warning when it holds another
    /// type or a NaN or infinity.
    static float getFloat(const std::string& key, float defaultValue = 0.f);
    /// The string under `key`; `defaultValue` when the key is absent, or with a warning when it holds another type.
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    /// Stores an int under `key`, replacing a value of any type; survives a kill on return.
    static void setInt(const std::string& key, int value);
    /// Stores a float under `key`, replacing a value of any type; survives a kill on return.
    static void setFloat(const std::string& key, float value);
    /// Stores a string under `key`, replacing a value of any type; survives a kill on return.
    static void setString(const std::string& key, const std::string& value);
    /// True when `key` holds a value of any type.
    static bool hasKey(const std::string& key);
    /// Every value held now, by key (tools that show, copy or compare the whole store).
    static SettingValues all();
    /// Removes `key` if present; survives a kill on return.
    static void deleteKey(const std::string& key);
    /// Removes every key; survives a kill on return.
    static void deleteAll();

    /// Puts every change made so far on the storage device, so that a power cut loses none of it (a few
    /// milliseconds: called when the app goes to the background and when it quits); false when that failed,
    /// with an error line. Does nothing, and gives true, while no store is open or values live in memory.
    static bool flushDurably();

    /// Opens the store now if it is not open yet (start-up may call this to pay the cost before the first frame).
    static void open();
    /// Closes the store; the next call opens it again from the current DataFolder().
    static void close();
    /// Closes and opens again, re-reading everything from disk (tests use it to check what was stored).
    static void reopen();
    /// Closes the current store and uses `store` from now on, starting from its values (tests, tools).
    static void useStore(std::unique_ptr<SettingsStore> store);
    /// True when values survive the process (false for the in-memory fallback).
    static bool isPersistent();
};

}  // namespace engine
