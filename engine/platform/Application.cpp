#include "engine/platform/Application.h"

#include "engine/audio/Audio.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/DebugMenu.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SdlTextInput.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <memory>
#include <optional>

namespace engine {
namespace {

// Shows the on-screen keyboard while a UI field is edited (windowed and offscreen runs).
SdlTextInput& sdlTextInput() {
    static SdlTextInput backend;
    return backend;
}

struct Shell {
    AppConfig config;
    bool started = false;
    bool quit = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<GlUiRenderer> uiRenderer;
    glm::ivec2 drawable{0};
    // Each reason is tracked on its own; the app is paused while any holds, so
    // the usual pairs (focus lost + minimised, will-enter-background + focus
    // lost) still give one pause and one resume.
    bool unfocused = false;
    bool minimized = false;
    bool background = false;
    // Quitting is the last pause: a window closed or a quit asked for saves
    // what a trip to the background saves, and nothing resumes after it.
    bool quitting = false;
    bool pausedNow = false;
    // Refresh rate of the display when vsync is on, else 0.
    int vsyncHz = 0;
    // The scene whose first drawn frame was last traced.
    int tracedScene = -1;
    // In a browser the speakers open at the first touch or key.
    bool speakersOnFirstTouch = false;
};

// A page may sound only after the player's first touch, and its frames come from the browser's animation frames,
// which pace them: a wait of the shell's own would block the page's only thread.
#ifdef __EMSCRIPTEN__
constexpr bool kSoundWaitsForTouch = true;
constexpr bool kBrowserPacesFrames = true;
#else
constexpr bool kSoundWaitsForTouch = false;
constexpr bool kBrowserPacesFrames = false;
#endif

// Outside the shell's state: it is set before start and kept across a restart.
std::function<void(bool)>& pauseListener() {
    static std::function<void(bool)> listener;
    return listener;
}

Shell& shell() {
    static Shell s;
    return s;
}

bool hasGl() { return shell().context != nullptr; }

// A browser lets a page start sound only once the player has touched it or pressed a key (and from then on).
void openSpeakersOnFirstTouch() {
    Shell& s = shell();
    if (!s.speakersOnFirstTouch) return;
    s.speakersOnFirstTouch = false;
    Audio::openSpeakers();
}

void setGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

void selectVideoDriver(RunMode mode) {
    if (mode == RunMode::Offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // back to SDL_VIDEODRIVER or SDL's own choice
}

void refreshDrawable() {
    Shell& s = shell();
    if (!s.window) {
        s.drawable = {s.config.width, s.config.height};
    } else {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(s.window, &w, &h);
        s.drawable = {w, h};
    }
    // Headless runs draw nothing, but their UI still lays out and hit-tests at the window's size.
    UiSystem::setScreenSize(s.drawable);
}

void updatePause() {
    Shell& s = shell();
    const bool now = s.unfocused || s.minimized || s.background || s.quitting;
    if (now == s.pausedNow) return;
    s.pausedNow = now;
    // Held fingers will not get their up event while we are away.
    if (now) Input::cancelAll();
    if (pauseListener()) pauseListener()(now);
    FrameLoop::broadcastApplicationPause(now);
}

// Sends the pause of a quit, unless the app is paused already (the usual
// case on a phone, which goes to the background before it is ended).
void pauseForQuit() {
    Shell& s = shell();
    if (!s.started || s.quitting) return;
    s.quitting = true;
    updatePause();
    Settings::flushDurably();
}

// The OS may end a backgrounded app without warning, and the phone may then run out of power: everything set
// until now, including what the pause just saved, goes onto the device itself. Also when the app was paused
// already (focus lost first), since that pause did not flush.
void enterBackground() {
    Shell& s = shell();
    s.background = true;
    updatePause();
    Settings::flushDurably();
}

void rebuildContext() {
    Shell& s = shell();
    if (!s.device) return;
    s.context = SDL_GL_GetCurrentContext();
    if (!s.context) {
        s.context = SDL_GL_CreateContext(s.window);
        if (s.context) SDL_GL_MakeCurrent(s.window, s.context);
    }
    if (!s.context) {
        Log::error("Application: the GL context is gone and a new one cannot be made: {}", SDL_GetError());
        return;
    }
    s.device->contextLost();
    if (s.uiRenderer) s.uiRenderer->contextLost();
}

// A finger's id, unique across touch devices (the mouse is one of them).
std::int64_t fingerKey(SDL_TouchID touch, SDL_FingerID finger) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(touch) * 0x9E3779B97F4A7C15ull ^
                                     static_cast<std::uint64_t>(finger));
}

glm::vec2 fingerPixels(const SDL_TouchFingerEvent& e) {
    const glm::ivec2 size = shell().drawable;
    return {e.x * static_cast<float>(size.x), e.y * static_cast<float>(size.y)};
}

void handleWindowEvent(const SDL_WindowEvent& e) {
    Shell& s = shell();
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            s.unfocused = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            s.unfocused = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            s.minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            s.minimized = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            refreshDrawable();
            return;
        case SDL_WINDOWEVENT_CLOSE:
            s.quit = true;
            return;
        default:
            return;
    }
    updatePause();
}

}  // namespace

