/*
 * Turns an obstacle type into the cube slots to raise: a fixed list for the opposite patterns, a
 * draw from the table above for the random type. The spans point into static data, so a caller may
 * hold one without copying the numbers. The name functions serve readable log lines.
 */
#include "game/world/ObstacleUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <vector>

namespace {

// Patterns of four to six cubes, each leaving a way through.
const std::array<std::vector<int>, ObstacleUtils::RandomShapeCount> kRandomShapes{{
    {2, 7, 10, 11, 12},    {0, 3, 6, 9, 14},       {0, 2, 6, 7, 14},     {3, 8, 9, 10, 14},     {5, 6, 9, 12, 15},
    {1, 7, 10, 11, 14},    {3, 4, 7, 12, 15},      {2, 5, 6, 7, 13},     {3, 9, 10, 11, 14},    {0, 2, 4, 5, 10},
    {1, 5, 8, 12, 13},     {1, 5, 9, 13, 15},      {4, 5, 8, 12, 15},    {0, 1, 8, 9, 10},      {0, 4, 8, 11, 14},
    {0, 4, 10, 13, 14},    {1, 3, 8, 9, 14},       {4, 5, 8, 14, 15},    {0, 1, 5, 8, 12, 13},  {0, 1, 3, 6, 9, 15},
    {0, 3, 8, 9, 12, 13},  {1, 7, 10, 11, 12, 15}, {0, 3, 8, 9, 10, 13}, {2, 5, 6, 10, 11, 12}, {0, 5, 9, 10, 11, 15},
    {1, 5, 6, 10, 11, 15}, {1, 6, 11, 15},         {3, 7, 8, 14},        {2, 7, 10, 14, 15},
}};

}  // namespace

// An index outside 0 to 28 makes at() throw std::out_of_range. A negative one becomes a huge
// unsigned number in the cast and is caught the same way.
std::span<const int> ObstacleUtils::RandomCubesShape(int index) {
    return kRandomShapes.at(static_cast<std::size_t>(index));
}

// In the fixed lists each slot has a partner 8 places on, half-way round the 16 slots: 4 goes with
// 12, 5 with 13. A new opposite pattern should keep this pairing.
std::span<const int> ObstacleUtils::ObstacleTypeToCubes(ObstacleType obstacleType) {
    switch (obstacleType) {
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_1:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_1;
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_2:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_2;
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_3:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_3;
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_4:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_4;
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_5:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_5;
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_6:
            return RANDOM_CUBES_SIMPLE_OPPOSITE_6;
        case ObstacleType::CUBES_RANDOM:
            // The draw has to leave out the upper bound, because RandomCubesShape throws at 29.
            return RandomCubesShape(engine::Random::range(0, RandomShapeCount));
        default:
            break;
    }
    engine::Log::error("Invalid conversion of type of obstacle to cubes for " + ToString(obstacleType));
    // With an empty span ObstacleCubes::OnShow hides each slot, so the obstacle has no cubes but
    // the game goes on.
    return {};
}

// Without a default case, compilers that check enum switches can warn about a new member that has
// no name here. A cast number such as 9 matches no case and comes out as "9".
std::string ToString(ObstacleType type) {
    switch (type) {
        case ObstacleType::CIRCULAR:
            return "CIRCULAR";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_1:
            return "CUBES_SIMPLE_OPPOSITE_1";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_2:
            return "CUBES_SIMPLE_OPPOSITE_2";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_3:
            return "CUBES_SIMPLE_OPPOSITE_3";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_4:
            return "CUBES_SIMPLE_OPPOSITE_4";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_5:
            return "CUBES_SIMPLE_OPPOSITE_5";
        case ObstacleType::CUBES_SIMPLE_OPPOSITE_6:
            return "CUBES_SIMPLE_OPPOSITE_6";
        case ObstacleType::CUBES_RANDOM:
            return "CUBES_RANDOM";
    }
    return std::to_string(static_cast<int>(type));
}

std::string ToString(ObstacleRotationType type) {
    switch (type) {
        case ObstacleRotationType::STATIONARY:
            return "STATIONARY";
        case ObstacleRotationType::ONE_TIME:
            return "ONE_TIME";
        case ObstacleRotationType::CONTINUOUS:
            return "CONTINUOUS";
        case ObstacleRotationType::YOYO:
            return "YOYO";
    }
    return std::to_string(static_cast<int>(type));
}
