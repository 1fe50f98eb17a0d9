#pragma once

/// Builds the game scene ("WendrixGame") from the authored world: light and fog, the sound service (once
/// per run), the ball and its camera, the tube, the level generator with its tables, the effect pools, the
/// four screens and the game flow controller.
class GameScene {
public:
    /// Registers the builder under the game scene's name.
    static void Register();
    /// Builds the scene into the active scene (the registered builder calls this).
    static void Build();
};
