#pragma once

#include <functional>
#include <string>

namespace engine {

/// The in-app debug menu: a Dear ImGui window with one tab per registered page, toggled with F1, plus
/// overlays that draw every frame above the game whether the menu shows or not. Pages and overlays draw with
/// ImGui calls; this header names no SDL or GL type, so any part may register one. Main thread only.
class DebugMenu {
public:
    using Draw = std::function<void()>;

    /// Sets ImGui up over the application's SDL window and its current GL ES 3 context.
    static void init(void* sdlWindow, void* glContext);
    /// Sets ImGui up without a window or GL, with a display of `width` × `height` pixels (headless tests);
    /// frames are built but not drawn.
    static void initHeadless(float width, float height);
    /// Offers one SDL event; F1 toggles the menu. True when the menu or an overlay takes the event, so the
    /// game must not see it as well.
    static bool processEvent(const void* sdlEvent);
    /// Starts an ImGui frame; call once per frame before render.
    static void newFrame();
    /// Builds the overlays and, when visible, the menu, and draws them into the current framebuffer last,
    /// above the game.
    static void render();
    /// Releases ImGui; pages and overlays stay registered for a later init.
    static void shutdown();
    /// Shows or hides the menu.
    static void toggle();
    /// Whether the menu shows.
    static bool visible();
    /// Shows the menu with the tab titled `title` selected (QA tools, screenshots).
    static void showPage(const std::string& title);
    /// Whether init or initHeadless ran and shutdown has not.
    static bool initialized();

    /// Adds a tab titled `title`; `draw` runs inside it each frame the tab is open.
    static void addPage(std::string title, Draw draw);
    /// Adds an overlay; `draw` runs every frame, menu shown or not, and makes its own ImGui windows.
    static void addOverlay(Draw draw);
    /// Whether a page titled `title` is registered.
    static bool hasPage(const std::string& title);
    /// Removes every page and overlay (tests).
    static void clear();
};

}  // namespace engine
