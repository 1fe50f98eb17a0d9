#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

/// A colour from 0xRRGGBB and an alpha in 0..1.
constexpr glm::vec4 rgb(std::uint32_t hex, float alpha = 1.f) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.f, static_cast<float>((hex >> 8) & 0xFF) / 255.f,
            static_cast<float>(hex & 0xFF) / 255.f, alpha};
}

}  // namespace engine
