/*
 * Runs tweens on a real canvas by stepping the engine, then compares the tweened properties with
 * their start and end values. The checks depend on the default step of a tenth of a second, so
 * step counts are chosen to land inside a tween or just past its end.
 */
#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

class UiTweensTest : public UiTest {};

TEST_F(UiTweensTest, ShortcutsRunFromTheCurrentValueToTheEndAndTouchOnlyTheirAxis) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Image& image = box("image", canvas.transform(), {10, 20}, {100, 100});
    RectTransform& rect = image.gameObject().useTransform<RectTransform>();
    CanvasGroup& group = image.gameObject().addComponent<CanvasGroup>();
    image.setFillAmount(0.f);

    tweenAnchoredPositionX(rect, 110.f, 1.f);
    tweenFillAmount(image, 1.f, 1.f);
    tweenAlpha(group, 0.f, 1.f);
    step(5);  // half-way; the default ease is not linear, so only "between the ends" is checked
    EXPECT_EQ(rect.anchoredPosition().y, 20.f) << "an x tween leaves y alone";
    EXPECT_GT(rect.anchoredPosition().x, 10.f);
    EXPECT_LT(rect.anchoredPosition().x, 110.f);
    // Eleven steps in all make 1.1 s, past the one-second duration, so the end values must be hit
    // exactly.
    step(6);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(110.f, 20.f));
    EXPECT_EQ(image.fillAmount(), 1.f);
    EXPECT_EQ(group.alpha, 0.f);

    tweenAnchoredPosition(rect, {-50.f, 70.f}, 0.5f);
    // The delay keeps this tween off y until the one above has finished at 0.5 s. It ends at 1 + 2
    // = 3 s, and the steps below add up to 3.1 s.
    tweenAnchoredPositionY(rect, 300.f, 2.f).setDelay(1.f);
    step(6);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(-50.f, 70.f));
    step(25);
    EXPECT_EQ(rect.anchoredPosition(), glm::vec2(-50.f, 300.f));
}

TEST_F(UiTweensTest, DestroyingTheObjectKillsItsTweens) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Image& image = box("image", canvas.transform(), {0, 0}, {100, 100});
    bool completed = false;
    Tween fill = tweenFillAmount(image, 0.f, 1.f);
    fill.OnComplete([&] { completed = true; });
    step(2);
    Destroy(image.gameObject());
    // Two more seconds, well past the time at which the tween would have completed had it
    // survived.
    step(20);
    EXPECT_FALSE(fill.isActive());
    EXPECT_FALSE(completed);
}

}  // namespace
