// The browser shell's entries that the page's script calls (web/pre.js): the page hidden or shown, and the
// display's density and safe area. Built only for the browser.
#ifdef __EMSCRIPTEN__

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/SafeArea.h"

#include <emscripten/emscripten.h>

#include <cmath>

extern "C" {

/// The page was hidden (another tab, the phone's home screen, the tab closing: `visibilitychange` and `pagehide`)
/// or shown again. Hidden is the phone's will-enter-background: the game saves, then the page writes its files
/// to IndexedDB. Called between frames, so no frame is cut in two.
EMSCRIPTEN_KEEPALIVE void wendrix_page_hidden(int hidden) {
    if (!engine::Application::running()) return;
    engine::Application::simulateBackground(hidden != 0);
}

/// The display as the page sees it: canvas pixels per CSS pixel (a CSS pixel is the phone's density-independent
/// pixel) and the safe area (CSS `env(safe-area-inset-*)`) in canvas pixels. On every layout change.
EMSCRIPTEN_KEEPALIVE void wendrix_set_display(float pixelsPerDp, float left, float top, float right, float bottom) {
    if (std::isfinite(pixelsPerDp) && pixelsPerDp > 0.f) engine::SafeArea::setPlatformPixelsPerDp(pixelsPerDp);
    const float values[] = {left, top, right, bottom};
    for (float v : values)
        if (!std::isfinite(v) || v < 0.f) {
            engine::Log::warning("Web page: safe-area insets {} {} {} {} make no sense; keeping the last ones", left,
                                 top, right, bottom);
            return;
        }
    engine::SafeArea::setPlatformInsets({left, top, right, bottom});
}

}  // extern "C"

#endif
