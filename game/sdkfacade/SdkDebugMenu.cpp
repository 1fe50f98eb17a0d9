/*
 * Draws the SDK's debug pages and the development backend's mock ads, banner and privacy window
 * with ImGui, rebuilding everything on each frame. Install registers the page functions and one
 * overlay callback with the engine's debug menu, which then drives all the drawing. Almost nothing
 * is stored here: the pages fetch the current backend afresh on each draw and cope with there
 * being none, and changes go back through its methods. What does persist between frames is the
 * frame number of each debugger page's last draw, the close button's position and the consent
 * tick, which the back key handler also reads.
 */
#include "game/sdkfacade/SdkDebugMenu.h"

#include "engine/platform/DebugMenu.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/SafeArea.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/AnalyticsSessionManager.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"
#include "game/sdkfacade/CustomDebugger.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/PelkinConfig.h"

#include <imgui.h>

#include <cmath>
#include <cstdio>
#include <unordered_map>

namespace {

// Frame on which each debugger page was last drawn, to tell "just shown" from "still shown".
std::unordered_map<const CustomDebugger*, int>& lastDrawn() {
    // Keyed by the page's address, which serves only for lookup and is never dereferenced through
    // this map.
    static std::unordered_map<const CustomDebugger*, int> frames;
    return frames;
}

void row(const char* caption, const std::string& value) {
    ImGui::TextUnformatted(caption);
    // The value column starts at a fixed multiple of the font size, so the values line up whatever
    // the caption's length: with a 20-point font it begins at 280. A caption wider than that would
    // run into its value.
    ImGui::SameLine(ImGui::GetFontSize() * 14);
    // Unformatted output keeps a percent sign in the value from being read as a format specifier.
    ImGui::TextUnformatted(value.c_str());
}

void drawStatusPage() {
    row("SDK version", std::string(PelkinConfig::Version));
    row("Initialised", Gravlet::IsInitialized() ? "yes" : "no");
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    row("Backend", dev ? "development" : "other");
    if (dev)
        for (const auto& [caption, value] : dev->Status()) row(caption.c_str(), value);
    ImGui::Separator();
    const AnalyticsSession session = AnalyticsSessionManager::GetCurrentSession();
    row("User id", AnalyticsUserIdHelper::GetUserId());
    row("Session", session.id + " (#" + std::to_string(session.count) + ")");
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    row("Current level", storage.GetCurrentLevel().dump());
    row("Games", std::to_string(storage.GetGameCount()));
    row("Rewarded watched", std::to_string(storage.GetRewardedVideoWatchedCount()));
    row("Rewarded shown", std::to_string(storage.GetShowRewardedVideoCount()));
    row("Interstitials shown", std::to_string(storage.GetShowInterstitialCount()));
    row("App launches", std::to_string(storage.GetAppLaunchCount()));
    const auto attribution = AnalyticsManager::GetAttributionData();
    row("Attribution", attribution ? attribution->Info.Network + " / " + attribution->Info.Campaign : "none");
}

void drawAdsPage() {
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    if (!dev) {
        ImGui::TextUnformatted("The ad switches belong to the development backend, which is not in use.");
        return;
    }
    // The widgets edit this local copy, and the backend hears of it through ApplySettings only on
    // a frame where something changed.
    DevBackendSettings settings = dev->Settings();
    ImGui::PushItemWidth(ImGui::GetWindowWidth() * 0.45f);
    bool changed = false;
    // The results are gathered with |=, which evaluates its right side regardless. A
    // short-circuiting || would skip drawing the remaining widgets on the frame one of them
    // changed.
    changed |= ImGui::Checkbox("Rewarded videos available", &settings.rewardedAvailable);
    // Read without DevBackendSettings::forced(), which warns about an unknown text and this runs every frame.
    int forced = settings.rewardedForcedResult == "watched" ? 1 : settings.rewardedForcedResult == "closed" ? 2 : 0;
    ImGui::TextUnformatted("Rewarded result:");
    bool forcedChanged = ImGui::RadioButton("tester decides", &forced, 0);
    ImGui::SameLine();
    forcedChanged |= ImGui::RadioButton("watched", &forced, 1);
    ImGui::SameLine();
    forcedChanged |= ImGui::RadioButton("closed early", &forced, 2);
    if (forcedChanged) {
        // The text is rewritten only after a click on a radio button. An unknown text shows as
        // "tester decides" (0) but stays in the settings until then, even if another widget
        // changes.
        settings.rewardedForcedResult = forced == 1 ? "watched" : forced == 2 ? "closed" : "none";
        changed = true;
    }
    changed |= ImGui::SliderFloat("Rewarded load (s)", &settings.rewardedLoadSeconds, 0.f, 15.f, "%.1f");
    changed |=
        ImGui::SliderFloat("Interstitial pacing (s)", &settings.interstitialMinIntervalSeconds, 0.f, 120.f, "%.0f");
    changed |= ImGui::Checkbox("Banner", &settings.bannerEnabled);
    changed |= ImGui::Checkbox("Premium (no ads)", &settings.premium);
    changed |= ImGui::Checkbox("In-app purchases", &settings.iapEnabled);
    changed |= ImGui::Checkbox("Ads consent", &settings.adsConsent);
    ImGui::PopItemWidth();
    if (changed) dev->ApplySettings(settings);
    ImGui::Separator();
    if (ImGui::Button("Show a rewarded video")) Gravlet::ShowRewardedVideo([](bool) {}, "DebugMenu");
    ImGui::SameLine();
    if (ImGui::Button("Show an interstitial")) Gravlet::ShowInterstitial([] {}, true, "DebugMenu");
    if (ImGui::Button("Reload sdk_dev.json and remote_config.json")) dev->ReloadFiles();
}

void drawRemoteConfigPage() {
    ImGui::TextUnformatted("Records in force:");
    // Held in a local because items() only refers to the JSON object it is called on, which has to
    // outlive the loop.
    const auto items = Gravlet::ItemsInForce();
    if (items.empty()) ImGui::TextDisabled("none handed out yet");
    for (const auto& [name, values] : items.items()) ImGui::BulletText("%s %s", name.c_str(), values.dump().c_str());
    ImGui::Separator();
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    if (!dev) return;
    ImGui::Text("%s:", DevelopmentBackend::RemoteConfigFileName);
    const std::string text = dev->RemoteConfig().empty() ? "(no file or no records)" : dev->RemoteConfig().dump(2);
    ImGui::TextWrapped("%s", text.c_str());
}

void drawJournalPage() {
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    if (!dev) {
        ImGui::TextUnformatted("The journal belongs to the development backend, which is not in use.");
        return;
    }
    ImGui::Text("Last lines of %s:", SdkJournal::FileName);
    // A zero size fills the rest of the window. EndChild must be called whatever BeginChild
    // returns, so the result is not tested.
    ImGui::BeginChild("journal", ImVec2(0, 0), true);
    for (const auto& line : dev->Journal().lastLines(40)) ImGui::TextWrapped("%s", line.c_str());
    // Follows new lines only while the view is already at the bottom. Once the tester scrolls up,
    // the position is below the maximum and the view stays put; scrolling back down resumes the
    // following.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) ImGui::SetScrollHereY(1.f);
    ImGui::EndChild();
}

void drawDebuggerPages() {
    const auto pages = CustomDebugger::Pages();
    if (pages.empty()) {
        ImGui::TextDisabled("No debugger pages registered.");
        return;
    }
    if (ImGui::BeginTabBar("debugger pages")) {
        for (const auto& page : pages) {
            // The page's address goes into the ImGui id, so two pages with the same title still
            // get separate tabs.
            ImGui::PushID(page.get());
            // True only for the selected tab, so a page in the background is not drawn and its
            // last-drawn frame grows old. That is how DrawDebuggerPage notices when the tester
            // comes back to it.
            if (ImGui::BeginTabItem(page->GetTitle().c_str())) {
                SdkDebugMenu::DrawDebuggerPage(*page);
                ImGui::EndTabItem();
            }
            ImGui::PopID();
        }
        ImGui::EndTabBar();
    }
}

// Leaves the window open: the caller adds its widgets and must call ImGui::End.
void fullScreenWindow(const char* name, ImU32 background) {
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    // Never brought to the front, so the debug menu stays usable above a running ad.
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Begin has already used the pushed styles by now, so they can go before the caller draws its
    // contents. The counts must match the two variables and one colour pushed above.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
}

// Takes a C string: the overlays draw every frame and must not allocate.
void centredText(const char* text, float y, float scale) {
    // The scale has to be set before CalcTextSize, which measures at the current window scale;
    // otherwise enlarged text would be off centre. For example, text 100 wide in a window of 400
    // starts at x = 150. The scale is put back to 1 for whatever is drawn next.
    ImGui::SetWindowFontScale(scale);
    const float width = ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPos(ImVec2((ImGui::GetWindowWidth() - width) * 0.5f, y));
    ImGui::TextUnformatted(text);
    ImGui::SetWindowFontScale(1.f);
}

// The close button of the last drawn overlay, its centre in window points; negative when none showed.
ImVec2 gCloseButtonCentre(-1.f, -1.f);

void drawAdOverlay(DevelopmentBackend& dev, const AdOverlay& overlay) {
    const bool isRewarded = overlay.kind() == AdOverlay::Kind::Rewarded;
    fullScreenWindow("##sdk ad", isRewarded ? IM_COL32(24, 18, 48, 255) : IM_COL32(18, 40, 44, 255));
    const ImVec2 size = ImGui::GetWindowSize();
    // The whole window is the ad: a tap anywhere outside the close button is the ad's click.
    ImGui::SetCursorPos(ImVec2(0, 0));
    if (ImGui::InvisibleButton("ad area", size)) dev.TapOverlay();
    // Lets the close button, drawn later on top of this area, take the pointer. Without it the
    // full-window button would claim the tap first, and closing the ad would count as a click on
    // it.
    ImGui::SetItemAllowOverlap();

    centredText(isRewarded ? "REWARDED VIDEO" : "INTERSTITIAL", size.y * 0.28f, 2.5f);
    centredText(dev.OverlayPlacement().c_str(), size.y * 0.36f, 1.4f);
    // Sixteen characters hold any 32-bit int: the longest, -2147483648, needs 12 with its
    // terminator.
    char countdown[16];
    std::snprintf(countdown, sizeof countdown, "%d", overlay.secondsLeft());
    centredText(countdown, size.y * 0.44f, 6.f);
    const char* caption = isRewarded ? (overlay.canClose() ? "closing now gives no reward" : "reward at the end")
                                     : "closes by itself at the end";
    centredText(caption, size.y * 0.60f, 1.2f);
    if (overlay.clicked()) centredText("ad clicked", size.y * 0.66f, 1.2f);

    // Sizes follow the font. At 20 points the button is 60 square and starts 78 from the right
    // edge, leaving a gap of 18 at the right and at the top.
    const float button = ImGui::GetFontSize() * 3.f;
    ImGui::SetCursorPos(ImVec2(size.x - button * 1.3f, button * 0.3f));
    if (overlay.canClose()) {
        const ImVec2 corner = ImGui::GetCursorScreenPos();
        // Recorded in screen coordinates before the button is drawn, because drawing it moves the
        // cursor.
        gCloseButtonCentre = ImVec2(corner.x + button * 0.5f, corner.y + button * 0.5f);
        // The overlay is not read again after this call, which may end it.
        if (ImGui::Button("X", ImVec2(button, button))) dev.CloseOverlay();
    } else if (!isRewarded) {
        // Rounded up, so 0.2 seconds left still shows as 1. A rewarded ad that cannot be closed
        // yet shows nothing in this corner.
        ImGui::Text("%.0f", std::ceil(overlay.secondsUntilClose()));
    }
    ImGui::End();
}

void drawBanner() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // A phone banner's height: the interface keeps exactly this strip free (engine::SafeArea).
    // ImGui measures in window points, the safe area in drawable pixels: the same strip in both (a browser's
    // page has several pixels to a point).
    const ImVec2 scale = ImGui::GetIO().DisplayFramebufferScale;
    const glm::vec2 pixels(display.x * scale.x, display.y * scale.y);
    // Pixels divided by the framebuffer scale give points: a strip 100 pixels high is 50 points at
    // a scale of 2. The lower bound on the scale prevents a division by zero.
    const float height =
        DevelopmentBackend::BannerDp * engine::SafeArea::pixelsPerDp(pixels) / std::max(scale.y, 1e-3f);
    ImGui::SetNextWindowPos(ImVec2(0, display.y - height));
    ImGui::SetNextWindowSize(ImVec2(display.x, height));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(230, 230, 230, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(40, 40, 40, 255));
    // NoInputs lets taps on the strip pass through to what lies beneath. The colours are popped
    // only after End, since the text inside needs the dark one.
    ImGui::Begin("##sdk banner", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoInputs);
    centredText("Banner ad (development placeholder)", height * 0.3f, 1.f);
    ImGui::End();
    ImGui::PopStyleColor(2);
}

