/*
 * Drives the SDK's debug menu and its ad overlays through real ImGui frames, first headless and
 * then in an offscreen GL window. The tests install a backend, register the SDK pages with the
 * menu and alternate two clocks: step() advances the SDK, while newFrame() and render() draw.
 * Input is fed through ImGui's IO state, and results come back through the ad callbacks, the page
 * build counter or pixels read from the frame. The menu is global state, so it is shut down and
 * cleared before the SDK beneath it is reset.
 */
#include "SdkTestFixture.h"
#include "engine/platform/DebugMenu.h"
#include "engine/platform/OffscreenGl.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/sdkfacade/DevelopmentBackend.h"
#include "game/sdkfacade/SdkDebugMenu.h"

#include <imgui.h>

#include <algorithm>
#include <filesystem>

using engine::DebugMenu;

namespace {

// A debugger page that counts how often its screen is built. The constructor argument decides
// whether it asks for a rebuild when shown again, and its widgets cover labels with and without a
// value, a toggle and a button.
class CountingPage final : public CustomDebugger {
public:
    explicit CountingPage(bool rebuild) : rebuild(rebuild) {}
    bool rebuild;
    int builds = 0;
    bool ReSetupScreenOnShown() override { return rebuild; }
    std::string GetTitle() override { return "Counting"; }
    void SetupScreen(DebuggerScreen& screen) override {
        ++builds;
        screen.Label("Status");
        screen.Label("Plugin ready", "No");
        screen.Toggle(
            "Enable Test Ads", false, [](bool) {}, nullptr);
        screen.Button("Copy info", [] {});
    }
};

// Two fields are enough to show one remote value and one refused value on the "Remote config"
// page.
struct ShotConfig {
    float Speed = 45.f;
    bool IsEnabled = true;
};

}  // namespace

template <>
struct RemoteRecord<ShotConfig> {
    static constexpr std::string_view Name = "ShotConfig";
    static constexpr auto Fields =
        std::make_tuple(remoteField("Speed", &ShotConfig::Speed), remoteField("IsEnabled", &ShotConfig::IsEnabled));
};

class SdkMenu : public SdkTest {
protected:
    // The menu goes first, while the backend and pages its overlays draw from still exist. The
    // base class then resets the SDK and removes the data folder.
    void TearDown() override {
        DebugMenu::shutdown();
        DebugMenu::clear();
        SdkTest::TearDown();
    }
};

// A page asking to be rebuilt on show is rebuilt each time its tab comes back, not on every frame it stays.
TEST_F(SdkMenu, DebuggerPageIsRebuiltWhenShownAgain) {
    for (const bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild);
        // Both variants get a new menu and a new page, so the build count starts from zero.
        DebugMenu::initHeadless(540, 960);
        auto page = std::make_shared<CountingPage>(rebuild);
        bool pageOpen = true;
        DebugMenu::addOverlay([&] {
            // Skipping the draw call is what "hidden" means here: the page is told nothing and has
            // to notice the gap in frames.
            if (!pageOpen) return;
            ImGui::Begin("page");
            SdkDebugMenu::DrawDebuggerPage(*page);
            ImGui::End();
        });
        const auto frames = [](int n) {
            for (int i = 0; i < n; ++i) {
                DebugMenu::newFrame();
                DebugMenu::render();
            }
        };
        // Several frames in a row tell a rebuild on show from a rebuild per frame, which would
        // give six builds over the two visible stretches of three.
        frames(3);
        pageOpen = false;
        frames(2);
        pageOpen = true;
        frames(3);
        // One build when first shown, plus one after the two hidden frames if the page asked for
        // it.
        EXPECT_EQ(page->builds, rebuild ? 2 : 1);
        DebugMenu::shutdown();
        // The overlay refers to pageOpen and page by reference, so the menu is emptied before they
        // go out of scope.
        DebugMenu::clear();
    }
}

