#pragma once

#include "game/world/ObstacleEnums.h"

#include <array>
#include <span>

/// The cube slots (0 to 15) that each cube obstacle raises from the wall.
class ObstacleUtils {
public:
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_1{4, 12};
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_2{4, 5, 12, 13};
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_3{3, 4, 5, 11, 12, 13};
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_4{2, 3, 4, 5, 10, 11, 12, 13};
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_5{2, 3, 4, 5, 6, 10, 11, 12, 13, 14};
    static constexpr std::array RANDOM_CUBES_SIMPLE_OPPOSITE_6{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};

    /// Number of random patterns.
    static constexpr int RandomShapeCount = 29;
    /// The random pattern `index` (0 to 28).
    static std::span<const int> RandomCubesShape(int index);

    /// The slots of `obstacleType`; a fresh random pattern per call for CUBES_RANDOM; an empty list with an
    /// error line for CIRCULAR and values outside the enumeration.
    static std::span<const int> ObstacleTypeToCubes(ObstacleType obstacleType);
};
