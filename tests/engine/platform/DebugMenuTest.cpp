/*
 * Checks the debug menu twice over: its toggling and draw calls without a window, and its pixels
 * on an offscreen GL context. The menu is static state shared by all the tests, so a test
 * initialises it, registers pages or overlays, and runs newFrame and render in pairs. The fixture
 * then tears it all down.
 */
#include "OffscreenGl.h"
#include "engine/platform/DebugMenu.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>

using engine::DebugMenu;

class DebugMenuTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Shutting down and clearing are separate steps. The registered callbacks capture a test's
        // local counters by reference, so they must be gone before another test draws.
        DebugMenu::shutdown();
        DebugMenu::clear();
    }
};

TEST_F(DebugMenuTest, F1TogglesAndPagesDrawOnlyWhileShownButOverlaysAlways) {
    DebugMenu::initHeadless(540, 960);
    int pageDraws = 0, overlayDraws = 0;
    DebugMenu::addPage("Status", [&] {
        ++pageDraws;
        ImGui::TextUnformatted("hello");
    });
    DebugMenu::addOverlay([&] { ++overlayDraws; });

    const auto frame = [] {
        DebugMenu::newFrame();
        DebugMenu::render();
    };
    frame();
    EXPECT_EQ(pageDraws, 0);
    EXPECT_EQ(overlayDraws, 1);

    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    EXPECT_TRUE(DebugMenu::processEvent(&f1)) << "F1 belongs to the menu, not the game";
    EXPECT_TRUE(DebugMenu::visible());
    frame();
    frame();
    EXPECT_EQ(pageDraws, 2);
    f1.key.repeat = 1;  // a held key toggles once
    DebugMenu::processEvent(&f1);
    EXPECT_TRUE(DebugMenu::visible());
    DebugMenu::toggle();
    frame();
    EXPECT_EQ(pageDraws, 2);
    // The overlay ran in all four frames; the page only in the two while the menu was shown.
    EXPECT_EQ(overlayDraws, 4);

    SDL_Event other{};
    other.type = SDL_KEYDOWN;
    other.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(DebugMenu::processEvent(&other));
}

TEST_F(DebugMenuTest, WithoutInitEverythingIsANoOp) {
    SDL_Event f1{};
    f1.type = SDL_KEYDOWN;
    f1.key.keysym.sym = SDLK_F1;
    // The key is not consumed before init, so the caller still gets it.
    EXPECT_FALSE(DebugMenu::processEvent(&f1));
    DebugMenu::newFrame();
    DebugMenu::render();
    EXPECT_FALSE(DebugMenu::initialized());
}

class GlDebugMenu : public DebugMenuTest {};

// Draws the menu over a cleared "game" frame on a real GL ES 3 context and keeps the PNG for a look.
TEST_F(GlDebugMenu, MenuDrawsAboveTheGame) {
    OffscreenGl gl;
    std::string why;
    if (!gl.open(540, 960, why)) GTEST_SKIP() << why;
    DebugMenu::init(gl.window(), gl.context());
    ASSERT_TRUE(DebugMenu::initialized());
    DebugMenu::addPage("Status", [] {
        ImGui::TextUnformatted("Initialised: yes");
        ImGui::Button("A button");
    });
    DebugMenu::addPage("Other", [] {});
    DebugMenu::toggle();
    for (int i = 0; i < 3; ++i) {  // window sizes settle over the first frames
        gl.clear(0.1f, 0.6f, 0.2f);
        DebugMenu::newFrame();
        DebugMenu::render();
    }
    const std::string path = (std::filesystem::temp_directory_path() / "wendrix-debug-menu.png").string();
    EXPECT_TRUE(gl.savePng(path));
    std::cout << "screenshot: " << path << "\n";
    // The shift by 8 below drops the alpha byte and leaves RGB. The clear colour 0.1, 0.6, 0.2
    // times 255 rounds to 1a, 99, 33 in hex.
    const std::uint32_t game = gl.pixel(5, 5);
    const std::uint32_t menu = gl.pixel(270, 300);
    EXPECT_EQ(game >> 8, (0x1a9933u)) << std::hex << game;  // outside the menu: the game's clear colour
    EXPECT_NE(menu >> 8, game >> 8) << "the menu window covers the middle";
}
