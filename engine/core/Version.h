#pragma once

#include <string_view>

namespace engine {

/// The engine's version, reported to services that want to know what the game runs on.
inline constexpr std::string_view engineVersion = "0.1.0";

}  // namespace engine
