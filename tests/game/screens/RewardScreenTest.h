#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/ScoreManager.h"
#include "game/sdkfacade/SdkTestFixture.h"
#include "game/world/HapticManager.h"

#include <vector>

/// A test with a fresh SDK on a recording backend, recorded haptics, cleared score stores and a
/// 1080 × 1920 root rectangle to build screens in.
class RewardScreenTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        haptics().clear();
        HapticManager::SetOutput([](engine::HapticPattern p) { haptics().push_back(p); });
        ScoreManager::InLevelGain = ScoreManager::CoinScore = ScoreManager::EndLevelBonus = ScoreManager::Base = 0;
        makeScreen();
    }
    /// Drops every object and tween and starts a new empty screen.
    void freshScreen() {
        engine::FrameLoop::shutdown();
        haptics().clear();
        makeScreen();
    }
    void makeScreen() {
        engine::UiSystem::setScreenSize({1080, 1920});
        screen = &engine::RectTransform::create("screen");
        screen->setSizeDelta({1080.f, 1920.f});
    }
    void TearDown() override {
        HapticManager::SetOutput(nullptr);
        SdkTest::TearDown();
    }
    static std::vector<engine::HapticPattern>& haptics() {
        static std::vector<engine::HapticPattern> played;
        return played;
    }
    static int count(engine::HapticPattern pattern) {
        int n = 0;
        for (auto p : haptics()) n += p == pattern;
        return n;
    }
    engine::RectTransform* screen = nullptr;
};
