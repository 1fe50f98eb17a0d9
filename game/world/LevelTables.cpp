/*
 * Turns level-table JSON into checked LevelTables values and also holds a fixed set built in code.
 * Load reads an asset and hands its text to Parse, which tests the nesting depth before it builds
 * a JSON value and then lets the local parse walk that value. The walk reads fields through small
 * helpers, and the first broken rule throws a Fault whose message Parse hands back as the error
 * text. A caller therefore gets complete tables or nothing. BuiltIn bypasses these checks, and
 * Load does not fall back on it by itself.
 */
#include "game/world/LevelTables.h"

#include "engine/core/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/render/Color.h"
#include "engine/storage/JsonLimits.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

using nlohmann::json;

// std::pair deduces const char* for the texts, whatever their length, so the entries share one
// type and the array fits the parameter of enumeration. The texts are the exact spellings accepted
// in the JSON.
constexpr std::array kObstacleTypes{
    std::pair{"CIRCULAR", ObstacleType::CIRCULAR},
    std::pair{"CUBES_SIMPLE_OPPOSITE_1", ObstacleType::CUBES_SIMPLE_OPPOSITE_1},
    std::pair{"CUBES_SIMPLE_OPPOSITE_2", ObstacleType::CUBES_SIMPLE_OPPOSITE_2},
    std::pair{"CUBES_SIMPLE_OPPOSITE_3", ObstacleType::CUBES_SIMPLE_OPPOSITE_3},
    std::pair{"CUBES_SIMPLE_OPPOSITE_4", ObstacleType::CUBES_SIMPLE_OPPOSITE_4},
    std::pair{"CUBES_SIMPLE_OPPOSITE_5", ObstacleType::CUBES_SIMPLE_OPPOSITE_5},
    std::pair{"CUBES_SIMPLE_OPPOSITE_6", ObstacleType::CUBES_SIMPLE_OPPOSITE_6},
    std::pair{"CUBES_RANDOM", ObstacleType::CUBES_RANDOM},
};
constexpr std::array kRotations{
    std::pair{"STATIONARY", ObstacleRotationType::STATIONARY},
    std::pair{"ONE_TIME", ObstacleRotationType::ONE_TIME},
    std::pair{"CONTINUOUS", ObstacleRotationType::CONTINUOUS},
    std::pair{"YOYO", ObstacleRotationType::YOYO},
};

/// Thrown with the path of the entry at fault; caught in Parse.
struct Fault {
    std::string message;
};

// Being noreturn, it lets a check stand as a plain statement: code after it may rely on the
// condition, and enumeration can end in it without returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw Fault{where + ": " + what}; }

// The result refers into the JSON tree, so it is valid only while the root held by Parse lives. A
// key that is present with a null value counts as found; checking the type is left to the caller.
const json& member(const json& object, const std::string& where, const char* name) {
    if (!object.is_object()) fail(where, "must be an object");
    const auto found = object.find(name);
    if (found == object.end()) fail(where, std::string("missing \"") + name + "\"");
    return *found;
}

// The minimum must not be negative: an unsigned number past the signed range reads as a negative
// one and is refused only because it falls below the minimum. A value such as 5.0 is refused too,
// as JSON numbers with a fraction part are not stored as integers.
int integer(const json& object, const std::string& where, const char* name, int min) {
    const json& value = member(object, where, name);
    if (!value.is_number_integer()) fail(where + "." + name, "must be a whole number");
    // Read as 64 bits and narrowed only after the range check, so 4294967297 is refused instead of
    // becoming 1.
    const long long v = value.get<long long>();
    if (v < min || v > 1'000'000) fail(where + "." + name, "must lie between " + std::to_string(min) + " and 1000000");
    return static_cast<int>(v);
}

template <typename E, std::size_t N>
E enumeration(const json& object, const std::string& where, const char* name,
              const std::array<std::pair<const char*, E>, N>& values) {
    const json& value = member(object, where, name);
    // The match is exact, including case. A value that is not a string skips the loop and ends in
    // the same failure as an unknown name.
    if (value.is_string())
        for (const auto& [text, e] : values)
            if (value.get<std::string>() == text) return e;
    fail(where + "." + name, "unknown value " + value.dump());
}

const json& list(const json& root, const char* name) {
    const json& value = member(root, "level tables", name);
    // Because of this check, none of the five tables that Parse returns is ever empty.
    if (!value.is_array() || value.empty()) fail(name, "must be a list with at least one entry");
    return value;
}

