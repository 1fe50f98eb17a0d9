#pragma once

#include "game/flow/EnumValues.h"

#include <array>
#include <cstdint>
#include <string>

/// Which obstacle the generator asks for; selects the cube pattern.
enum class ObstacleType : std::int32_t {
    CIRCULAR = 0,
    CUBES_SIMPLE_OPPOSITE_1 = 1,
    CUBES_SIMPLE_OPPOSITE_2 = 2,
    CUBES_SIMPLE_OPPOSITE_3 = 3,
    CUBES_SIMPLE_OPPOSITE_4 = 4,
    CUBES_SIMPLE_OPPOSITE_5 = 5,
    CUBES_SIMPLE_OPPOSITE_6 = 6,
    CUBES_RANDOM = 7,
};

/// Order in which the cubes of an obstacle slide out.
enum class ObstacleAppearanceType : std::int32_t { TOGETHER = 0, CLOCKWISE = 1, COUNTER_CLOCKWISE = 2 };

/// How an obstacle turns once it has shown itself.
enum class ObstacleRotationType : std::int32_t { STATIONARY = 0, ONE_TIME = 1, CONTINUOUS = 2, YOYO = 3 };

template <>
struct EnumValues<ObstacleAppearanceType> {
    static constexpr std::array values{ObstacleAppearanceType::TOGETHER, ObstacleAppearanceType::CLOCKWISE,
                                       ObstacleAppearanceType::COUNTER_CLOCKWISE};
};

/// The member's name, or its number for a value outside the enumeration.
std::string ToString(ObstacleType type);
/// The member's name, or its number for a value outside the enumeration.
std::string ToString(ObstacleRotationType type);
