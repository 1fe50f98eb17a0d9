#pragma once

#include <nlohmann/json.hpp>

/// Properties of an analytics event: a JSON object whose members keep the order they were added in (texts,
/// whole numbers, real numbers or objects), or null for none.
using EventProperties = nlohmann::ordered_json;
