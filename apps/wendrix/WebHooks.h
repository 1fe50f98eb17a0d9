#pragma once

/// What the browser journeys (tests/web) read and ask of the page, as wendrix-sim's scripts do of a headless run:
/// the state dump, the screen shown, the ad shown, and the autopilot (which only steers; every tap is the test's).
/// Exported to the page's script as `_wendrix_state`, `_wendrix_screen`, `_wendrix_ad`, `_wendrix_ad_close`,
/// `_wendrix_locate` and `_wendrix_autopilot`.
/// Built into the browser build only.
namespace WebHooks {
/// Starts counting finished levels for the dump; before the first frame.
void Install();
}  // namespace WebHooks
