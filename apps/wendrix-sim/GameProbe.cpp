/*
 * Turns the running game's managers, settings and scene objects into JSON, as a full dump and as a
 * flat twelve-entry checkpoint. Both take the screen from the same priority test, so they agree on
 * what is on top. The dump rounds positions and angles to thousandths, while the checkpoint keeps
 * the raw floats. A player, game manager, level or UI that does not exist yet shows up as null,
 * zero, -1 or "loading", or its entry is left out. Level results arrive through an analytics
 * subscription and frame times through a histogram; the dump only reads what these have gathered.
 */
#include "GameProbe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Queries.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Settings.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/chestroom/KeyCollectable.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/ScoreManager.h"
#include "game/screens/UIManager.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ShopVisual.h"
#include "game/world/Coin.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/HapticManager.h"
#include "game/world/LevelManager.h"
#include "game/world/PlayerController.h"
#include "game/world/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// An empty reference counts as not shown, so ScreenShown can ask about a screen that the UI
// manager does not hold.
template <typename Screen>
bool shown(const engine::ObjectRef<Screen>& screen) {
    return screen && screen->gameObject().activeInHierarchy();
}

// The trail popup is found by its agreed root name, so the probe needs nothing from the popup's code.
bool anyActiveNamed(std::string_view name) {
    std::vector<engine::GameObject*> found;
    engine::findObjectsNamed(name, found);
    return std::any_of(found.begin(), found.end(), [](const engine::GameObject* o) { return o->activeInHierarchy(); });
}

// These strings go into the dump as they are, so renaming one makes new dumps differ from stored
// ones. The "?" after the switch covers a value outside the three named states.
const char* runStateName(GameManager::GameRunState state) {
    switch (state) {
        case GameManager::GameRunState::MENU:
            return "MENU";
        case GameManager::GameRunState::RUNNING:
            return "RUNNING";
        case GameManager::GameRunState::STOPPED:
            return "STOPPED";
    }
    return "?";
}

// Gives the position in ScreenNames, so a checkpoint holds a number instead of text: "loading" is
// 0, "menu" is 2, "trailPopup" is 8. An unlisted name would give 9, the size of the list.
// Reordering the list changes the codes and with them the meaning of recorded checkpoints.
int screenCode(const std::string& screen) {
    const auto& names = GameProbe::ScreenNames();
    return static_cast<int>(std::find(names.begin(), names.end(), screen) - names.begin());
}

// A key that was never stored gives null, which keeps it apart from a stored zero or empty text.
// The visit keeps the stored type, so an integer setting stays an integer in the JSON.
nlohmann::ordered_json settingJson(const engine::SettingValues& all, const std::string& key) {
    const auto found = all.find(key);
    if (found == all.end()) return nullptr;
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, found->second);
}

// Degrees in (-180, 180], to a thousandth, so turned angles read the same after whole turns.
double tidyAngle(float degrees) {
    // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so one
    // correction by a whole turn is enough: 270 becomes -90, -270 becomes 90, and 540 leaves 180,
    // which stays. The second test includes -180 itself, so that half a turn has one spelling,
    // 180.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    if (d > 180.0) d -= 360.0;
    if (d <= -180.0) d += 360.0;
    return std::round(d * 1000.0) / 1000.0;
}

// Rounds to a thousandth in double, so 1.23456f reads 1.235 and float noise stays out of the dump.
// It also makes z values usable as map keys in levelLayout.
double tidy(float value) { return std::round(static_cast<double>(value) * 1000.0) / 1000.0; }