// Every SDK page and the overlays build without a GL context, with the development backend or another one.
TEST_F(SdkMenu, EveryPageDrawsWithEitherBackend) {
    CustomDebugger::Register(std::make_shared<CountingPage>(true));
    // Installed once, before the loop, so the same pages must cope with the backend being
    // exchanged under them. For that reason the loop shuts the menu down without clearing it.
    SdkDebugMenu::Install();
    for (const bool development : {true, false}) {
        SCOPED_TRACE(development);
        if (development)
            Gravlet::UseBackend(std::make_unique<DevelopmentBackend>());
        else
            useRecording();
        DebugMenu::initHeadless(540, 960);
        // toggle() flips the state, so it is called only when the menu is hidden; otherwise a menu
        // already open would be closed and its pages would not be drawn.
        if (!DebugMenu::visible()) DebugMenu::toggle();
        step(3);
        Gravlet::ShowBanner(nullptr);
        for (int i = 0; i < 3; ++i) {
            DebugMenu::newFrame();
            DebugMenu::render();
        }
        // The count only proves that frames were run; the test is mainly that drawing the pages
        // neither crashes nor asserts.
        EXPECT_GT(ImGui::GetFrameCount(), 0);
        DebugMenu::shutdown();
    }
}

// Taps go through the drawn overlay: anywhere on the ad is the click, the close button closes it.
TEST_F(SdkMenu, TapsOnTheDrawnOverlayClickAndClose) {
    // The settings are written before the backend is created. Zero waits make a video ready after
    // a couple of steps, and 30 seconds keep it from finishing by itself during the test.
    ASSERT_TRUE(
        engine::WriteTextFileAtomic(engine::DataFolder() + DevBackendSettings::FileName,
                                    R"({"initSeconds": 0, "rewardedLoadSeconds": 0, "rewardedDurationSeconds": 30})"));
    auto owned = std::make_unique<DevelopmentBackend>();
    // Ownership moves to the facade in the next line, so this reference is the way to reach the
    // overlay later. It holds while this backend stays installed.
    DevelopmentBackend& backend = *owned;
    Gravlet::UseBackend(std::move(owned));
    SdkDebugMenu::Install();
    DebugMenu::initHeadless(540, 960);
    step(2);
    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_Revive");
    const auto pressAt = [](float x, float y) {
        ImGuiIO& io = ImGui::GetIO();
        // Up, down, up over three frames: the pointer first arrives with the button released, so
        // that ImGui sees a fresh press at this position and then its release.
        for (const bool down : {false, true, false}) {
            io.MousePos = ImVec2(x, y);
            io.MouseDown[0] = down;
            DebugMenu::newFrame();
            DebugMenu::render();
        }
    };
    // A point well away from the close button. It registers as a click and leaves the video
    // running, so no result has been delivered yet.
    pressAt(270, 700);
    ASSERT_NE(backend.Overlay(), nullptr);
    EXPECT_TRUE(backend.Overlay()->clicked());
    EXPECT_TRUE(results.empty());
    const float button = ImGui::GetFontSize() * 3.f;  // where the overlay puts its close button
    // The press is placed 0.8 button sizes in from the top right corner. With a font of 20 pixels,
    // for example, the size is 60 and the press lands at (492, 48).
    pressAt(540 - button * 0.8f, button * 0.8f);
    // The result is expected after an SDK step, not straight from the drawing code that saw the
    // press.
    step();
    EXPECT_EQ(backend.Overlay(), nullptr);
    EXPECT_EQ(results, std::vector<bool>{false}) << "closed early";
}

class GlSdkMenu : public SdkMenu {};

