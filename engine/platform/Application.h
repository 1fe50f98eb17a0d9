#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <string>

namespace engine {

/// How one build runs.
enum class RunMode {
    Windowed,   ///< a window on the desktop or the phone's screen
    Offscreen,  ///< GL without a display (SDL's offscreen driver, Mesa llvmpipe) for screenshots
    Headless,   ///< no window and no GL; the null device; events only
};

/// Start-up settings of the shell.
struct AppConfig {
    std::string title = "Wendrix";
    /// Window size in screen points (portrait); the drawable may be larger on high-DPI screens.
    int width = 540;
    int height = 960;
    RunMode mode = RunMode::Windowed;
    /// Wait for the display's refresh between frames.
    bool vsync = true;
};

/// The SDL application shell. Each frame it pumps events (fingers, back,
/// pause and resume, quit), steps engine::FrameLoop, renders with Graphics
/// and presents. Pausing sends OnApplicationPause(true) once (focus lost,
/// minimised, or will-enter-background, where state must be saved) and
/// resuming sends OnApplicationPause(false) once; quitting (SDL_QUIT, the
/// window closed, requestQuit, or shutdown of a loop that never quit) sends
/// the same OnApplicationPause(true) unless the app is paused already, and
/// nothing resumes after it. Going to the background and quitting then flush
/// Settings onto the device (Settings::flushDurably). A GL context found lost
/// on resume is made again and every GL object rebuilt.
class Application {
public:
    /// Opens the window, GL context and device for `config.mode`; false (with
    /// an error line) when the display or GL cannot be had.
    static bool start(const AppConfig& config);
    /// Whether start succeeded and shutdown has not run.
    static bool running();
    /// One frame: events, FrameLoop::stepRealtime, render, present, then the
    /// wait for the target frame rate. False once quit was requested; the
    /// quit's pause has gone out by then.
    static bool runFrame();
    /// One frame with a fixed step (offscreen tests, automation).
    static bool runFrame(float fixedDeltaSeconds);
    /// Handles one SDL event (an `SDL_Event*`): the shell's pump calls it for
    /// each event; tests feed made-up events through it.
    static void handleEvent(const void* sdlEvent);
    /// Runs frames until quit.
    static void run();
    /// Ends the loop after the current frame, which ends with the quit's pause.
    static void requestQuit();
    /// Whether quit was requested.
    static bool quitRequested();
    /// Sends the quit's pause if it has not gone out, then destroys the scene
    /// (FrameLoop::shutdown), the device, context and window.
    static void shutdown();

    static RunMode mode();
    /// Drawable size in pixels (the renderer's and input's units).
    static glm::ivec2 drawableSize();
    /// Whether the app is paused (in the background or unfocused).
    static bool paused();
    /// Writes the last rendered frame as a PNG; false when there is none (headless).
    static bool saveScreenshot(const std::string& path);
    /// Throws the GL context away and makes a new one, as a phone may on
    /// resume; every GL object is rebuilt from its CPU copy. For tests.
    static void simulateContextLoss();
    /// The app goes to the background (true) or comes back (false) as on the phone's will-enter-background
    /// and did-enter-foreground events: fingers are dropped, OnApplicationPause follows and going away flushes
    /// Settings onto the device. runFrame runs no
    /// frame while it is away; a caller that steps FrameLoop itself (automation) skips them. The browser's shell
    /// calls it when the page is hidden and shown, its will-enter-background.
    static void simulateBackground(bool inBackground);
    /// Called with the new state each time the app pauses or resumes, before OnApplicationPause goes out
    /// (a session recorder); null clears it.
    static void setPauseListener(std::function<void(bool paused)> listener);
    /// Whether an offscreen GL context can be made here (for skipping GL tests).
    static bool offscreenAvailable(std::string* reason = nullptr);
};

}  // namespace engine