// Describes the level from the objects actually placed, in the order the level manager lists
// obstacles but sorted for coins. Without a level manager the whole entry is null, not an empty
// object.
nlohmann::ordered_json levelLayout() {
    LevelManager* level = LevelManager::Instance();
    if (!level) return nullptr;
    nlohmann::ordered_json out;
    out["number"] = level->CurrentLevelNumber();
    out["bonus"] = level->IsBonusLevel();
    nlohmann::ordered_json obstacles = nlohmann::ordered_json::array();
    for (const auto& ref : level->PlacedObstacles()) {
        const Obstacle* o = ref.get();
        // A reference that resolves to no object is skipped, so the list can be shorter than the
        // level manager's own.
        if (!o) continue;
        obstacles.push_back({{"type", ToString(o->Type())},
                             {"z", tidy(o->transform().position().z)},
                             {"angle", tidyAngle(o->AngleBase())},
                             {"rotation", ToString(o->RotationType())}});
    }
    out["obstacles"] = std::move(obstacles);
    // Coins of one group share their z: a row is the angles at one z. Taken coins have left it.
    std::map<double, std::vector<double>> rows;
    // A coin counts when its object is active and its visual, if it has one, is active too. A coin
    // without a container is listed at angle 0.
    for (const auto& ref : level->PlacedCoins()) {
        const Coin* coin = ref.get();
        if (!coin || !coin->gameObject().activeInHierarchy() || (coin->Visual && !coin->Visual->activeSelf())) continue;
        const float angle = coin->Container ? coin->Container->transform().eulerAngles().z : 0.f;
        rows[tidy(coin->transform().position().z)].push_back(tidyAngle(angle));
    }
    nlohmann::ordered_json coinRows = nlohmann::ordered_json::array();
    // The map already walks the rows by rising z; sorting the angles as well makes the result
    // independent of the order in which coins were placed. Angles 90, -90 and 0 at one z are
    // written as -90, 0, 90.
    for (auto& [z, angles] : rows) {
        std::sort(angles.begin(), angles.end());
        coinRows.push_back({{"z", z}, {"angles", angles}});
    }
    out["coinRows"] = std::move(coinRows);
    // The chest-room key waiting on the track, if the level has one (it sits below the axis, at angle 0).
    const auto* key = engine::findFirstActive<Pelkin::Meta::RVModules::KeyCollectable>();
    out["key"] = key ? nlohmann::ordered_json{{"z", tidy(key->transform().position().z)}} : nlohmann::ordered_json();
    if (const FinishLine* finish = level->PlacedFinish()) {
        std::vector<FinishLineMultiplier*> gates;
        // The gates are gathered from the finish line's own children, so gates elsewhere in the
        // scene are not counted.
        finish->gameObject().getComponentsInChildren(gates, true);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const FinishLineMultiplier* gate : gates)
            list.push_back({{"multiplier", gate->ScoreMultiplier}, {"z", tidy(gate->transform().position().z)}});
        // A simple finish line is one gate that multiplies by one; a normal level ends in a row of multipliers.
        const bool simple = gates.size() <= 1 && (gates.empty() || gates.front()->ScoreMultiplier == 1);
        // The kind depends on the count and the multiplier together: no gate, or one gate worth 1,
        // is "simple", while a single gate worth 2 is already "gates". The list is written in both
        // cases, so it may be empty.
        out["finish"] = {{"kind", simple ? "simple" : "gates"},
                         {"z", tidy(finish->transform().position().z)},
                         {"gates", std::move(list)}};
    } else {
        out["finish"] = nullptr;
    }
    return out;
}

// Before the shop is initialised this returns a null JSON value, not an object. Dump relies on
// contains() answering false for null, and then reports no selection and an empty unlocked list.
nlohmann::ordered_json shopState() {
    using Pelkin::Shop::Shop;
    nlohmann::ordered_json out;
    if (!Shop::IsInit()) return out;
    const auto categories = Shop::GetCategories();
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
        // Selection is asked for by category index but stored under the category's name. A
        // category with nothing selected keeps its key with a null value.
        const Pelkin::Shop::Item* selected = Shop::GetSelectedItem(i);
        out["selected"][categories[static_cast<std::size_t>(i)]->name] =
            selected ? nlohmann::ordered_json(selected->Name()) : nlohmann::ordered_json();
    }
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    for (const Pelkin::Shop::Item* item : Shop::GetUnlockedItems()) unlocked.push_back(item->Name());
    out["unlocked"] = std::move(unlocked);
    return out;
}

}  // namespace

