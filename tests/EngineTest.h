#pragma once

#include "engine/core/FrameLoop.h"
#include "engine/core/Random.h"
#include "engine/ui/SafeArea.h"

#include <gtest/gtest.h>

/// Every engine test starts from a fresh process state and leaves none behind.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::shutdown();
        engine::Random::seed(12345);
        engine::SafeArea::reset();  // insets and the banner's reserve are process-wide
    }
    void TearDown() override { engine::FrameLoop::shutdown(); }

    /// One frame of a tenth of a second: exact enough for timing checks.
    static void step(int frames = 1, float dt = 0.1f) { engine::FrameLoop::run(frames, dt); }
};
