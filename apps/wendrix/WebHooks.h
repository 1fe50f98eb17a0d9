#pragma once

/// What the browser journeys (tests/web) read and ask of the page, as wendrix-sim's scripts do of a headless run:
/// the state dump, the screen shown, the ad shown, and the autopilot (which only steers; every tap is the test's).
/// Exported to the page's script as `_wendrix_state`, `_wendrix_screen`, `_wendrix_ad`, `_wendrix_ad_close`,
/// `_wendrix_locate`, `_wendrix_autopilot`, `_wendrix_timing` and `_wendrix_timing_reset`.
/// Built into the browser build only.
namespace WebHooks {
/// Starts counting finished levels for the dump; before the first frame.
void Install();
/// Around each frame of the page: the page's own measure of frame time (from one frame's start to the next)
/// and of the main thread's time in the frame, and the moment the first menu frame was drawn. Allocate nothing
/// once the menu has shown.
void FrameBegins();
void FrameEnds();
}  // namespace WebHooks