bool Application::start(const AppConfig& config) {
    Shell& s = shell();
    if (s.started) {
        Log::error("Application::start: already running; call shutdown first");
        return false;
    }
    s = Shell{};
    s.config = config;
    // The mouse drives fingers; touches make no mouse events of their own.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keep the main loop running in the background on Android, so that
    // will-enter-background reaches the game on its own thread in time to save.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (config.mode == RunMode::Headless) {
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            Log::error("Application: SDL events cannot start: {}", SDL_GetError());
            return false;
        }
        s.started = true;
        refreshDrawable();
        Graphics::setDevice(nullptr);
        Log::info("Application: headless, {}x{}, null device", s.drawable.x, s.drawable.y);
        Audio::startUp(AudioOutput::Silent);
        return true;
    }

    selectVideoDriver(config.mode);
    std::optional<TracePhase> phase(std::in_place, "sdl video");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("Application: SDL video cannot start ({}): {}",
                   config.mode == RunMode::Offscreen ? "offscreen driver" : "display", SDL_GetError());
        return false;
    }
    setGlAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
    if (config.mode == RunMode::Offscreen) flags |= SDL_WINDOW_HIDDEN;
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                config.height, flags);
    if (!s.window) {
        Log::error("Application: no window: {}", SDL_GetError());
        SDL_Quit();
        return false;
    }
    phase.emplace("gl context");
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::error("Application: no OpenGL ES 3.0 context: {}", SDL_GetError());
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_Quit();
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    if (config.mode == RunMode::Windowed && config.vsync) {
        SDL_DisplayMode display{};
        if (SDL_GL_SetSwapInterval(1) != 0)
            Log::info("Application: no vsync ({}); pacing by the target frame rate only", SDL_GetError());
        else if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(s.window), &display) == 0)
            s.vsyncHz = display.refresh_rate;
    }
    if (config.mode == RunMode::Offscreen) SDL_GL_SetSwapInterval(0);
    phase.emplace("gl device");
    s.device = std::make_unique<GlDevice>();
    if (!s.device->ok()) {
        Log::error("Application: the GL programs do not build; nothing can be drawn");
        s.device.reset();
        SDL_GL_DeleteContext(s.context);
        SDL_DestroyWindow(s.window);
        s.context = nullptr;
        s.window = nullptr;
        SDL_Quit();
        return false;
    }
    Graphics::setDevice(s.device.get());
    s.uiRenderer = std::make_unique<GlUiRenderer>(*s.device);
    if (s.uiRenderer->ok())
        UiSystem::setRenderBackend(s.uiRenderer.get());
    else
        Log::error("Application: the UI's GL program does not build; the UI is not drawn");
    refreshDrawable();
#ifdef __ANDROID__
    // A phone knows its density: dp-sized things (the banner's strip) take it instead of the window's guess.
    float dpi = 0.f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.f) SafeArea::setPlatformPixelsPerDp(dpi / 160.f);