// The consent the privacy window shows: its "Save and close" and the back key both close with it.
bool gPrivacyConsent = true;

void drawPrivacyScreen(DevelopmentBackend& dev) {
    bool& consent = gPrivacyConsent;
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The pivot of 0.5 places the window's centre, not its corner, at the middle of the display.
    // It applies only when the window appears, so it can be moved afterwards.
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::Begin("Privacy settings", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
    // Loaded once per opening. Reading the setting on every frame would undo the tester's tick
    // before it could be saved.
    if (ImGui::IsWindowAppearing()) consent = dev.Settings().adsConsent;
    ImGui::Checkbox("Personalised ads", &consent);
    if (ImGui::Button("Save and close")) dev.ClosePrivacySettings(consent);
    ImGui::End();
}

}  // namespace

void SdkDebugMenu::Install() {
    // The "SDK" page doubles as the mark that everything below has been registered; a second pass
    // would add the overlay callback again and draw it twice per frame.
    if (engine::DebugMenu::hasPage("SDK")) return;
    CustomDebugger::SetClipboardSink([](const std::string& text) {
        // The sink may be called when the menu is not set up, and ImGui's clipboard needs a live
        // context. The text is then dropped.
        if (engine::DebugMenu::initialized()) ImGui::SetClipboardText(text.c_str());
    });
    engine::DebugMenu::addOverlay([] { DrawOverlays(); });
    // The back key is the overlays' first: it closes the privacy window as its button would, and does nothing
    // while an ad is on screen (a phone's ads take it for themselves).
    engine::BackButton::setInterceptor([] {
        DevelopmentBackend* dev = DevelopmentBackend::Current();
        // With no development backend there is nothing to intercept, and false leaves the key to
        // others.
        if (!dev) return false;
        if (dev->PrivacySettingsOpen()) {
            dev->ClosePrivacySettings(gPrivacyConsent);
            return true;
        }
        return dev->Overlay() != nullptr;
    });
    engine::DebugMenu::addPage("SDK", drawStatusPage);
    engine::DebugMenu::addPage("Ads", drawAdsPage);
    engine::DebugMenu::addPage("Remote config", drawRemoteConfigPage);
    engine::DebugMenu::addPage("Journal", drawJournalPage);
    engine::DebugMenu::addPage("Debugger", drawDebuggerPages);
}

