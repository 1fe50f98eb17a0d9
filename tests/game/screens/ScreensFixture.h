#pragma once

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/ScreenLinks.h"
#include "game/world/WorldFixture.h"

#include <string>
#include <string_view>
#include <vector>

/// The game scene with its real screens on a phone-sized screen; taps land where the player's finger would.
class ScreensTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ScreenLinks::Clear();
        engine::UiSystem::setScreenSize({1080, 1920});
        // The ball stands still, so nothing it meets interferes with the screens under test.
        RemoteConfigLoader::GameplayConfig.PlayerMoveSpeed = 0.f;
    }
    void TearDown() override {
        ScreenLinks::Clear();
        WorldTest::TearDown();
    }

    /// The first object named `name` below `root`, depth first (inactive ones included).
    static engine::Transform* Find(engine::Transform& root, std::string_view name) {
        for (engine::Transform* child : root.children()) {
            if (child->gameObject().name() == name) return child;
            if (engine::Transform* found = Find(*child, name)) return found;
        }
        return nullptr;
    }
    static engine::GameObject& Named(std::string_view name) {
        engine::Transform* found = Find(UI().transform(), name);
        if (!found) ADD_FAILURE() << "no object named " << name;
        return found ? found->gameObject() : UI().gameObject();
    }
    /// Taps the middle of the named object and runs the frame that routes the tap.
    static void Tap(std::string_view name) {
        engine::Transform* found = Find(UI().transform(), name);
        ASSERT_NE(found, nullptr) << "no object named " << name;
        const auto corners = static_cast<engine::RectTransform&>(*found).worldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const glm::vec2 input{centre.x, static_cast<float>(engine::UiSystem::screenSize().y) - centre.y};
        engine::Input::fingerDown(1, input);
        engine::Input::fingerUp(1, input);
        step(1, 1.f / 60.f);
    }
    std::vector<RecordingBackend::Call> Calls(std::string_view operation) const {
        return recording->CallsOf(operation);
    }
    /// The rewarded placements announced so far, in order.
    std::vector<std::string> Announced() const {
        std::vector<std::string> texts;
        for (const auto& call : Calls("OnRewardedVideoButtonShown")) texts.push_back(call.arguments["rewardedType"]);
        return texts;
    }
};