#endif
    s.started = true;
    TextInput::setBackend(&sdlTextInput());
    phase.emplace("debug menu");
    DebugMenu::init(s.window, s.context);
    phase.reset();
    Log::info("Application: {} {}x{} ({}x{} pixels), {}", config.mode == RunMode::Offscreen ? "offscreen" : "window",
              config.width, config.height, s.drawable.x, s.drawable.y, s.device->description());
    // Screenshot and test runs stay silent; only a window plays through the speakers. A page may sound only from
    // the player's first touch on (opening the output before would be refused), so it starts silent.
    TracePhase audio("audio");
    s.speakersOnFirstTouch = kSoundWaitsForTouch && config.mode == RunMode::Windowed;
    Audio::startUp(config.mode == RunMode::Windowed && !s.speakersOnFirstTouch ? AudioOutput::Speakers
                                                                               : AudioOutput::Silent);
    return true;
}

bool Application::running() { return shell().started; }

void Application::handleEvent(const void* sdlEvent) {
    Shell& s = shell();
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            s.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            enterBackground();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.background = false;
            s.minimized = false;
            updatePause();
            break;
        case SDL_RENDER_DEVICE_RESET:
            // SDL made a new context on resume because the old one was lost.
            rebuildContext();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_FINGERDOWN:
            openSpeakersOnFirstTouch();
            Input::fingerDown(fingerKey(e.tfinger.touchId, e.tfinger.fingerId), fingerPixels(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            Input::fingerMove(fingerKey(e.tfinger.touchId, e.tfinger.fingerId), fingerPixels(e.tfinger));
            break;
        case SDL_FINGERUP:
            Input::fingerUp(fingerKey(e.tfinger.touchId, e.tfinger.fingerId), fingerPixels(e.tfinger));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // Never a pointer of its own: the real mouse already arrived as a
            // finger (SDL_HINT_MOUSE_TOUCH_EVENTS), and SDL_TOUCH_MOUSEID events
            // repeat a touch we handled as a finger.
            break;
        case SDL_KEYDOWN:
            openSpeakersOnFirstTouch();
            // While a field is edited its keys (backspace, enter) are the field's.
            if (SdlTextInput::handleEvent(e)) break;
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) Input::back();
            break;
        case SDL_TEXTINPUT:
            SdlTextInput::handleEvent(e);
            break;
        default:
            break;
    }
}

namespace {

void pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The menu takes the events it consumes before the game sees them.
        if (hasGl() && DebugMenu::processEvent(&e)) continue;
        Application::handleEvent(&e);
    }
}

// The first frame of each scene pays for its uploads and first uses of programs: its step and its draw are
// traced, so a slow first picture shows which half to look at.
void traceFirstDraw(double stepStart, double drawStart) {
    const Scene& scene = SceneManager::activeScene();
    if (scene.handle() == shell().tracedScene) return;
    shell().tracedScene = scene.handle();
    const double end = Trace::nowMs();
    Trace::record(fmt::format("frame {} step (first of {})", Time::frameCount(), scene.name()), stepStart, drawStart);
    Trace::record(fmt::format("frame {} draw (first of {})", Time::frameCount(), scene.name()), drawStart, end);
}

bool frame(bool fixed, float fixedDelta) {
    Shell& s = shell();
    if (!s.started) return false;
    pumpEvents();
    if (s.quit) {
        pauseForQuit();
        return false;
    }
    if (s.minimized || s.background) {
        // Nothing is visible (and on a phone the surface is gone): no frame,
        // no drawing, and little CPU while we wait to come back.
        SDL_Delay(fixed ? 0 : 50);
        return true;
    }
    const bool trace = Trace::enabled();
    const double stepStart = trace ? Trace::nowMs() : 0.0;
    // Before the step, so that components can add to the menu during the frame.
    if (hasGl()) DebugMenu::newFrame();
    if (fixed)
        FrameLoop::Step(fixedDelta);
    else
        FrameLoop::stepRealtime();
    const double drawStart = trace ? Trace::nowMs() : 0.0;
    // UI: a UI draw pass over the world belongs right after the world's frame.
    Graphics::renderFrame(s.drawable.x, s.drawable.y);
    if (hasGl()) {
        DebugMenu::render();  // over the finished frame, before the swap
        SDL_GL_SwapWindow(s.window);
        s.device->frameSubmitted();
    }
    if (trace) traceFirstDraw(stepStart, drawStart);
    // When the swap already waits for a refresh at about the target rate, a
    // sleep on top would sometimes miss the next refresh and halve the rate.
    const int target = Time::targetFrameRate();
    const bool pacedBySwap = s.vsyncHz > 0 && target > 0 && s.vsyncHz <= target + 2;
    if (!fixed && !pacedBySwap && !kBrowserPacesFrames) FrameLoop::waitForNextFrame();
    // A quit asked for during the frame (Application::requestQuit) ends it here.
    if (s.quit) pauseForQuit();
    return !s.quit;
}

}  // namespace