void SdkDebugMenu::DrawDebuggerPage(CustomDebugger& page) {
    const int frame = ImGui::GetFrameCount();
    auto [entry, firstTime] = lastDrawn().try_emplace(&page, frame);
    // A gap in the frame numbers means the page was hidden. Last drawn on 100 and now on 101, 100
    // < 100 is false and the existing screen is kept; now on 103, 100 < 102 is true and Show is
    // called. A new page needs firstTime, because its entry was just created with the current
    // frame.
    const bool justShown = firstTime || entry->second < frame - 1;
    entry->second = frame;
    DebuggerScreen& screen = justShown ? page.Show() : page.Screen();
    // Runs before the widgets are read, so the checkboxes below draw the refreshed states.
    screen.RefreshToggles();

    // Taps are applied after the loop: a handler may rebuild the screen under us.
    std::function<void()> action;
    const auto& widgets = screen.Widgets();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const auto& widget = widgets[i];
        // The index keeps widgets with equal texts apart, as ImGui otherwise derives the id from
        // the label alone.
        ImGui::PushID(static_cast<int>(i));
        switch (widget.kind) {
            case DebuggerScreen::Widget::Kind::Label:
                if (widget.value) {
                    row(widget.text.c_str(), *widget.value);
                } else {
                    ImGui::Spacing();
                    ImGui::TextDisabled("%s", widget.text.c_str());
                    ImGui::Separator();
                }
                break;
            case DebuggerScreen::Widget::Kind::Toggle: {
                // The checkbox flips a copy; the widget itself is left alone until SetToggle runs
                // with the new value.
                bool on = widget.on;
                if (ImGui::Checkbox(widget.text.c_str(), &on)) action = [&screen, i, on] { screen.SetToggle(i, on); };
                break;
            }
            case DebuggerScreen::Widget::Kind::Button:
                if (ImGui::Button(widget.text.c_str()))
                    action = [&screen, label = widget.text] { screen.PressButton(label); };
                break;
        }
        ImGui::PopID();
    }
    // The action holds its own copies of the index, state or label, so it does not depend on the
    // widget list it may replace. One action at most runs per frame.
    if (action) action();
}

void SdkDebugMenu::DrawOverlays() {
    // Cleared before any early return, so a position from an earlier frame cannot outlive its
    // button. Only drawAdOverlay sets it again.
    gCloseButtonCentre = ImVec2(-1.f, -1.f);
    DevelopmentBackend* dev = DevelopmentBackend::Current();
    if (!dev) return;
    // An ad takes the place of the banner, while the privacy window is checked separately and can
    // appear with either.
    if (const AdOverlay* overlay = dev->Overlay())
        drawAdOverlay(*dev, *overlay);
    else if (dev->BannerVisible())
        drawBanner();
    if (dev->PrivacySettingsOpen()) drawPrivacyScreen(*dev);
}

bool SdkDebugMenu::AdCloseButtonCentre(float& x, float& y) {
    // On false, x and y are left untouched, so the caller must check the result before using them.
    if (gCloseButtonCentre.x < 0.f) return false;
    x = gCloseButtonCentre.x;
    y = gCloseButtonCentre.y;
    return true;
}
