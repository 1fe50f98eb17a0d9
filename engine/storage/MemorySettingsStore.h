#pragma once

#include "engine/storage/SettingsStore.h"

namespace engine {

/// Keeps values for the life of the process only: the fallback when nothing can be written, and a fast
/// store for tests that do not care about the disk.
class MemorySettingsStore final : public SettingsStore {
public:
    /// Starts with `initial` (empty by default).
    explicit MemorySettingsStore(SettingValues initial = {}) : values(std::move(initial)) {}

    SettingValues loadAll() override { return values; }
    bool put(const std::string& key, const SettingValue& value) override;
    bool erase(const std::string& key) override;
    bool eraseAll() override;
    bool persistent() const override { return false; }

private:
    SettingValues values;
};

}  // namespace engine
