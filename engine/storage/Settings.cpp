#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kStoreFileName = "settings.db";

// Two locks so that a reader never waits for a disk sync: `storeMutex` orders
// opening, closing and every write (so the disk and the copy see changes in the
// same order); `valuesMutex` guards only the in-memory copy. Order: store, values.
struct State {
    std::mutex storeMutex;
    std::mutex valuesMutex;
    std::atomic<bool> opened{false};
    std::unique_ptr<SettingsStore> store;
    SettingValues values;
};

State& state() {
    static State instance;
    return instance;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string damagedName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = path + ".damaged-" + stamp;
    for (int suffix = 2; pathExists(name); ++suffix) name = path + ".damaged-" + stamp + "-" + std::to_string(suffix);
    return name;
}

// Keeps the damaged file for inspection instead of deleting a player's data. Its
// write-ahead log goes with it: left in place it would be replayed into the fresh store.
std::string moveAside(const std::string& path) {
    const std::string aside = damagedName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return {};
    const std::string log = path + "-wal";
    if (pathExists(log)) std::rename(log.c_str(), (aside + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    return aside;
}

std::unique_ptr<SettingsStore> memoryFallback(const std::string& why) {
    Log::error("Settings: {}; settings last only until the app closes", why);
    return std::make_unique<MemorySettingsStore>();
}

std::unique_ptr<SettingsStore> openStoreIn(const std::string& folder) {
    if (folder.empty()) return memoryFallback("no data folder");
    const std::string path = folder + kStoreFileName;
    SqliteSettingsStore::OpenResult result = SqliteSettingsStore::open(path);
    if (result.store) return std::move(result.store);

    using Failure = SqliteSettingsStore::Failure;
    const bool replaceable =
        result.failure == Failure::Damaged || (result.failure == Failure::Unopenable && pathExists(path));
    if (!replaceable) return memoryFallback(fmt::format("cannot use {}: {}", path, result.error));

    const std::string aside = moveAside(path);
    if (aside.empty()) return memoryFallback(fmt::format("{} cannot be read ({}) nor moved aside", path, result.error));
    Log::error("Settings: {} could not be read ({}); moved it to {} and started a fresh store", path, result.error,
               aside);
    result = SqliteSettingsStore::open(path);
    if (result.store) return std::move(result.store);
    return memoryFallback(fmt::format("cannot create a fresh {}: {}", path, result.error));
}

void install(State& s, std::unique_ptr<SettingsStore> store) {
    SettingValues loaded = store->loadAll();
    s.store = std::move(store);
    {
        std::lock_guard values(s.valuesMutex);
        s.values = std::move(loaded);
    }
    s.opened.store(true, std::memory_order_release);
}

void openLocked(State& s) {
    if (!s.opened.load(std::memory_order_relaxed)) install(s, openStoreIn(DataFolder()));
}

void closeLocked(State& s) {
    s.opened.store(false, std::memory_order_release);
    s.store.reset();
    std::lock_guard values(s.valuesMutex);
    s.values.clear();
}

void ensureOpen(State& s) {
    if (s.opened.load(std::memory_order_acquire)) return;
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
}

template <typename T>
T get(const std::string& key, const T& defaultValue) {
    State& s = state();
    ensureOpen(s);
    std::lock_guard lock(s.valuesMutex);
    const auto found = s.values.find(key);
    if (found == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

void set(const std::string& key, SettingValue value) {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    // A failed write has logged itself; the copy still takes the value so this run behaves consistently.
    s.store->put(key, value);
    std::lock_guard values(s.valuesMutex);
    s.values.insert_or_assign(key, std::move(value));
}

}  // namespace

int Settings::getInt(const std::string& key, int defaultValue) { return get(key, defaultValue); }
float Settings::getFloat(const std::string& key, float defaultValue) { return get(key, defaultValue); }
std::string Settings::getString(const std::string& key, const std::string& defaultValue) {
    return get(key, defaultValue);
}

void Settings::setInt(const std::string& key, int value) { set(key, value); }
void Settings::setFloat(const std::string& key, float value) { set(key, value); }
void Settings::setString(const std::string& key, const std::string& value) { set(key, value); }

bool Settings::hasKey(const std::string& key) {
    State& s = state();
    ensureOpen(s);
    std::lock_guard lock(s.valuesMutex);
    return s.values.count(key) != 0;
}

SettingValues Settings::all() {
    State& s = state();
    ensureOpen(s);
    std::lock_guard lock(s.valuesMutex);
    return s.values;
}

void Settings::deleteKey(const std::string& key) {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    s.store->erase(key);
    std::lock_guard values(s.valuesMutex);
    s.values.erase(key);
}

void Settings::deleteAll() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    s.store->eraseAll();
    std::lock_guard values(s.valuesMutex);
    s.values.clear();
}

void Settings::open() { ensureOpen(state()); }

void Settings::close() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    closeLocked(s);
}

void Settings::reopen() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    closeLocked(s);
    openLocked(s);
}

void Settings::useStore(std::unique_ptr<SettingsStore> store) {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    closeLocked(s);
    if (!store) store = memoryFallback("useStore was given no store");
    install(s, std::move(store));
}

bool Settings::isPersistent() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    return s.store->persistent();
}

}  // namespace engine