// Screenshots of a rewarded video on screen and of the debug menu over the banner, kept as PNGs to look at.
TEST_F(GlSdkMenu, RewardedOverlayAndDebugMenuScreenshots) {
    OffscreenGl gl;
    std::string why;
    // A machine that cannot open a GL context skips the test instead of failing it.
    if (!gl.open(540, 960, why)) GTEST_SKIP() << why;
    ASSERT_TRUE(
        engine::WriteTextFileAtomic(engine::DataFolder() + DevBackendSettings::FileName,
                                    R"({"initSeconds": 0, "rewardedLoadSeconds": 0, "rewardedDurationSeconds": 5})"));
    // Speed is accepted and IsEnabled has the wrong type, so the record mixes a remote value with
    // a default.
    ASSERT_TRUE(engine::WriteTextFileAtomic(engine::DataFolder() + DevelopmentBackend::RemoteConfigFileName,
                                            R"({"ShotConfig": {"Speed": 60, "IsEnabled": "yes"}})"));
    auto owned = std::make_unique<DevelopmentBackend>();
    DevelopmentBackend& backend = *owned;
    Gravlet::UseBackend(std::move(owned));
    // A record is listed as in force once it has been handed out, so this request gives the
    // "Remote config" page something to show.
    Gravlet::GetItemOrDefault<ShotConfig>();
    SdkDebugMenu::Install();
    DebugMenu::init(gl.window(), gl.context());
    ASSERT_TRUE(DebugMenu::initialized());
    const auto frame = [&] {
        // This colour reads back as 0x1a9933 (0.1, 0.6 and 0.2 of 255), which the check beside the
        // menu looks for.
        gl.clear(0.1f, 0.6f, 0.2f);  // stands for the game's frame
        DebugMenu::newFrame();
        DebugMenu::render();
    };
    step(2);
    ASSERT_TRUE(Gravlet::IsRewardedVideoAvailable(false));
    std::vector<bool> results;
    Gravlet::ShowRewardedVideo([&](bool watched) { results.push_back(watched); }, "RV_CoinMultiplier");
    step(12);  // 1.2 s in: the countdown shows 4
    backend.TapOverlay();
    for (int i = 0; i < 3; ++i) frame();
    const auto folder = std::filesystem::temp_directory_path();
    const std::string overlayPath = (folder / "wendrix-rewarded-overlay.png").string();
    EXPECT_TRUE(gl.savePng(overlayPath));
    std::cout << "screenshot: " << overlayPath << "\n";
    // The shift drops the lowest byte, the alpha, and leaves red, green and blue for the
    // comparison.
    EXPECT_EQ(gl.pixel(20, 480) >> 8, 0x181230u) << "the overlay covers the whole game";

    // Another 5 seconds on top of the 1.2 already played passes the 5-second duration, so the
    // video counts as watched.
    step(50);
    ASSERT_EQ(results, std::vector<bool>{true});
    Gravlet::ShowBanner(nullptr);
    // Gives the journal page an event with a whole number, a text and a real number among its
    // values.
    Gravlet::TrackCustomEvent("shop_payment", {{"level_number", 3}, {"game_count", "2"}, {"payment_cost", 500.0}});
    DebugMenu::toggle();
    for (int i = 0; i < 3; ++i) frame();
    const std::string menuPath = (folder / "wendrix-sdk-debug-menu.png").string();
    EXPECT_TRUE(gl.savePng(menuPath));
    std::cout << "screenshot: " << menuPath << "\n";
    EXPECT_EQ(gl.pixel(270, 950) >> 8, 0xe6e6e6u) << "the banner strip at the bottom";
    EXPECT_EQ(gl.pixel(5, 700) >> 8, 0x1a9933u) << "the game shows around the menu";

    CustomDebugger::Register(std::make_shared<CountingPage>(true));
    for (const char* page : {"Ads", "Remote config", "Journal", "Debugger"}) {
        DebugMenu::showPage(page);
        // More than one frame per page, because ImGui may need a frame or two to settle the size
        // of a newly shown window.
        for (int i = 0; i < 3; ++i) frame();
        std::string name = page;
        // Keeps spaces out of the file name: "Remote config" becomes "Remote-config".
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string pagePath = (folder / ("wendrix-debug-page-" + name + ".png")).string();
        EXPECT_TRUE(gl.savePng(pagePath));
        std::cout << "screenshot: " << pagePath << "\n";
    }
}
