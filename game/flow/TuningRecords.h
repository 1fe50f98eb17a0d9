#pragma once

#include "game/sdkfacade/RemoteRecord.h"

#include <string_view>
#include <tuple>

// The gameplay's tuning values in five small records. Each constructor default is the built-in value; the
// remote configuration may replace four of them at start-up (RemoteConfigLoader). Each record has a field
// table so the SDK can fill it from its remote item without reflection.

/// Ball speed, coin chance and obstacle appearance distance.
struct GameplayConfig {
    /// Forward speed of the ball in units per second.
    float PlayerMoveSpeed = 45.f;
    /// Chance that a coin group stands in front of an obstacle.
    float CoinProbabilityBeforeObstacle = 0.33f;
    /// An obstacle shows itself when the ball is at most this far in front of it.
    float ObstacleAppearanceDistance = 80.f;
};

/// Obstacle count and spacing of a normal level; never fetched remotely.
struct LevelConfig {
    /// Lower bound (inclusive) of a normal level's obstacle count.
    int NumberObstacleMin = 27;
    /// Upper bound (exclusive) of that count.
    int NumberObstacleMax = 32;
    /// Distance between consecutive obstacles; also sets bonus-level length and finish and key offsets.
    int DistanceBetweenObstacles = 35;
};

/// Shop switches.
struct ShopConfig {
    /// Shows the shop entry points on the menu and end screens.
    bool IsEnabled = true;
    /// Levels per trail unlock step.
    int UnlockTrailEveryXLevel = 5;
};

/// Bonus level switches.
struct BonusLevelConfig {
    /// Whether bonus levels exist at all.
    bool IsEnabled = true;
    /// Every level whose number is a multiple of this is a bonus level (0: none is).
    int BonusEveryXLevel = 5;
    /// Bonus-level length in units of LevelConfig::DistanceBetweenObstacles.
    int BonusLevelSize = 20;
};

/// Chest room switch.
struct ChestRoomConfig {
    /// Keys are placed in levels and the chest room exists.
    bool IsEnabled = true;
};

/// Development-only values that replace all five records when the game runs in the authoring tools.
struct DebugRemoteConfigData {
    bool UseDebugConfig = true;
    ::GameplayConfig GameplayConfig;
    ::LevelConfig LevelConfig;
    ::ShopConfig ShopConfig;
    ::BonusLevelConfig BonusLevelConfig;
    ::ChestRoomConfig ChestRoomConfig;
};

template <>
struct RemoteRecord<GameplayConfig> {
    static constexpr std::string_view Name = "GameplayConfig";
    static constexpr auto Fields =
        std::make_tuple(remoteField("PlayerMoveSpeed", &GameplayConfig::PlayerMoveSpeed),
                        remoteField("CoinProbabilityBeforeObstacle", &GameplayConfig::CoinProbabilityBeforeObstacle),
                        remoteField("ObstacleAppearanceDistance", &GameplayConfig::ObstacleAppearanceDistance));
};

template <>
struct RemoteRecord<LevelConfig> {
    static constexpr std::string_view Name = "LevelConfig";
    static constexpr auto Fields =
        std::make_tuple(remoteField("NumberObstacleMin", &LevelConfig::NumberObstacleMin),
                        remoteField("NumberObstacleMax", &LevelConfig::NumberObstacleMax),
                        remoteField("DistanceBetweenObstacles", &LevelConfig::DistanceBetweenObstacles));
};

// The trail step count divides the level number when the trail progression is computed.
template <>
struct RemoteRecord<ShopConfig> {
    static constexpr std::string_view Name = "ShopConfig";
    static constexpr auto Fields =
        std::make_tuple(remoteField("IsEnabled", &ShopConfig::IsEnabled),
                        remoteField("UnlockTrailEveryXLevel", &ShopConfig::UnlockTrailEveryXLevel, FieldRule::Divisor));
};

// A bonus period of 0 is defined (no bonus level), so it is taken as it comes.
template <>
struct RemoteRecord<BonusLevelConfig> {
    static constexpr std::string_view Name = "BonusLevelConfig";
    static constexpr auto Fields = std::make_tuple(remoteField("IsEnabled", &BonusLevelConfig::IsEnabled),
                                                   remoteField("BonusEveryXLevel", &BonusLevelConfig::BonusEveryXLevel),
                                                   remoteField("BonusLevelSize", &BonusLevelConfig::BonusLevelSize));
};

template <>
struct RemoteRecord<ChestRoomConfig> {
    static constexpr std::string_view Name = "ChestRoomConfig";
    static constexpr auto Fields = std::make_tuple(remoteField("IsEnabled", &ChestRoomConfig::IsEnabled));
};
