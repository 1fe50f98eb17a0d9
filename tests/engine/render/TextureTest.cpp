/*
 * Follows the bytes of a texture made by a recipe through first read, drop and remake, counting
 * the recipe's runs to show when work happens. Writing to the bytes ends that cycle, since a
 * remake would lose the edit. Recipes that cannot fill the texture give white and one logged
 * error.
 */
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

// A 2 × 2 RGBA picture that counts how often it is made.
struct CountingRecipe {
    // Points at the test's own counter, so copies of the recipe still count in one place.
    int* made;
    std::vector<std::uint8_t> operator()() const {
        ++*made;
        return {10, 20, 30, 255, 50, 60, 70, 255, 90, 100, 110, 255, 130, 140, 150, 255};
    }
};

}  // namespace

TEST(RecipeTexture, IsMadeWhenFirstReadAndAgainAfterADrop) {
    int made = 0;
    const Texture texture("t", 2, 2, TextureFormat::Rgba8, CountingRecipe{&made});
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(texture.hasPixels());

    // A copy, so that it outlives the drop and can be compared with the remade bytes.
    const std::vector<std::uint8_t> first = texture.pixels();
    EXPECT_EQ(made, 1);
    EXPECT_NEAR(texture.texel(1, 1).r, 130.f / 255.f, 1e-6f);
    // The mean of 20, 60, 100 and 140 is 80.
    EXPECT_NEAR(texture.averageColor().g, 80.f / 255.f, 1e-6f);
    EXPECT_EQ(made, 1);

    texture.dropPixels();
    EXPECT_FALSE(texture.hasPixels());
    EXPECT_NEAR(texture.averageColor().b, 90.f / 255.f, 1e-6f);  // kept: no remake for it
    EXPECT_EQ(made, 1);
    EXPECT_EQ(texture.pixels(), first);
    EXPECT_EQ(made, 2);
}

TEST(RecipeTexture, WrittenInPlaceItKeepsItsTexels) {
    int made = 0;
    Texture texture("t", 2, 2, TextureFormat::Rgba8, CountingRecipe{&made});
    texture.editPixels()[0] = 200;
    texture.changed(0, 0);
    texture.dropPixels();
    EXPECT_TRUE(texture.hasPixels());
    EXPECT_EQ(texture.pixels()[0], 200);
    EXPECT_EQ(made, 1);

    // A texture of plain bytes has nothing to make them again with.
    Texture plain("p", 1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
    plain.dropPixels();
    EXPECT_EQ(plain.pixels(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(RecipeTexture, ARecipeThatBreaksItsSizeGivesWhiteOfThatSize) {
    LogCapture log;
    // Four one-byte texels are needed, but the recipe returns three bytes.
    const Texture wrong("short", 2, 2, TextureFormat::Alpha8, [] { return std::vector<std::uint8_t>(3, 7); });
    EXPECT_EQ(wrong.pixels(), std::vector<std::uint8_t>(4, 255));
    EXPECT_EQ(log.count(LogLevel::Error, "short"), 1);

    const Texture none("none", 4, 4, TextureFormat::Rgba8, Texture::Recipe{});
    // With no recipe at all, the 4 × 4 request becomes a single white texel.
    EXPECT_EQ(none.width(), 1);
    EXPECT_EQ(none.pixels(), std::vector<std::uint8_t>(4, 255));
    EXPECT_EQ(log.count(LogLevel::Error, "none"), 1);
}