std::vector<LevelManager::CoinGroupData> coinGroups(const json& root, const char* name) {
    std::vector<LevelManager::CoinGroupData> groups;
    const json& entries = list(root, name);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string where = std::string(name) + "[" + std::to_string(i) + "]";
        LevelManager::CoinGroupData group;
        const json& angles = member(entries[i], where, "angles");
        // Unlike list, this accepts an empty array, which gives a group without angles.
        if (!angles.is_array()) fail(where + ".angles", "must be a list of whole degrees");
        for (std::size_t a = 0; a < angles.size(); ++a) {
            // Compared without std::abs or a signed read of an unsigned number: the smallest 64-bit number has no
            // magnitude, and numbers past the signed range would wrap to small negative angles.
            const json& angle = angles[a];
            bool within = false;
            // The unsigned test has to come first, because is_number_integer is also true for
            // unsigned numbers. The parser stores 90 as unsigned and -90 as signed, so both
            // branches are used.
            if (angle.is_number_unsigned())
                within = angle.get<std::uint64_t>() <= 360;
            else if (angle.is_number_integer())
                within = angle.get<long long>() >= -360 && angle.get<long long>() <= 360;
            if (!within) fail(where + ".angles[" + std::to_string(a) + "]", "must be whole degrees within ±360");
            group.coinsAngles.push_back(angle.get<int>());
        }
        group.GenerationWeight = integer(entries[i], where, "weight", 0);
        groups.push_back(std::move(group));
    }
    return groups;
}

glm::vec4 colour(const json& value, const std::string& where) {
    const std::string text = value.is_string() ? value.get<std::string>() : std::string();
    unsigned hex = 0;
    int used = 0;
    // The length is tested before the first character is read. %n stores how many characters were
    // consumed and is not counted in the result of sscanf, hence the comparison with 1. For
    // "#12GG56" the scan stops after "12", so used is 2 instead of 6 and the text is refused.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#' ||
        std::sscanf(text.c_str() + 1, "%x%n", &hex, &used) != 1 || used != static_cast<int>(text.size()) - 1)
        fail(where, "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not " + value.dump());
    if (text.size() == 7) return engine::rgb(hex);
    // With eight digits the alpha is the lowest byte: "#FF8A1F80" gives the colour 0xFF8A1F and
    // the alpha 0x80, which is 128 / 255, about 0.5.
    return engine::rgb(hex >> 8, static_cast<float>(hex & 0xFF) / 255.f);
}

// Tables are read in a fixed order and the first fault ends the walk, so an author sees one error
// at a time. Keys that are not asked for are ignored.
LevelTables parse(const json& root) {
    LevelTables tables;
    const json& shapes = list(root, "obstacleShapes");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::string where = "obstacleShapes[" + std::to_string(i) + "]";
        LevelTables::Shape shape;
        const json& name = member(shapes[i], where, "template");
        shape.templateName = name.is_string() ? name.get<std::string>() : std::string();
        if (shape.templateName != "ring" && shape.templateName != "cubes")
            fail(where + ".template", "unknown template " + name.dump() + " (\"ring\" or \"cubes\")");
        shape.obstacleType = enumeration(shapes[i], where, "obstacleType", kObstacleTypes);
        // Compares two yes-or-no answers, so it fails when exactly one holds: "ring" with
        // CUBES_RANDOM is refused, and so is "cubes" with CIRCULAR.
        if ((shape.templateName == "ring") != (shape.obstacleType == ObstacleType::CIRCULAR))
            fail(where, "a ring is CIRCULAR and only a ring is");
        shape.weight = integer(shapes[i], where, "weight", 0);
        tables.obstacleShapes.push_back(std::move(shape));
    }
    const json& rows = list(root, "gameplayRows");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string where = "gameplayRows[" + std::to_string(i) + "]";
        LevelManager::GameplayData row;
        row.NumberRepetitionMin = integer(rows[i], where, "repetitionMin", 1);
        row.NumberRepetitionMax = integer(rows[i], where, "repetitionMax", 1);
        // Equal limits are allowed and fix the number of repetitions.
        if (row.NumberRepetitionMax < row.NumberRepetitionMin)
            fail(where, "repetitionMax must not be below repetitionMin");
        row.Rotation = enumeration(rows[i], where, "rotation", kRotations);
        row.GenerationWeight = integer(rows[i], where, "weight", 0);
        tables.gameplayRows.push_back(row);
    }
    const json& colours = list(root, "obstacleColors");
    for (std::size_t i = 0; i < colours.size(); ++i)
        tables.obstacleColors.push_back(colour(colours[i], "obstacleColors[" + std::to_string(i) + "]"));
    tables.coinGroups = coinGroups(root, "coinGroups");
    tables.bonusCoinGroups = coinGroups(root, "bonusCoinGroups");
    return tables;
}

}  // namespace

