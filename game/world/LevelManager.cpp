/*
 * Builds the level in one pass when the object starts: the level number decides between a classic
 * run and a bonus spiral, and the chosen generator checks its lists, then walks forward along z. A
 * classic level places its obstacles first, because coins and the chest-room key take their
 * positions from the obstacle list. Shapes, angles and colours are random draws, so the same level
 * number can give a different layout.
 */
#include "game/world/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Settings.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/chestroom/KeyCollectable.h"
#include "game/flow/RemoteConfigLoader.h"

#include <algorithm>
#include <climits>

void LevelManager::Start() { LoadLevel(); }

int LevelManager::StoredLevelNumber() {
    const int stored = engine::Settings::getInt(LevelKey, 1);
    if (stored >= 1) return stored;
    engine::Log::warning("LevelManager: stored \"{}\" is {}, but levels start at 1; using 1", LevelKey, stored);
    return 1;
}

int LevelManager::CurrentLevelNumber() {
    // A negative value marks a number not read yet, so the settings are consulted on first use.
    if (_currentLevelNumber < 0) _currentLevelNumber = StoredLevelNumber();
    return _currentLevelNumber;
}

void LevelManager::SetCurrentLevelNumber(int value) {
    // Compares with the number in memory, which is -1 before the first read, so at that point even
    // a value equal to the stored one is written.
    if (value == _currentLevelNumber) return;
    _currentLevelNumber = value;
    engine::Settings::setInt(LevelKey, value);
}

bool LevelManager::IsBonusLevel() {
    const BonusLevelConfig& bonus = RemoteConfigLoader::BonusLevelConfig;
    const int level = CurrentLevelNumber();
    // The zero test must come before the remainder, which would otherwise divide by zero. With
    // BonusEveryXLevel at 5, levels 5 and 10 are bonus levels and 6 is not.
    return bonus.IsEnabled && level >= 1 && bonus.BonusEveryXLevel != 0 && level % bonus.BonusEveryXLevel == 0;
}

void LevelManager::UpdateLevelIndexToNext() {
    const int level = CurrentLevelNumber();
    // Stays at INT_MAX, where adding 1 would overflow.
    SetCurrentLevelNumber(level == INT_MAX ? level : std::max(level + 1, 1));
}

void LevelManager::LoadLevel() {
    if (IsBonusLevel())
        GenerateBonusLevel();
    else
        GenerateClassicLevel();
}

bool LevelManager::CheckAuthoredData(bool bonus) const {
    // Every draw needs at least one entry; a level without them is a broken scene, so say which list.
    const auto missing = [](const char* list) {
        engine::Log::error("LevelManager: {} is empty; the level cannot be generated", list);
        return false;
    };
    if (bonus) return !_bonusLevelCoinGroupList.empty() || missing("_bonusLevelCoinGroupList");
    if (_obstacleList.empty()) return missing("_obstacleList");
    if (_gameplayList.empty()) return missing("_gameplayList");
    if (_obstacleColorList.empty()) return missing("_obstacleColorList");
    if (_coinGroupList.empty()) return missing("_coinGroupList");
    return true;
}

glm::vec4 LevelManager::GetRandomColor() const {
    return _obstacleColorList[static_cast<std::size_t>(
        engine::Random::range(0, static_cast<int>(_obstacleColorList.size())))];
}

void LevelManager::GenerateClassicLevel() {
    if (!CheckAuthoredData(false)) return;
    const LevelConfig& config = RemoteConfigLoader::LevelConfig;
    const int count = engine::Random::range(config.NumberObstacleMin, config.NumberObstacleMax);
    glm::vec4 color = GetRandomColor();
    float z = static_cast<float>(FirstObstacleDistance);
    int colorLeft = ColorNumberObstacleBeforeChange;
    int runLeft = 0;
    const ObstacleShapeData* shape = nullptr;
    const GameplayData* row = nullptr;
    ObstacleAppearanceType appearance = ObstacleAppearanceType::TOGETHER;
    float angle = 0.f;

    while (_totalObstacleCount < count) {
        // Counts down before the test, so a run drawn as 3 covers this obstacle and the next two,
        // and is redrawn when the count reaches 0. Starting from 0 makes the first pass draw.
        runLeft -= 1;
        if (runLeft < 1 || !shape || !row) {
            shape = &FUtils::GetRandomWeightedElement(_obstacleList);
            row = &FUtils::GetRandomWeightedElement(_gameplayList);
            // The + 1 lets NumberRepetitionMax itself be drawn, as integer ranges leave out their
            // upper end.
            runLeft = engine::Random::range(row->NumberRepetitionMin, row->NumberRepetitionMax + 1);
            appearance = FUtils::GetRandomEnumValue<ObstacleAppearanceType>();
            angle = engine::Random::range(-90.f, 90.f);
        }
        colorLeft -= 1;
        // With a block length of 5 the countdown reaches 0 at the fifth obstacle, which takes the
        // new colour; the first block therefore holds four obstacles and later ones five.
        if (colorLeft <= 0) {
            colorLeft = ColorNumberObstacleBeforeChange;
            color = GetRandomColor();
        }
        Obstacle* obstacle = engine::Instantiate(shape->Template, &transform());
        if (obstacle) {
            _placedObstacles.emplace_back(obstacle);
            obstacle->Initialize(shape->ObstacleType, appearance, row->Rotation, z, angle, color);
        }
        // Distance and count move on even without an instance, which leaves a gap but lets the
        // loop end. After the last obstacle z is one spacing beyond it, where the finish goes:
        // obstacles at 50, 80 and 110 put it at 140.
        z += static_cast<float>(config.DistanceBetweenObstacles);
        const int d = engine::Random::range(90, 180);
        _totalObstacleCount += 1;
        angle = NextAngle(angle, d);
    }
    PlaceFinish(false, z);
    PlaceCoins();
    PlaceChestRoomKey();
}

