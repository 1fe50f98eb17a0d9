#pragma once

#include <string>

/// A random 128-bit id as 32 lower-case hex digits in the 8-4-4-4-12 grouping. Not from engine::Random:
/// ids must differ between runs and must not disturb the game's repeatable draws.
std::string makeRandomId();
