// The win screen's reward widgets rendered offscreen with GLES 3: the leaderboard mid-climb, the
// multiplier bar mid-sweep and a coin flight mid-way, written as a PNG for a look.

#include "RewardScreenTest.h"

#include "engine/platform/OffscreenGl.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "game/screens/GamifiedRvMultiplier.h"
#include "game/screens/OldGenericRewardAnimator.h"
#include "game/screens/RewardWidgets.h"
#include "game/screens/leaderboard/Leaderboard.h"
#include "game/screens/leaderboard/LeaderboardBuilder.h"
#include "game/screens/leaderboard/LeaderboardConst.h"

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class GlRewardScreens : public RewardScreenTest {};

}  // namespace

TEST_F(GlRewardScreens, LeaderboardBarAndCoinFlightRender) {
    // A missing font or GL context skips the test instead of failing it. Both checks come before
    // anything is installed globally, so returning here leaves nothing to undo.
    if (!Font::load("Inter-Bold")) GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    constexpr int kW = 1080, kH = 1920;
    OffscreenGl gl;
    std::string why;
    if (!gl.open(kW, kH, why)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << why << ")";
    // Locals are destroyed in reverse order: the UI renderer first, then the device, and the GL
    // context they draw with last.
    GlDevice device;
    GlUiRenderer ui(device);
    ASSERT_TRUE(device.ok() && ui.ok());
    Graphics::setDevice(&device);
    UiSystem::setRenderBackend(&ui);
    {
        Random::seed(7);
        Camera& camera = GameObject::create("camera").addComponent<Camera>();
        camera.clearColor = rgb(0x5B8DEF);
        screen->gameObject().addComponent<Canvas>();
        // The dimmed world behind the win screen.
        RectTransform& dim = RectTransform::create("dim", screen);
        dim.stretchToParent();
        RewardWidgets::Fill(dim, glm::vec4(0.05f, 0.08f, 0.25f, 0.35f), -1.f);

        // The coin counter the coins fly to.
        RectTransform& counter = RewardWidgets::Place(*screen, "coins", {0.5f, 1.f}, {0.f, -40.f}, {360.f, 104.f});
        RewardWidgets::Fill(counter, glm::vec4(0.05f, 0.1f, 0.25f, 0.45f), 52.f);
        RectTransform& coinIcon = RewardWidgets::Place(counter, "icon", {0.f, 0.5f}, {20.f, 0.f}, {88.f, 88.f});
        RewardWidgets::Fill(coinIcon, rgb(0xFFC531), -1.f).sprite = Sprite::iconSprite(IconId::Coin);
        RectTransform& amountRect = RectTransform::create("amount", &counter);
        amountRect.stretchToParent();
        amountRect.setOffsetMin({120.f, 0.f});
        RewardWidgets::Text(amountRect, "1,250", 60.f, glm::vec4(1.f), TextAnchor::MiddleLeft);

        Settings::setInt(LeaderboardConst::playerRankLeaderboardKey, 5000);
        Leaderboard& board = LeaderboardBuilder::Build(*screen, {0.f, -176.f});
        board.SetPlayerInfo("You", nullptr);
        board.Show(1000, 7500, [] {});

        ScoreManager::InLevelGain = 25;
        ScoreManager::CoinScore = 120;
        GamifiedRvMultiplier& bar = RewardWidgets::BuildMultiplierBar(*screen, {0.f, -1240.f});
        OldGenericRewardAnimator& animator = RewardWidgets::BuildRewardAnimator();

        step(static_cast<int>(1.5f / kFrame), kFrame);  // the board is climbing
        bar.Show();
        step(35, kFrame);  // on its way back, the cursor reaches the x5 cell as the coins fly
        // The cast is unchecked. It relies on the button being a UI object, whose transform is a
        // RectTransform.
        RectTransform& from = static_cast<RectTransform&>(bar.m_RvButton->transform());
        animator.AnimateCurrency(12, 12, from, coinIcon, {96.f, 96.f}, true, true, nullptr, nullptr, 0.f, nullptr,
                                 220.f, Sprite::iconSprite(IconId::Coin));
        // 0.72 s is 43 whole frames. With the 35 before, the bar has swept for 78: about 60 to the
        // right end and 18 back, which puts the cursor on the middle cell.
        step(static_cast<int>(0.72f / kFrame), kFrame);  // the first coins are on their way
        Graphics::renderFrame(kW, kH);
        ASSERT_TRUE(Graphics::saveScreenshot("reward_screens_1080x1920.png"));

        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(device.readPixels(nullptr, kW, kH, rgba));
        auto pixel = [&](int x, int yFromTop) {
            // Rows are stored from the bottom up with four bytes a pixel. For x = 120 and y = 226
            // from the top, the row is 1919 - 226 = 1693 and the red byte is at (1693 * 1080 +
            // 120) * 4.
            const std::size_t at = (static_cast<std::size_t>(kH - 1 - yFromTop) * kW + static_cast<std::size_t>(x)) * 4;
            return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
        };
        // The picture is rendered at the size the layout is measured in, so layout offsets serve
        // as pixel positions: this is 50 below the board's offset of 176.
        const glm::ivec3 card = pixel(120, 176 + 50);
        EXPECT_GT(card.r + card.g + card.b, 3 * 235) << "white card behind the title";
        const glm::ivec3 button = pixel(540 - 200, 1240 + 232 + 120);
        EXPECT_GT(button.b, button.g + 60) << "purple offer";
        int gold = 0;
        // Every fourth pixel in both directions is sampled, 325 x 270 in all. Starting at row 200
        // keeps the counter's own coin icon, which lies higher up, out of the count.
        for (int y = 200; y < 1500; y += 4)
            for (int x = 0; x < kW; x += 4) {
                const glm::ivec3 p = pixel(x, y);
                // The counter icon's tint 0xFFC531 is (255, 197, 49), which lies within these
                // limits. A match adds 1, a miss adds 0.
                gold += p.r > 220 && p.g > 160 && p.g < 215 && p.b < 90;
            }
        EXPECT_GT(gold, 200) << "coins in flight";
        // No frame has run since the rendering, so this also holds for the saved picture.
        EXPECT_TRUE(board._layout->IsAnimating);
    }
    // Graphics and UiSystem hold the addresses of locals, so both are cleared before those go out
    // of scope. The shutdown then still runs while the GL context exists.
    UiSystem::setRenderBackend(nullptr);
    Graphics::setDevice(nullptr);
    FrameLoop::shutdown();
}