void LevelManager::GenerateBonusLevel() {
    if (!CheckAuthoredData(true)) return;
    const LevelConfig& level = RemoteConfigLoader::LevelConfig;
    // An end position on z, not a span from the first row: size 10 with spacing 30 gives 300, so
    // rows run from 50 to 290 and the finish stands at 330. If it is not above
    // FirstObstacleDistance, no coin row is placed.
    const float length =
        static_cast<float>(RemoteConfigLoader::BonusLevelConfig.BonusLevelSize * level.DistanceBetweenObstacles);
    const CoinGroupData* group = &FUtils::GetRandomWeightedElement(_bonusLevelCoinGroupList);
    int groupLeft = engine::Random::range(6, 10);
    float z = static_cast<float>(FirstObstacleDistance);
    float offset = 0.f;
    while (z < length) {
        groupLeft -= 1;
        if (groupLeft <= 0) {
            group = &FUtils::GetRandomWeightedElement(_bonusLevelCoinGroupList);
            groupLeft = engine::Random::range(6, 10);
            offset += static_cast<float>(engine::Random::range(0, 4) * 90);
        }
        // Each row turns 10 degrees further, so the spiral closes a circle in 36 rows; a group
        // change adds zero to three quarter turns on top.
        offset += 10.f;
        for (const int a : group->coinsAngles) PlaceCoin(z, offset + static_cast<float>(a));
        z += 10.f;
    }
    PlaceFinish(true, z + static_cast<float>(level.DistanceBetweenObstacles));
}

void LevelManager::PlaceChestRoomKey() {
    if (!RemoteConfigLoader::ChestRoomConfig.IsEnabled || _placedObstacles.empty()) return;
    const int index = engine::Random::range(0, static_cast<int>(_placedObstacles.size()));
    Obstacle* obstacle = _placedObstacles[static_cast<std::size_t>(index)].get();
    if (!obstacle) return;
    // Halfway between that obstacle and the one before it, below the tube's axis.
    const float z = obstacle->transform().position().z -
                    static_cast<float>(RemoteConfigLoader::LevelConfig.DistanceBetweenObstacles) * 0.5f;
    Pelkin::Meta::RVModules::ChestRoomKeysManager* keys = Pelkin::Meta::RVModules::ChestRoomKeysManager::Instance();
    if (!keys) return;  // a scene without keys
    Pelkin::Meta::RVModules::KeyCollectable* key = keys->TryToSpawnKey({0.f, -3.f, z}, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (key) key->transform().setParent(&transform());
}

void LevelManager::PlaceFinish(bool isSimple, float position) {
    FinishLine* finish = engine::Instantiate(isSimple ? _finishSimple : _finishMultiplier, &transform());
    if (!finish) return;
    finish->transform().setPosition({0.f, 0.f, position});
    _placedFinish = finish;
}

Coin* LevelManager::PlaceCoin(float z, float angle) {
    Coin* coin = engine::Instantiate(_coinTemplate, &transform());
    if (!coin) return nullptr;
    _placedCoins.emplace_back(coin);
    coin->transform().setPosition({0.f, 0.f, z});
    coin->SetAngle(angle);
    return coin;
}

void LevelManager::PlaceCoins() {
    const float probability = RemoteConfigLoader::GameplayConfig.CoinProbabilityBeforeObstacle;
    for (const auto& placed : _placedObstacles) {
        const Obstacle* obstacle = placed.get();
        if (!obstacle) continue;
        if (engine::Random::value() > probability) continue;
        const CoinGroupData& group = FUtils::GetRandomWeightedElement(_coinGroupList);
        const int base = engine::Random::range(-90, 90);
        const float z = obstacle->transform().position().z - 10.f;
        // A base of 30 and the group -12, 0, 12 give coins at 18, 30 and 42 degrees.
        for (const int a : group.coinsAngles) PlaceCoin(z, static_cast<float>(base + a));
    }
}

float LevelManager::NextAngle(float angle, int d) {
    // Zero takes the upward branch. From 30 with d 100 the result is -70; from -10 with d 170 it
    // is 160, clamped to 90.
    const float next = angle > 0.f ? angle - static_cast<float>(d) : angle + static_cast<float>(d);
    return std::clamp(next, -90.f, 90.f);
}

int LevelManager::DestroyObstacleBetween(float posStart, float posEnd) {
    int removed = 0;
    for (std::size_t i = 0; i < _placedObstacles.size();) {
        Obstacle* obstacle = _placedObstacles[i].get();
        if (!obstacle) {
            // A reference to an object already gone is dropped without being counted; the index
            // stays put because the next entry slides into its place.
            _placedObstacles.erase(_placedObstacles.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const float z = obstacle->transform().position().z;
        if (posStart <= z && z <= posEnd) {
            engine::Destroy(obstacle->gameObject());
            _placedObstacles.erase(_placedObstacles.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
            continue;
        }
        ++i;
    }
    return removed;
}