// The error text is written only on failure; on success it keeps whatever the caller had in it.
std::optional<LevelTables> LevelTables::Parse(const std::string& jsonText, std::string& error) {
    // Nothing deep is built: copying or printing a value recurses, and a page's stack is small.
    if (!engine::jsonNestsWithin(jsonText)) {
        // accept checks the syntax without building a value, so text that is too deep can be told
        // apart from broken text while still keeping to the rule above.
        error = json::accept(jsonText)
                    ? fmt::format("arrays and objects nest deeper than {} levels", engine::kJsonFileMaxDepth)
                    : "not valid JSON";
        return std::nullopt;
    }
    // The false switches off the parser's exceptions; a syntax error comes back as a discarded
    // value instead, which the next check picks up.
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    try {
        return parse(root);
    } catch (const Fault& fault) {
        error = fault.message;
    }
    return std::nullopt;
}

std::optional<LevelTables> LevelTables::Load(const std::string& name) {
    const engine::AssetBytes file = engine::readAsset(name);
    if (!file.ok()) {
        engine::Log::error("Level tables: {}", file.error);
        return std::nullopt;
    }
    std::string error;
    auto tables = Parse(file.bytes, error);
    if (!tables) engine::Log::error("Level tables \"{}\": {}", name, error);
    return tables;
}

// Built on the first call and shared from then on, so the reference stays valid until the program
// shuts down. Nothing here passes through parse, so edits must keep its rules by hand: no empty
// table, "ring" only with CIRCULAR, and a minimum of at least 1 that is not above the maximum.
const LevelTables& LevelTables::BuiltIn() {
    static const LevelTables tables = [] {
        LevelTables t;
        const auto shape = [&](const char* name, ObstacleType type, int weight) {
            t.obstacleShapes.push_back({name, type, weight});
        };
        // The weights of the shapes add up to 100, as do those of the rows and of each coin table
        // below. Parse does not ask for such a total.
        shape("ring", ObstacleType::CIRCULAR, 30);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_1, 6);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_2, 8);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_3, 10);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_4, 10);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_5, 8);
        shape("cubes", ObstacleType::CUBES_SIMPLE_OPPOSITE_6, 6);
        shape("cubes", ObstacleType::CUBES_RANDOM, 22);
        const auto row = [&](int min, int max, ObstacleRotationType rotation, int weight) {
            LevelManager::GameplayData data;
            data.NumberRepetitionMin = min;
            data.NumberRepetitionMax = max;
            data.Rotation = rotation;
            data.GenerationWeight = weight;
            t.gameplayRows.push_back(data);
        };
        row(2, 4, ObstacleRotationType::STATIONARY, 30);
        row(2, 3, ObstacleRotationType::ONE_TIME, 30);
        row(1, 3, ObstacleRotationType::CONTINUOUS, 20);
        row(1, 2, ObstacleRotationType::YOYO, 20);
        // Six hues that stay apart for colour-blind players: blue, orange, magenta, teal, yellow, violet.
        for (const std::uint32_t hex : {0x2F7CF6u, 0xFF8A1Fu, 0xE63E9Bu, 0x12B5A5u, 0xFFC928u, 0x8A5CF6u})
            t.obstacleColors.push_back(engine::rgb(hex));
        // Takes the angles by value so that the temporary list of each call can be moved into the
        // group.
        const auto group = [](std::vector<int> angles, int weight) {
            LevelManager::CoinGroupData data;
            data.coinsAngles = std::move(angles);
            data.GenerationWeight = weight;
            return data;
        };
        t.coinGroups = {group({0}, 20), group({-12, 0, 12}, 40), group({-20, -10, 0, 10, 20}, 25), group({0, 180}, 15)};
        // The first two groups spread evenly over the full turn, 3 × 120 and 4 × 90 degrees; the
        // third is a narrow cluster around 0.
        t.bonusCoinGroups = {group({0, 120, 240}, 40), group({0, 90, 180, 270}, 30), group({-10, 0, 10}, 30)};
        return t;
    }();
    return tables;
}
