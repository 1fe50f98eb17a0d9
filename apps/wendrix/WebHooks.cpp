#include "WebHooks.h"

#include "GameProbe.h"
#include "SimTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/SceneManager.h"
#include "game/scenes/Autopilot.h"
#include "game/sdkfacade/SdkDebugMenu.h"

#include <fmt/format.h>

#include <emscripten/emscripten.h>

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

engine::ObjectRef<Autopilot>& autopilot() {
    static engine::ObjectRef<Autopilot> pilot;
    return pilot;
}

}  // namespace

void WebHooks::Install() { probe().Start(); }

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

/// Turns the autopilot's steering on (non-zero) or off.
EMSCRIPTEN_KEEPALIVE void wendrix_autopilot(int on) {
    engine::ObjectRef<Autopilot>& pilot = autopilot();
    if ((on != 0) == static_cast<bool>(pilot)) return;
    if (!on) {
        engine::Destroy(*pilot);
        pilot = nullptr;
        return;
    }
    engine::GameObject& object = engine::GameObject::create("Automation");
    engine::DontDestroyOnLoad(object);
    pilot = &object.addComponent<Autopilot>();
}

}  // extern "C"
