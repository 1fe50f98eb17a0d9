#pragma once

#include "game/world/LevelManager.h"

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <vector>

/// The generator's authored tables as loaded from assets/data/level_tables.json: obstacle shapes (by
/// template name: "ring" or "cubes"), gameplay rows, obstacle colours and the coin groups of normal and
/// bonus levels.
struct LevelTables {
    /// An obstacle shape by the name of its template.
    struct Shape {
        std::string templateName;
        ObstacleType obstacleType = ObstacleType::CIRCULAR;
        int weight = 0;
    };

    std::vector<Shape> obstacleShapes;
    std::vector<LevelManager::GameplayData> gameplayRows;
    std::vector<glm::vec4> obstacleColors;
    std::vector<LevelManager::CoinGroupData> coinGroups;
    std::vector<LevelManager::CoinGroupData> bonusCoinGroups;

    /// Parses and validates authored JSON. On failure returns nothing and puts in `error` what is wrong
    /// and where ("gameplayRows[2].rotation: ...").
    static std::optional<LevelTables> Parse(const std::string& jsonText, std::string& error);
    /// Reads and parses the asset `name` ("data/level_tables.json", or an absolute path); failures are logged
    /// with its name.
    static std::optional<LevelTables> Load(const std::string& name);
    /// The tables the game ships with, for when the file cannot be read.
    static const LevelTables& BuiltIn();
};
