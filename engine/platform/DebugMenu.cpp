/*
 * Runs the Dear ImGui debug menu and overlays from one process-wide state. A frame goes through
 * processEvent, newFrame and render, which draws the overlays, then the menu if it is shown, and
 * hands the result to the OpenGL backend. These calls do nothing until init or initHeadless has
 * made the ImGui context. Pages, overlays and the shown flag live outside that context, so they
 * can be set before init and survive shutdown.
 */
#include "engine/platform/DebugMenu.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <deque>

namespace engine {
namespace {

struct Page {
    std::string title;
    DebugMenu::Draw draw;
};

struct MenuState {
    // Deques: a draw callback may register more, and must not move the callback that is running.
    std::deque<Page> pages;
    std::deque<DebugMenu::Draw> overlays;
    bool contextMade = false;
    bool withBackends = false;
    bool shown = false;
    // Holds a title only until the next drawMenu, which consumes the request.
    std::string pageToSelect;
    // True between ImGui::NewFrame and the matching Render or EndFrame, which ImGui needs in
    // strict pairs.
    bool frameStarted = false;
    float headlessWidth = 0;
    float headlessHeight = 0;
};

// Built on first use, so static initialisers in other source files can register pages in any
// order.
MenuState& state() {
    static MenuState s;
    return s;
}

// ImGui's built-in font is drawn for a desktop monitor; the game's portrait window is phone sized in
// pixels, so everything is scaled with the display height.
void makeContext() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the menu's layout is not worth a file in the player's data folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    state().contextMade = true;
}

// Scales by height over 720 and never shrinks: 1440 gives 2, while 480 or an unknown height gives
// 1.
void applyScale(float displayHeight) {
    const float scale = displayHeight > 0 ? std::max(1.f, displayHeight / 720.f) : 1.f;
    ImGui::GetIO().FontGlobalScale = scale;
    // ScaleAllSizes multiplies the current sizes, so a second call would compound without this
    // reset. The reset also drops the colours, hence the dark style again.
    ImGui::GetStyle() = ImGuiStyle();
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(scale);
}

void drawMenu() {
    MenuState& s = state();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.03f, display.y * 0.03f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(display.x * 0.94f, display.y * 0.6f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    // The window's close button writes to s.shown, the same flag that toggle flips.
    if (ImGui::Begin("Debug menu (F1)", &s.shown, ImGuiWindowFlags_NoCollapse)) {
        if (s.pages.empty()) ImGui::TextUnformatted("No pages registered.");
        if (ImGui::BeginTabBar("pages")) {
            for (std::size_t i = 0; i < s.pages.size(); ++i) {
                // The index becomes part of the tab's ID, so two pages with the same title stay
                // separate tabs.
                ImGui::PushID(static_cast<int>(i));
                const ImGuiTabItemFlags flags =
                    s.pages[i].title == s.pageToSelect ? ImGuiTabItemFlags_SetSelected : ImGuiTabItemFlags_None;
                // True just for the open tab, so the other pages' callbacks do not run, and
                // EndTabItem is owed only in that case.
                if (ImGui::BeginTabItem(s.pages[i].title.c_str(), nullptr, flags)) {
                    if (s.pages[i].draw) s.pages[i].draw();
                    ImGui::EndTabItem();
                }
                ImGui::PopID();
            }
            ImGui::EndTabBar();
        }
    }
    // ImGui wants End even when Begin returned false, unlike the tab calls above.
    ImGui::End();
    // Left in place, the request would force the same tab every frame and the user could not
    // switch.
    s.pageToSelect.clear();
}

}  // namespace

void DebugMenu::init(void* sdlWindow, void* glContext) {
    if (initialized()) return;
    makeContext();
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 300 es")) {
        Log::error("Debug menu: ImGui could not start on this window; the menu stays off");
        ImGui::DestroyContext();
        // With this back to false, initialized() is false and newFrame, render and processEvent
        // return early.
        state().contextMade = false;
        return;
    }
    state().withBackends = true;
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    applyScale(static_cast<float>(height));
}

void DebugMenu::initHeadless(float width, float height) {
    if (initialized()) return;
    makeContext();
    MenuState& s = state();
    s.withBackends = false;
    s.headlessWidth = width;
    s.headlessHeight = height;
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // a font atlas is needed to build frames, not to draw them
    applyScale(height);
}

bool DebugMenu::processEvent(const void* sdlEvent) {
    if (!initialized() || !sdlEvent) return false;
    const auto* event = static_cast<const SDL_Event*>(sdlEvent);
    // Tested before ImGui sees the event, so F1 works even while a text field has the keyboard.
    // Repeats of a held key are left out, or the menu would flicker.
    if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_F1 && event->key.repeat == 0) {
        toggle();
        return true;
    }
    if (state().withBackends) ImGui_ImplSDL2_ProcessEvent(event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event->type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        // Other events, such as window or quit events, are never withheld from the game.
        default:
            return false;
    }
}

void DebugMenu::newFrame() {
    MenuState& s = state();
    // A second call within one frame is ignored, so render can open a frame itself when nobody
    // has.
    if (!initialized() || s.frameStarted) return;
    if (s.withBackends) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    } else {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(s.headlessWidth, s.headlessHeight);
        // The backends normally supply display size and time step; without them a fixed step of
        // 1/60 second stands in.
        io.DeltaTime = 1.f / 60.f;
    }
    ImGui::NewFrame();
    s.frameStarted = true;
}

void DebugMenu::render() {
    MenuState& s = state();
    if (!initialized()) return;
    if (!s.frameStarted) newFrame();
    // By index, and without copying: this runs every frame and must not allocate.
    for (std::size_t i = 0; i < s.overlays.size(); ++i)
        if (s.overlays[i]) s.overlays[i]();
    if (s.shown) drawMenu();
    ImGui::Render();
    s.frameStarted = false;
    if (s.withBackends) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugMenu::shutdown() {
    MenuState& s = state();
    if (!initialized()) return;
    // A frame may still be open if newFrame ran without render; it is closed before the context
    // goes. The backends shut down first because they work on that context.
    if (s.frameStarted) ImGui::EndFrame();
    if (s.withBackends) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
    s.contextMade = false;
    s.withBackends = false;
    s.frameStarted = false;
}

void DebugMenu::toggle() { state().shown = !state().shown; }

bool DebugMenu::visible() { return state().shown; }

// The title is not checked here. If no page has it, the menu still opens, on whichever tab ImGui
// keeps selected.
void DebugMenu::showPage(const std::string& title) {
    state().shown = true;
    state().pageToSelect = title;
}

bool DebugMenu::initialized() { return state().contextMade; }

void DebugMenu::addPage(std::string title, Draw draw) { state().pages.push_back({std::move(title), std::move(draw)}); }

void DebugMenu::addOverlay(Draw draw) { state().overlays.push_back(std::move(draw)); }

bool DebugMenu::hasPage(const std::string& title) {
    for (const auto& page : state().pages)
        if (page.title == title) return true;
    return false;
}

// Must not be called from a page or overlay callback, since it destroys the function that is
// running. The ImGui context is left alone.
void DebugMenu::clear() {
    state().pages.clear();
    state().overlays.clear();
    state().shown = false;
}

}  // namespace engine
