/*
 * Changes edit one in-memory map, which loadAll() copies out, and none reports failure.
 */
#include "engine/storage/MemorySettingsStore.h"

namespace engine {

bool MemorySettingsStore::put(const std::string& key, const SettingValue& value) {
    values.insert_or_assign(key, value);
    return true;
}

bool MemorySettingsStore::erase(const std::string& key) {
    // An absent key changes nothing and still gives true.
    values.erase(key);
    return true;
}

bool MemorySettingsStore::eraseAll() {
    values.clear();
    return true;
}

}  // namespace engine
