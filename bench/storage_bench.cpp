// Cost of a settings write (safe from a kill of the app on return), of the same
// write synced to the device every time (the yardstick), of the flush made when
// the app goes to the background, of a settings read and of an atomic file save.
// Everything happens in a temporary data folder on the same disk as /tmp.

#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SqliteSettingsStore.h"

#include "engine/storage/TempDataFolder.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void BM_SettingsSetInt(benchmark::State& state) {
    Settings::open();
    int value = 0;
    for (auto _ : state) Settings::setInt("score", ++value);
}
BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);

// The same write with the log synced on every commit, in a store of its own.
void BM_SettingsSetIntSyncEveryWrite(benchmark::State& state) {
    auto opened =
        SqliteSettingsStore::open(DataFolder() + "settings-every-write.db", SqliteSettingsStore::Sync::EveryWrite);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    Settings::useStore(std::move(opened.store));
    int value = 0;
    for (auto _ : state) Settings::setInt("score", ++value);
    Settings::close();  // the next bench opens settings.db again
}
BENCHMARK(BM_SettingsSetIntSyncEveryWrite)->Unit(benchmark::kMicrosecond);

// A trip to the background after a level's worth of writes: ten sets, then the flush.
void BM_SettingsTenSetsThenFlush(benchmark::State& state) {
    Settings::open();
    int value = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) Settings::setInt("score", ++value);
        Settings::flushDurably();
    }
}
BENCHMARK(BM_SettingsTenSetsThenFlush)->Unit(benchmark::kMicrosecond);

// About the size of the ad-token's stored lists.
void BM_SettingsSetString2KB(benchmark::State& state) {
    Settings::open();
    std::string text(2048, 'a');
    for (auto _ : state) {
        ++text[0];
        Settings::setString("first_ad_sessions_key", text);
    }
}
BENCHMARK(BM_SettingsSetString2KB)->Unit(benchmark::kMicrosecond);

void BM_SettingsGetInt(benchmark::State& state) {
    for (int i = 0; i < 100; ++i) Settings::setInt("key" + std::to_string(i), i);
    const std::string key = "current_level_index";
    Settings::setInt(key, 12);
    for (auto _ : state) benchmark::DoNotOptimize(Settings::getInt(key));
}
BENCHMARK(BM_SettingsGetInt);

void BM_SettingsGetString(benchmark::State& state) {
    const std::string key = "LeaderboardPlayerName";
    Settings::setString(key, "YOU");
    for (auto _ : state) benchmark::DoNotOptimize(Settings::getString(key));
}
BENCHMARK(BM_SettingsGetString);

// A shop save file of a few dozen records.
void BM_WriteTextFileAtomic4KB(benchmark::State& state) {
    const std::string path = DataFolder() + "ITEM_SAVE.json";
    std::string text(4096, 'x');
    for (auto _ : state) {
        ++text[0];
        benchmark::DoNotOptimize(WriteTextFileAtomic(path, text));
    }
}
BENCHMARK(BM_WriteTextFileAtomic4KB)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    TempDataFolder temp;  // never the player's real data
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