bool Application::runFrame() { return frame(false, 0.f); }
bool Application::runFrame(float fixedDeltaSeconds) { return frame(true, fixedDeltaSeconds); }

void Application::run() {
    while (runFrame()) {
    }
}

void Application::requestQuit() { shell().quit = true; }
bool Application::quitRequested() { return shell().quit; }

void Application::shutdown() {
    Shell& s = shell();
    if (!s.started) return;
    // A loop that ended without a quit (a frame budget, a caller that stops
    // stepping) still gets its last pause while every component is alive.
    pauseForQuit();
    // Components go first, while the context is current, so the GPU copies of
    // their meshes and textures are freed in the context that owns them.
    FrameLoop::shutdown();
    Settings::flushDurably();  // what components stored while being destroyed
    Audio::shutDown();
    Haptics::close();
    if (TextInput::backend() == &sdlTextInput()) TextInput::setBackend(nullptr);
    if (hasGl()) {
        DebugMenu::shutdown();  // before the context goes
    }
    if (UiSystem::renderBackend() == s.uiRenderer.get()) UiSystem::setRenderBackend(nullptr);
    s.uiRenderer.reset();
    Graphics::setDevice(nullptr);
    s.device.reset();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    SDL_Quit();
    s = Shell{};
}

RunMode Application::mode() { return shell().config.mode; }
glm::ivec2 Application::drawableSize() { return shell().drawable; }
bool Application::paused() { return shell().pausedNow; }

bool Application::saveScreenshot(const std::string& path) {
    Shell& s = shell();
    if (!hasGl()) {
        Log::error("Screenshot \"{}\": nothing is drawn in this run mode", path);
        return false;
    }
    // The last frame was swapped away; drawing the unchanged state again gives
    // the same picture in a back buffer that can still be read.
    Graphics::renderFrame(s.drawable.x, s.drawable.y);
    return Graphics::saveScreenshot(path);
}

void Application::simulateBackground(bool inBackground) {
    Shell& s = shell();
    if (inBackground) {
        enterBackground();
        return;
    }
    s.background = false;
    s.minimized = false;
    updatePause();
}

void Application::setPauseListener(std::function<void(bool)> listener) { pauseListener() = std::move(listener); }

void Application::simulateContextLoss() {
    Shell& s = shell();
    if (!hasGl() || !s.device) return;
    SDL_GL_MakeCurrent(s.window, nullptr);
    SDL_GL_DeleteContext(s.context);
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        Log::error("Application: no new GL context after a loss: {}", SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    s.device->contextLost();
    if (s.uiRenderer) s.uiRenderer->contextLost();
}

bool Application::offscreenAvailable(std::string* reason) {
    static int known = -1;  // -1 unknown, 0 no, 1 yes
    static std::string why;
    if (shell().started && hasGl()) return true;
    if (known < 0) {
        selectVideoDriver(RunMode::Offscreen);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = fmt::format("SDL's offscreen video driver cannot start: {}", SDL_GetError());
        } else {
            setGlAttributes();
            SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
            if (!w)
                why = fmt::format("no offscreen window: {}", SDL_GetError());
            else if (!c)
                why = fmt::format("no OpenGL ES 3.0 context offscreen: {}", SDL_GetError());
            if (c) SDL_GL_DeleteContext(c);
            if (w) SDL_DestroyWindow(w);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        known = why.empty() ? 1 : 0;
    }
    if (reason) *reason = why;
    return known == 1;
}

}  // namespace engine
