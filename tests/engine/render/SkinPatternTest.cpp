#include "engine/render/SkinPattern.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
float distance(glm::vec4 a, glm::vec4 b) { return glm::length(a - b); }
}  // namespace

TEST(SkinPattern, StripesAlternateAlongTheirDirectionAndTile) {
    const glm::vec4 a(1.f, 0.f, 0.f, 1.f), b(0.f, 0.f, 1.f, 1.f);
    const TexturePtr along = skins::stripes(a, b, 4, skins::Direction::Along, 0.05f, 64);
    // 4 pairs over 64 texels: bands of 8; band centres are pure colours.
    EXPECT_LT(distance(along->texel(4, 10), a), 0.05f);
    EXPECT_LT(distance(along->texel(12, 10), b), 0.05f);
    EXPECT_LT(distance(along->texel(4, 50), a), 0.05f);  // the same all the way along v
    // Seamless: the wrap from the last column to the first is an ordinary
    // soft edge, the same step as the one between bands inside the picture.
    EXPECT_NEAR(distance(along->texel(63, 0), along->texel(0, 0)), distance(along->texel(7, 0), along->texel(8, 0)),
                0.05f);
    const TexturePtr across = skins::stripes(a, b, 4, skins::Direction::Across, 0.05f, 64);
    EXPECT_LT(distance(across->texel(10, 4), a), 0.05f);
    EXPECT_LT(distance(across->texel(10, 12), b), 0.05f);
}

TEST(SkinPattern, ChecksAndGradientsMixBothColours) {
    const glm::vec4 a(1.f), b(0.f, 0.f, 0.f, 1.f);
    const TexturePtr checks = skins::checks(a, b, 2, 2, 0.05f, 64);
    EXPECT_LT(distance(checks->texel(16, 16), a), 0.05f);
    EXPECT_LT(distance(checks->texel(48, 16), b), 0.05f);
    EXPECT_LT(distance(checks->texel(48, 48), a), 0.05f);
    const TexturePtr gradient = skins::gradient(a, b, skins::Direction::Along, 64);
    EXPECT_LT(distance(gradient->texel(0, 0), a), 0.05f);
    EXPECT_LT(distance(gradient->texel(32, 0), b), 0.05f);
}