long GameProbe::ResidentKb() {
    // Linux's own account of the process; -1 where there is none.
    std::ifstream status("/proc/self/status");
    // Looks for the line that starts with "VmRSS:" and reads the number after those six
    // characters. strtol skips the padding before the digits and stops at the unit, so "VmRSS:
    // 2048 kB" gives 2048. A file that cannot be opened ends the loop at once.
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// A second Start without a Stop between does nothing; otherwise a finished level would be counted
// twice. The handler captures this, so the probe must stay at its address until Stop.
void GameProbe::Start() {
    if (subscription) return;
    subscription = AnalyticsManager::OnGameFinishedEvent.subscribe([this](const GameFinishedInfo* info) {
        if (!info) return;
        if (info->status)
            ++levelsWon;
        else
            ++levelsLost;
        // The total is 1 exactly once, after the first finished level, whether it was won or lost.
        // Later levels leave the baseline alone, so memory growth can be measured against it.
        if (levelsWon + levelsLost == 1) rssAfterFirstLevelKb = ResidentKb();
    });
}

// Zero marks "not subscribed", so a repeated Stop is harmless and Start can subscribe again. The
// counts are kept, which lets them be read after stopping and makes a restart continue from them.
void GameProbe::Stop() {
    if (subscription) AnalyticsManager::OnGameFinishedEvent.unsubscribe(subscription);
    subscription = 0;
}

// The order is part of the checkpoint format, because screenCode stores positions in this list.
// New names belong at the end, and whatever ScreenShown returns has to be listed here.
const std::vector<std::string>& GameProbe::ScreenNames() {
    static const std::vector<std::string> names{"loading", "none", "menu",      "game",      "win",
                                                "fail",    "shop", "chestRoom", "trailPopup"};
    return names;
}

// Tests run from the topmost layer down and the first hit wins, because several screens can be
// active together: a popup over an active menu must read "trailPopup", not "menu". Having no UI
// manager is taken as still loading, so that test comes first and also guards the later uses of
// ui.
std::string GameProbe::ScreenShown() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return "loading";
    if (anyActiveNamed("TrailPopup")) return "trailPopup";
    if (Pelkin::Meta::RVModules::ChestRoomAdapter* room = Pelkin::Meta::RVModules::ChestRoomAdapter::Instance();
        room && room->gameObject().activeInHierarchy())
        return "chestRoom";
    if (const auto* shop = engine::findFirstActive<Pelkin::Shop::UI::ShopVisual>(); shop && shop->IsShown())
        return "shop";
    if (shown(ui->_winScreen)) return "win";
    if (shown(ui->_failScreen)) return "fail";
    if (shown(ui->_gameScreen)) return "game";
    if (shown(ui->_menuScreen)) return "menu";
    return "none";
}

std::string GameProbe::AdShown() {
    const DevelopmentBackend* dev = DevelopmentBackend::Current();
    return dev && dev->Overlay() ? dev->OverlayPlacement() : std::string();
}

// Microseconds are the bucket index: 16.7 ms lands in bucket 16700. Negative times count as 0, and
// anything from 99.999 ms up shares the last bucket, so 250 ms is counted there while worstMs
// still keeps the exact 250.
void GameProbe::NoteFrameTime(double milliseconds) {
    ++frames;
    const double micros = std::max(0.0, milliseconds * 1000.0);
    ++frameHistogram[std::min<std::size_t>(static_cast<std::size_t>(micros), HistogramBuckets - 1)];
    // The strict comparison keeps the first of equally slow frames. worstFrame counts calls to
    // this method from 1, which need not match the engine's frame count.
    if (milliseconds > worstMs) {
        worstMs = milliseconds;
        worstFrame = frames;
    }
}

