#pragma once

class CustomDebugger;

/// The SDK's part of the in-app debug menu: the status, ad switches, remote configuration, journal and
/// debugger pages, and the development backend's full-screen ads, banner strip and privacy screen, drawn
/// with ImGui above the game.
class SdkDebugMenu {
public:
    /// Registers the pages and the overlay with engine::DebugMenu unless they are registered. Main thread.
    static void Install();
    /// Draws one debugger page's widgets inside the current ImGui window; the page is rebuilt when it was
    /// not drawn on the previous frame (it has just been shown) and asks for that.
    static void DrawDebuggerPage(CustomDebugger& page);
    /// Draws the development backend's ad overlay, banner strip and privacy screen, when there are any.
    static void DrawOverlays();
    /// Where the ad overlay's close button was drawn on the last frame, its centre in window points (the
    /// units of ImGui and of the browser page); false while no close button shows. For automation that taps it
    /// as a player would.
    static bool AdCloseButtonCentre(float& x, float& y);
};
