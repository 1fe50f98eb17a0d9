#include "engine/storage/Settings.h"

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/MemorySettingsStore.h"
#include "engine/storage/SqliteSettingsStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>
#include <type_traits>
#include <unordered_set>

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
    // Keys whose unusable value has been reported; a getter read every frame must not flood the log.
    std::unordered_set<std::string> reported;
};

State& state() {
    static State instance;
    return instance;
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return stamp;
}

// Moves `from` to `to` unless `to` exists: a hard link cannot replace a name, so a copy that appears meanwhile
// (another instance doing the same) survives; where links are not possible (a folder, some file systems) the
// name was free a moment ago. 0, EEXIST when `to` is taken, or the errno of the failure.
int moveToFreeName(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        if (::unlink(from.c_str()) == 0) return 0;
        const int failure = errno;
        ::unlink(to.c_str());
        return failure;
    }
    if (errno == EEXIST || pathExists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Keeps the damaged file for inspection instead of deleting a player's data, under a name no earlier copy
// (nor its log) has. Its write-ahead log goes with it: left in place it would be replayed into the fresh store.
std::string moveAside(const std::string& path) {
    const std::string stamp = utcStamp();
    const std::string log = path + "-wal";
    for (int counter = 1; counter <= 1000; ++counter) {
        std::string aside = path + ".damaged-" + stamp;
        if (counter > 1) {  // appended piece by piece: GCC 12 misreads "-" + to_string() as an overlapping copy
            aside += '-';
            aside += std::to_string(counter);
        }
        if (pathExists(aside) || pathExists(aside + "-wal")) continue;
        const int moved = moveToFreeName(path, aside);
        if (moved == EEXIST) continue;
        if (moved != 0) return {};
        if (pathExists(log) && moveToFreeName(log, aside + "-wal") != 0) {
            Log::error("Settings: cannot keep {} beside {}; deleting it so the fresh store does not replay it", log,
                       aside);
            ::unlink(log.c_str());
        }
        ::unlink((path + "-shm").c_str());
        return aside;
    }
    return {};
}

std::unique_ptr<SettingsStore> memoryFallback(const std::string& why) {
    Log::error("Settings: {}; settings last only until the app closes", why);
    return std::make_unique<MemorySettingsStore>();
}

// A store that cannot be opened for a passing reason (a lock, a full disk, missing rights) is tried again a few
// times, briefly: start-up must not stall. Worst case about 3 x 40 ms of lock waits plus these pauses.
constexpr int kOpenAttempts = 3;
constexpr std::chrono::milliseconds kPauseBeforeAttempt[kOpenAttempts] = {
    std::chrono::milliseconds(0), std::chrono::milliseconds(20), std::chrono::milliseconds(40)};

std::unique_ptr<SettingsStore> openStoreIn(const std::string& folder) {
    if (folder.empty()) return memoryFallback("no data folder");
    const std::string path = folder + kStoreFileName;
    using Failure = SqliteSettingsStore::Failure;
    SqliteSettingsStore::OpenResult result;
    std::string firstError;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        std::this_thread::sleep_for(kPauseBeforeAttempt[attempt]);
        result = SqliteSettingsStore::open(path);
        if (result.store) {
            if (attempt > 0) Log::warning("Settings: {} opened on try {} ({} before)", path, attempt + 1, firstError);
            return std::move(result.store);
        }
        if (result.failure == Failure::Damaged) break;
        if (firstError.empty()) firstError = result.error;
    }
    // Only proof of damage moves a store aside; anything else may pass, and the file holds the player's progress.
    if (result.failure != Failure::Damaged)
        return memoryFallback(fmt::format("cannot use {} now ({}; tried {} times); it is left untouched", path,
                                          result.error, kOpenAttempts));

    const std::string aside = moveAside(path);
    if (aside.empty())
        return memoryFallback(fmt::format("{} is damaged ({}) and cannot be moved aside", path, result.error));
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
        s.reported.clear();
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
    s.reported.clear();
}

void ensureOpen(State& s) {
    if (s.opened.load(std::memory_order_acquire)) return;
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
}

template <typename T>
constexpr const char* typeName() {
    if constexpr (std::is_same_v<T, int>) return "an int";
    if constexpr (std::is_same_v<T, float>) return "a float";
    return "a text";
}

const char* typeNameOf(const SettingValue& value) {
    return std::visit([](const auto& held) { return typeName<std::decay_t<decltype(held)>>(); }, value);
}

// A stored value of the wrong type or a number that is not finite is bad saved data, not a missing key: the
// caller gets its default and one warning names the key (until the key is written again).
template <typename T>
T get(const std::string& key, const T& defaultValue) {
    State& s = state();
    ensureOpen(s);
    std::string problem;
    {
        std::lock_guard lock(s.valuesMutex);
        const auto found = s.values.find(key);
        if (found == s.values.end()) return defaultValue;
        const T* value = std::get_if<T>(&found->second);
        if constexpr (std::is_same_v<T, float>) {
            if (value && std::isfinite(*value)) return *value;
        } else {
            if (value) return *value;
        }
        // Reported already: no formatting, no allocation.
        if (s.reported.count(key) != 0) return defaultValue;
        s.reported.insert(key);
        if (value)  // only a float gets here with a value of the type read
            problem = fmt::format("holds the non-finite number {}", *value);
        else
            problem = fmt::format("holds {} where {} is read", typeNameOf(found->second), typeName<T>());
    }
    if constexpr (std::is_same_v<T, std::string>)
        Log::warning("Settings: \"{}\" {}; using the default \"{}\"", key, problem, defaultValue);
    else
        Log::warning("Settings: \"{}\" {}; using the default {}", key, problem, defaultValue);
    return defaultValue;
}

void set(const std::string& key, SettingValue value) {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    // A failed write has logged itself; the copy still takes the value so this run behaves consistently.
    s.store->put(key, value);
    std::lock_guard values(s.valuesMutex);
    s.reported.erase(key);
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
    s.reported.erase(key);
    s.values.erase(key);
}

void Settings::deleteAll() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    openLocked(s);
    s.store->eraseAll();
    std::lock_guard values(s.valuesMutex);
    s.values.clear();
    s.reported.clear();
}

bool Settings::flushDurably() {
    State& s = state();
    std::lock_guard lock(s.storeMutex);
    if (!s.opened.load(std::memory_order_relaxed)) return true;
    return s.store->sync();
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