// Builds a fresh object from the current state and changes no counter. Key order is the order of
// the assignments, since ordered_json keeps insertion order, so moving a line also moves the entry
// in written dumps.
nlohmann::ordered_json GameProbe::Dump() const {
    const engine::SettingValues settings = engine::Settings::all();
    nlohmann::ordered_json dump;
    dump["frames"] = engine::Time::frameCount();
    dump["gameTime"] = std::round(engine::Time::time() * 1000.0) / 1000.0;
    dump["screen"] = ScreenShown();
    const std::string ad = AdShown();
    dump["ad"] = ad.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(ad);
    dump["levelsWon"] = levelsWon;
    dump["levelsLost"] = levelsLost;
    dump["storedLevel"] = engine::Settings::getInt(LevelManager::LevelKey, 1);
    dump["score"] = ScoreManager::Base;
    dump["coins"] = CurrencyManager::Amount;
    dump["keys"] = Pelkin::Meta::RVModules::ChestRoomKeysManager::KeysCount();
    dump["soundMuted"] = SoundManager::IsMuted();
    dump["hapticsOn"] = HapticManager::IsEnabled();
    dump["leaderboardRank"] = settingJson(settings, "LeaderboardPlayerRank");
    const nlohmann::ordered_json shop = shopState();
    // The shop value is const, and operator[] on a const JSON object must not be given a missing
    // key. Both contains() tests are therefore needed before the lookup; a missing category gives
    // null.
    const auto selected = [&](const char* category) {
        return shop.contains("selected") && shop["selected"].contains(category) ? shop["selected"][category]
                                                                                : nlohmann::ordered_json();
    };
    dump["selectedBall"] = selected("Balls");
    dump["selectedTrail"] = selected("Trails");
    dump["unlockedItems"] = shop.contains("unlocked") ? shop["unlocked"] : nlohmann::ordered_json::array();
    // What the ball wears, named as the shop names it (the skin object's name when no owned item has it).
    PlayerController* player = PlayerController::Instance();
    // Goes from the worn object back to the shop item by comparing skin names. Only unlocked items
    // are searched, and the first match wins. No visual at all gives null.
    const auto worn = [](const engine::ObjectRef<engine::GameObject>& visual) -> nlohmann::ordered_json {
        if (!visual) return nullptr;
        if (Pelkin::Shop::Shop::IsInit())
            for (const Pelkin::Shop::Item* item : Pelkin::Shop::Shop::GetUnlockedItems())
                if (item->SkinObject() == visual->name()) return item->Name();
        return visual->name();
    };
    dump["ballWorn"] = player ? worn(player->_visualBall) : nlohmann::ordered_json();
    dump["trailWorn"] = player ? worn(player->_visualTrail) : nlohmann::ordered_json();
    GameManager* game = GameManager::Instance();
    nlohmann::ordered_json run;
    run["state"] = game ? nlohmann::ordered_json(runStateName(game->GameState)) : nlohmann::ordered_json();
    run["obstaclesPassed"] = game ? game->ObstaclePassed : 0;
    run["scoreGain"] = ScoreManager::InLevelGain;
    run["coinGain"] = CurrencyManager::InLevelGain;
    // Without a player these two keys are missing altogether, whereas the state is null and the
    // counters are still written.
    if (player) {
        run["ballZ"] = tidy(player->PositionInLevel());
        run["ballAngle"] = tidyAngle(player->Angle());
    }
    dump["run"] = std::move(run);
    dump["level"] = levelLayout();
    nlohmann::ordered_json timing;
    double medianMs = 0.0;
    // Walks up the buckets until more than half the frames are covered. With 5 frames it stops at
    // the third fastest, with 4 also at the third, the upper of the two middle ones. With no
    // frames the loop never starts and the median stays 0.
    for (std::uint64_t seen = 0, bucket = 0; frames > 0 && bucket < HistogramBuckets; ++bucket) {
        seen += frameHistogram[bucket];
        if (seen * 2 > frames) {
            medianMs = static_cast<double>(bucket) / 1000.0;
            break;
        }
    }
    timing["frames"] = frames;
    timing["medianMs"] = medianMs;
    timing["worstMs"] = std::round(worstMs * 1000.0) / 1000.0;
    timing["worstFrame"] = worstFrame;
    dump["timing"] = std::move(timing);
    nlohmann::ordered_json memory;
    memory["rssKb"] = ResidentKb();
    memory["rssAfterFirstLevelKb"] = rssAfterFirstLevelKb;
    dump["memory"] = std::move(memory);
    dump["dataFolder"] = engine::DataFolder();
    return dump;
}

// Works on its own copy, so the caller's dump stays whole. Erasing a key that is absent does
// nothing, so dumps with and without "finished" or "failure" can be compared, but the value passed
// in has to be a JSON object.
nlohmann::ordered_json GameProbe::Comparable(nlohmann::ordered_json dump) {
    for (const char* key : {"timing", "memory", "dataFolder", "finished", "failure"}) dump.erase(key);
    return dump;
}

// Names and values are matched by position alone, so an entry added to or moved in Checkpoint
// needs the same change here.
const std::vector<std::string>& GameProbe::CheckpointNames() {
    static const std::vector<std::string> names{"frame",     "ball x",     "ball y",    "ball z", "angle",  "run state",
                                                "obstacles", "score gain", "coin gain", "coins",  "screen", "scene"};
    return names;
}

// The array keeps its length in any state: without a player the position and angle are 0, and
// without a game manager the run state is -1, which keeps it apart from a real state, and the
// obstacle count is 0.
nlohmann::json GameProbe::Checkpoint() {
    PlayerController* player = PlayerController::Instance();
    GameManager* game = GameManager::Instance();
    const glm::vec3 p = player ? player->Position() : glm::vec3(0.f);
    return nlohmann::json::array({engine::Time::frameCount(), p.x, p.y, p.z, player ? player->Angle() : 0.f,
                                  game ? static_cast<int>(game->GameState) : -1, game ? game->ObstaclePassed : 0,
                                  ScoreManager::InLevelGain, CurrencyManager::InLevelGain, CurrencyManager::Amount,
                                  screenCode(ScreenShown()), engine::SceneManager::activeScene().handle()});
}
