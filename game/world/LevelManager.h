#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "game/flow/FUtils.h"
#include "game/flow/SingletonMB.h"
#include "game/world/Coin.h"
#include "game/world/FinishLine.h"
#include "game/world/Obstacle.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

/// Keeps the level number and generates the level when the game scene starts: a run of obstacles with
/// coins and the gates on a normal level, a spiral of coin rows and a simple finish line on a bonus level.
/// Everything generated lives under this object.
class LevelManager : public Pelkin::Pattern::SingletonMB<LevelManager> {
public:
    /// An obstacle shape the generator draws from.
    struct ObstacleShapeData : FUtils::IWeightedList {
        engine::Template<Obstacle> Template;
        ::ObstacleType ObstacleType = ::ObstacleType::CIRCULAR;
        int GenerationWeight = 0;
        int GetWeight() const override { return GenerationWeight; }
    };
    /// A row of a run: how many obstacles use it and how they turn.
    struct GameplayData : FUtils::IWeightedList {
        int NumberRepetitionMin = 0;
        int NumberRepetitionMax = 0;
        ObstacleRotationType Rotation = ObstacleRotationType::STATIONARY;
        int GenerationWeight = 0;
        int GetWeight() const override { return GenerationWeight; }
    };
    /// The angles of one coin group, relative to the group's base angle.
    struct CoinGroupData : FUtils::IWeightedList {
        std::vector<int> coinsAngles;
        int GenerationWeight = 0;
        int GetWeight() const override { return GenerationWeight; }
    };

    /// Settings key of the level number.
    static constexpr const char* LevelKey = "current_level_index";

    std::vector<ObstacleShapeData> _obstacleList;
    std::vector<GameplayData> _gameplayList;
    std::vector<glm::vec4> _obstacleColorList;
    std::vector<CoinGroupData> _coinGroupList;
    engine::Template<FinishLine> _finishSimple;
    engine::Template<FinishLine> _finishMultiplier;
    engine::Template<Coin> _coinTemplate;
    /// z of the first obstacle and of the first bonus coin row.
    int FirstObstacleDistance = 50;
    /// Length of a colour block.
    int ColorNumberObstacleBeforeChange = 5;
    std::vector<CoinGroupData> _bonusLevelCoinGroupList;

    /// The stored level number: 1 when absent, and 1 with a warning when below 1.
    static int StoredLevelNumber();
    /// The level number (StoredLevelNumber() on first use, then kept).
    int CurrentLevelNumber();
    /// Stores a new level number at once; an equal value stores nothing.
    void SetCurrentLevelNumber(int value);
    /// Whether this level is a bonus level.
    bool IsBonusLevel();
    /// Obstacles placed in this level.
    int TotalObstacleCount() const { return _totalObstacleCount; }
    /// Generates the level; called once when the manager starts.
    void LoadLevel();
    /// Destroys every placed obstacle whose z lies in [posStart, posEnd]; returns how many.
    int DestroyObstacleBetween(float posStart, float posEnd);
    /// Moves on to the next level number.
    void UpdateLevelIndexToNext();

    /// The angle of the next obstacle of a run: across 0 by `d` degrees, held within [-90, 90].
    static float NextAngle(float angle, int d);

    /// What the generator placed, in placement order (destroyed obstacles leave the list).
    const std::vector<engine::ObjectRef<Obstacle>>& PlacedObstacles() const { return _placedObstacles; }
    const std::vector<engine::ObjectRef<Coin>>& PlacedCoins() const { return _placedCoins; }
    /// The finish line placed, if any.
    FinishLine* PlacedFinish() const { return _placedFinish.get(); }

protected:
    void Start() override;

private:
    void GenerateClassicLevel();
    void GenerateBonusLevel();
    void PlaceFinish(bool isSimple, float position);
    void PlaceCoins();
    void PlaceChestRoomKey();
    glm::vec4 GetRandomColor() const;
    Coin* PlaceCoin(float z, float angle);
    bool CheckAuthoredData(bool bonus) const;

    int _totalObstacleCount = 0;
    int _currentLevelNumber = -1;
    std::vector<engine::ObjectRef<Obstacle>> _placedObstacles;
    std::vector<engine::ObjectRef<Coin>> _placedCoins;
    engine::ObjectRef<FinishLine> _placedFinish;
};
