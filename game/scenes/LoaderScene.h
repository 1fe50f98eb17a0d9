#pragma once

/// Builds the small start-up scene: the remote configuration loader (it survives loads) and the preloader,
/// which loads the game scene once the configuration is ready.
class LoaderScene {
public:
    /// Name the scene is registered under.
    static constexpr const char* Name = "WendrixLoader";

    /// Registers the builder under its name.
    static void Register();
    /// Builds the scene into the active scene (the registered builder calls this).
    static void Build();
};
