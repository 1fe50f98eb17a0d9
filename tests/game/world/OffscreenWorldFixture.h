#pragma once

#include "WorldFixture.h"

#include "engine/platform/Application.h"

/// WorldTest with the shell started offscreen (SDL's offscreen driver, 540 x 960), for tests that draw the game;
/// skipped where no offscreen GL can be had.
class OffscreenWorldTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        std::string why;
        if (!engine::Application::offscreenAvailable(&why)) GTEST_SKIP() << "no offscreen GL here: " << why;
        engine::AppConfig config;
        config.mode = engine::RunMode::Offscreen;
        ASSERT_TRUE(engine::Application::start(config));
        started = true;
    }
    void TearDown() override {
        if (started) engine::Application::shutdown();
        WorldTest::TearDown();
    }

    bool started = false;
};
