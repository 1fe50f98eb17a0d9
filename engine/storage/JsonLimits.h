#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// How deep arrays and objects may nest in a JSON file the game reads: far beyond any file it writes or expects,
/// far short of what copying or printing a value (both recursive in the JSON library) can take on a stack.
inline constexpr int kJsonFileMaxDepth = 64;

/// Parses `text` as parseJson does, after a check that builds nothing: input whose arrays and objects nest
/// deeper than `maxDepth`, like input that is not valid JSON, gives nullopt and an error line naming `what`.
std::optional<nlohmann::ordered_json> parseJsonWithin(std::string_view text, std::string_view what,
                                                      int maxDepth = kJsonFileMaxDepth);

/// Whether `text` is JSON whose arrays and objects nest no deeper than `maxDepth`, checked without building
/// anything; logs nothing (for readers that report their own errors).
bool jsonNestsWithin(std::string_view text, int maxDepth = kJsonFileMaxDepth);

/// The JSON file at `path` parsed within kJsonFileMaxDepth; nullopt when it is absent (silently) or cannot be
/// read, is not valid JSON or nests too deep (each with an error line naming `what`).
std::optional<nlohmann::ordered_json> readJsonFile(const std::string& path, std::string_view what);

}  // namespace engine
