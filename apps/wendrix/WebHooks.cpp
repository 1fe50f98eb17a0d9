#include "WebHooks.h"

#include "GameProbe.h"
#include "SimTouch.h"

#include "engine/core/ObjectRef.h"
#include "game/scenes/Autopilot.h"
#include "game/sdkfacade/SdkDebugMenu.h"

#include <fmt/format.h>

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

GameProbe& probe() {
    static GameProbe p;
    return p;
}

// The text handed to the page lives until the next call of the same hook.
const char* keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

// Milliseconds in 0.1 ms buckets up to 100 ms (slower frames count in the last one); fixed, so a frame adds
// nothing to the heap.
class Histogram {
public:
    void add(double ms) {
        const auto bucket = static_cast<std::size_t>(std::clamp(ms * 10.0, 0.0, double(kBuckets - 1)));
        ++counts[bucket];
        ++total;
        worst = std::max(worst, ms);
    }
    void reset() { *this = Histogram(); }
    // The value below which `share` of the frames fall.
    double quantile(double share) const {
        const auto wanted = static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(total)));
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < kBuckets; ++i)
            if ((seen += counts[i]) >= wanted && wanted > 0) return (static_cast<double>(i) + 0.5) / 10.0;
        return 0.0;
    }
    std::uint64_t total = 0;
    double worst = 0.0;

private:
    static constexpr std::size_t kBuckets = 1000;
    std::array<std::uint32_t, kBuckets> counts{};
};

struct Timing {
    Histogram frame;       // one frame's start to the next: what the player sees
    Histogram mainThread;  // the frame's own work on the main thread
    double frameStart = -1.0;
    double firstMenuMs = -1.0;  // since the page's navigation began
};

Timing& timing() {
    static Timing t;
    return t;
}

engine::ObjectRef<Autopilot>& autopilot() {
    static engine::ObjectRef<Autopilot> pilot;
    return pilot;
}

}  // namespace

void WebHooks::Install() { probe().Start(); }

void WebHooks::FrameBegins() {
    Timing& t = timing();
    const double now = emscripten_get_now();
    if (t.frameStart >= 0.0) t.frame.add(now - t.frameStart);
    t.frameStart = now;
}

void WebHooks::FrameEnds() {
    Timing& t = timing();
    const double now = emscripten_get_now();
    t.mainThread.add(now - t.frameStart);
    // The page's clock starts with its navigation, so this is the player's wait for the menu.
    if (t.firstMenuMs < 0.0 && GameProbe::ScreenShown() == "menu") t.firstMenuMs = now;
}

extern "C" {

/// The state dump of wendrix-sim's `dump`, as JSON text.
EMSCRIPTEN_KEEPALIVE const char* wendrix_state() {
    static std::string text;
    return keep(text, probe().Dump().dump());
}

/// The screen on top ("loading", "menu", "game", "win", ...).
EMSCRIPTEN_KEEPALIVE const char* wendrix_screen() {
    static std::string text;
    return keep(text, GameProbe::ScreenShown());
}

/// The placement of the full-screen ad shown, empty when none.
EMSCRIPTEN_KEEPALIVE const char* wendrix_ad() {
    static std::string text;
    return keep(text, GameProbe::AdShown());
}

/// Where a finger would press the control named `name` ("PlayButton", "Parent/Name"), as "x y" in canvas pixels,
/// or "!" and the reason a player could not press it now (absent, hidden, covered, switched off).
EMSCRIPTEN_KEEPALIVE const char* wendrix_locate(const char* name) {
    static std::string text;
    const SimTouch::Target target = SimTouch::CheckTap(name ? name : "");
    if (!target.problem.empty()) return keep(text, "!" + target.problem);
    return keep(text, fmt::format("{} {}", target.inputPoint.x, target.inputPoint.y));
}

/// Where the shown ad's close button is, as "x y" in CSS pixels of the page, or empty while none shows.
EMSCRIPTEN_KEEPALIVE const char* wendrix_ad_close() {
    static std::string text;
    float x = 0.f, y = 0.f;
    if (!SdkDebugMenu::AdCloseButtonCentre(x, y)) return keep(text, "");
    return keep(text, fmt::format("{} {}", x, y));
}

/// The page's measure since the last reset, as JSON: frames, median, 95th percentile and worst frame time and
/// main-thread time per frame (ms), and when the first menu frame was drawn (ms since navigation).
EMSCRIPTEN_KEEPALIVE const char* wendrix_timing() {
    static std::string text;
    const Timing& t = timing();
    return keep(
        text, fmt::format(R"({{"frames": {}, "frameMedianMs": {:.2f}, "frameP95Ms": {:.2f}, )"
                          R"("frameWorstMs": {:.2f}, "mainMedianMs": {:.2f}, "mainP95Ms": {:.2f}, )"
                          R"("mainWorstMs": {:.2f}, "firstMenuMs": {:.1f}}})",
                          t.frame.total, t.frame.quantile(0.5), t.frame.quantile(0.95), t.frame.worst,
                          t.mainThread.quantile(0.5), t.mainThread.quantile(0.95), t.mainThread.worst, t.firstMenuMs));
}

/// Starts the frame figures afresh (the first menu's moment stays).
EMSCRIPTEN_KEEPALIVE void wendrix_timing_reset() {
    timing().frame.reset();
    timing().mainThread.reset();
    timing().frameStart = -1.0;
}

/// Turns the autopilot's steering on (non-zero) or off.
EMSCRIPTEN_KEEPALIVE void wendrix_autopilot(int on) { Autopilot::Switch(autopilot(), on != 0); }

}  // extern "C"
