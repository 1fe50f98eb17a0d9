// The trail popup's fill, with its percentage written every frame, allocates nothing per frame.

#include "AllocationCounter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/screens/ScreenBuilders.h"
#include "game/sdkfacade/SdkTestFixture.h"
#include "game/shop/data/Shop.h"

#include <memory>

using namespace engine;

namespace {

class TrailPopupAllocation : public SdkTest {};

TEST_F(TrailPopupAllocation, TheFillMakesNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    if (!Font::load("Inter-Bold")) GTEST_SKIP() << "the UI font is not in the build's assets";
    useRecording();
    Pelkin::Shop::Shop::Reset();
    Pelkin::Shop::ShopStructure structure;
    auto page = std::make_shared<Pelkin::Shop::Page>();
    page->identifier = 1;
    // The page's identifier and the link key below are both 1, which ties the single trail to this
    // page.
    structure.categories.push_back({"Trails", "", {page}});
    Pelkin::Shop::ItemConfig trail;
    trail.id = 100;
    trail.name = "Trail Comet";
    trail.tags = {Pelkin::Shop::Label::Trail, Pelkin::Shop::Label::Common};
    trail.icon = "trail_comet";
    Pelkin::Shop::ShopRuntimeData::ConfigLinks links;
    links.insert(1, {&trail});
    Pelkin::Shop::Shop::Initialize(structure, links);

    UiSystem::setScreenSize({1080, 1920});
    RectTransform& canvas = RectTransform::create("Canvas");
    canvas.gameObject().addComponent<Canvas>();
    PopupTrailProgression& popup = ScreenBuilders::BuildTrailPopup(canvas);
    // One step per trail: every step runs from 0 % to 100 %, so the first one meets every glyph.
    RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel = 1;
    // One list serves the warm-up and the measured frames, so the storage it grew during the first
    // can be used again in the second.
    UiDrawList list;
    popup.Show();
    // 150 frames are 2.5 s, enough for the one-second wait and the 0.75 s fill to finish, so the
    // first run reaches its end before anything is counted.
    for (int i = 0; i < 150; ++i) {
        step(1, 1.f / 60.f);
        UiSystem::buildDrawList(list);
    }
    ASSERT_TRUE(popup._getItBtn->gameObject().activeSelf()) << "the first step was offered";

    popup.Show();
    // The second showing and its first frame stay outside the count; the claim is about the frames
    // after them.
    step(1, 1.f / 60.f);
    const std::size_t before = allocations::count();
    for (int i = 0; i < 100; ++i) {  // the second's wait and fill, short of its end
        step(1, 1.f / 60.f);
        UiSystem::buildDrawList(list);
    }
    // With the frame before the loop, 101 frames have run, about 1.68 s. The fill ends at 1.75 s,
    // so the step that brings up the button is not measured.
    EXPECT_EQ(allocations::count() - before, 0u);
    EXPECT_GT(popup._image->fillAmount(), 0.9f) << "the fill ran";
    // The label must have left its starting text, otherwise the zero would say nothing about
    // writing the percentage.
    EXPECT_NE(popup._percentLabel->text(), "0%");

    Pelkin::Shop::Shop::Reset();
    RemoteConfigLoader::ResetRecordsForTests();
}

}  // namespace
