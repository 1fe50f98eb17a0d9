#pragma once

/// Loads the game's scenes by name.
class SceneManagerTav {
public:
    /// The scene every level is played in.
    static constexpr const char* GameSceneName = "WendrixGame";

    /// Replaces the current scene with the game scene at the start of the next frame.
    static void LoadGameScene();
};
