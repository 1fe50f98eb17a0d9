/*
 * Shows the progress towards a new trail after a won level and then hands over to the win screen.
 * Show picks a locked trail, fills its picture from the previous step to the new one and leaves
 * the rest to OnProgressionEnd, which either closes after a delay or offers the finished trail for
 * a rewarded video. The remembered trail and the step count live in the stored settings, so
 * progress survives a restart. The ways out lead through Close, which stops running motion and
 * opens the win screen. The two delays share the handle _waiting, as one run starts just one of
 * them.
 */
#include "game/screens/PopupTrailProgression.h"

#include "engine/core/Log.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Rounding.h"
#include "engine/tween/TransformTweens.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/screens/UIManager.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/shop/data/Shop.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

using Pelkin::Shop::Item;
using Pelkin::Shop::Label;
using Pelkin::Shop::Shop;

namespace {

// Seconds: the old percentage stands for 1 s, then the fill runs for 0.75 s, so the outcome comes
// about 1.75 s after Show.
constexpr float FillDelay = 1.f;
constexpr float FillDuration = 0.75f;

bool IsTrail(const Item& item) {
    const auto& tags = item.Tags();
    return std::find(tags.begin(), tags.end(), Label::Trail) != tags.end();
}

// The locked trail to fill: the remembered one, or any when none is remembered.
Item* LockedTrail(int rememberedId) {
    if (rememberedId == -1) return Shop::GetRandomLockedItem([](const Item& item) { return IsTrail(item); });
    // Matching a single id makes the random pick exact: the result is that item, or null once it
    // is no longer locked or has left the catalogue.
    return Shop::GetRandomLockedItem([rememberedId](const Item& item) { return item.Id() == rememberedId; });
}

// Steps per trail; the configuration is expected to hold 1 or more, anything else would divide by zero or
// count backwards.
float StepsPerTrail() {
    const int steps = RemoteConfigLoader::ShopConfig.UnlockTrailEveryXLevel;
    if (steps >= 1) return static_cast<float>(steps);
    // A default-constructed ShopConfig supplies the value built into the type, independent of the
    // loaded configuration.
    const int fallback = ::ShopConfig{}.UnlockTrailEveryXLevel;
    engine::Log::error("PopupTrailProgression: ShopConfig.UnlockTrailEveryXLevel is {}, must be 1 or more; using {}",
                       steps, fallback);
    return static_cast<float>(fallback);
}

}  // namespace

void PopupTrailProgression::Awake() {
    if (engine::Button* getIt = _getItBtn.get()) getIt->onClick.add([this] { OnGetItPressed(); });
    if (engine::Button* loseIt = _loseItBtn.get()) loseIt->onClick.add([this] { LoseTrailProgression(); });
}

void PopupTrailProgression::Show() {
    // A repeated Show must first end the previous run, or its fill or delay could still close the
    // new one.
    Stop();
    if (!Shop::IsInit()) {
        engine::Log::warning("PopupTrailProgression: the shop is not set up, no trail to fill");
        // Closing here still opens the win screen, so a won level goes on even without a trail to
        // show.
        Close();
        return;
    }
    const int remembered = engine::Settings::getInt(UnlockTrailPrefixKey, -1);
    _item = LockedTrail(remembered);
    // A remembered trail that is unlocked by now (in the shop) or gone from the catalogue is forgotten, so the
    // progress goes on with another one instead of closing at once on every win from then on.
    if (!_item && remembered != -1) _item = LockedTrail(-1);
    if (!_item) {
        Close();
        return;
    }
    engine::Settings::setInt(UnlockTrailPrefixKey, _item->Id());

    int shown = engine::Settings::getInt(PreviousLevelKey, 0);
    if (shown < 0) {
        engine::Log::error("PopupTrailProgression: stored {} is {}, counting from 0", PreviousLevelKey, shown);
        shown = 0;
    }
    const float steps = StepsPerTrail();
    // The count keeps growing across trails and the remainder gives the step within the current
    // one. With 5 steps, a count of 7 fills from 0.4 to 0.6, and a count of 4 fills from 0.8 to 1.
    const float r = std::fmod(static_cast<float>(shown), steps);
    const float start = r / steps;
    const float end = (r + 1.f) / steps;

    if (end != 1.f && _titleLabel) _titleLabel->setText("");
    WritePercent(start);
    const engine::SpritePtr icon = iconLookup ? iconLookup(_item->Icon()) : nullptr;
    if (engine::Image* shadow = _shadowImage.get()) {
        if (icon) shadow->sprite = icon;
        shadow->color = glm::vec4(0.f, 0.f, 0.f, 1.f);
    }
    // Keeps the fill amount here too, so the percentage and the end check work without an image.
    _fill = start;
    if (engine::Image* image = _image.get()) {
        if (icon) image->sprite = icon;
        image->color = glm::vec4(1.f);
        image->setFillAmount(start);
    }

    _fillTween = engine::Tween::to(
                     this, [this] { return _image ? _image->fillAmount() : _fill; },
                     [this](float fill) {
                         _fill = fill;
                         if (_image) _image->setFillAmount(fill);
                     },
                     end, FillDuration)
                     .setDelay(FillDelay)
                     .OnUpdate([this] { WritePercent(_fill); })
                     .OnComplete([this] {
                         _fillTween = {};
                         OnProgressionEnd();
                     });

    if (_loseItBtn) _loseItBtn->gameObject().setActive(false);
    if (_getItBtn) _getItBtn->gameObject().setActive(false);
    if (_particuleEffect) _particuleEffect->setActive(false);
    // A run that ended while a video was pending may have left taps blocked.
    if (_group) _group->blocksRaycasts = true;
    gameObject().setActive(true);
    if (_card) Appear(_popTween, *_card, 0.8f, 0.3f);

    // Saved as the animation starts, so quitting during it still counts this win. The early
    // returns above leave the count as it was, and at INT_MAX it stays put instead of overflowing.
    engine::Settings::setInt(PreviousLevelKey, shown < INT_MAX ? shown + 1 : shown);
}

void PopupTrailProgression::OnProgressionEnd() {
    const float fill = _image ? _image->fillAmount() : _fill;
    // The exact comparison works because the last step divides a number by itself, such as 5 / 5,
    // and relies on the tween landing on its end value.
    if (fill != 1.f) {
        _waiting = startRoutine(CloseDelayed(_timeBeforeAutoClose));
        return;
    }
    _waiting = startRoutine(ShowNoThanksDelayed(_timeToShowNothank));
    if (_getItBtn) {
        _getItBtn->gameObject().setActive(true);
        Appear(_getItTween, _getItBtn->transform(), 0.6f, 0.35f);
    }
    if (_image) _image->color = glm::vec4(1.f);
    if (_particuleEffect) _particuleEffect->setActive(true);
    GravletPlacements::AnnounceRewardedOffer(GravletPlacements::NewTrailOffer);
}

void PopupTrailProgression::ShowNoThanks() {
    if (!_loseItBtn) return;
    _loseItBtn->gameObject().setActive(true);
    Appear(_loseItTween, _loseItBtn->transform(), 0.8f, 0.25f);
}

void PopupTrailProgression::OnGetItPressed() {
    // One video at a time: a second tap before the answer would unlock twice and close twice.
    if (_group) _group->blocksRaycasts = false;
    // The answer may come after the popup is destroyed; the reference is tested in the callback,
    // where a raw this would dangle.
    engine::ObjectRef<PopupTrailProgression> self = this;
    Gravlet::ShowRewardedVideo(
        [self](bool complete) {
            if (self) self->UnlockWithRV(complete);
        },
        GravletPlacements::UnlockTrail);
}

void PopupTrailProgression::UnlockWithRV(bool complete) {
    if (_group) _group->blocksRaycasts = true;
    // A video not watched to its end leaves the offer open with its buttons usable again.
    if (!complete) return;
    engine::Settings::setInt(UnlockTrailPrefixKey, -1);
    if (_item)
        Shop::UnlockItem(_item, true, true);
    else
        engine::Log::error("PopupTrailProgression: an unlock video was watched with no trail chosen");
    Close();
}

void PopupTrailProgression::LoseTrailProgression() {
    // Forgetting the id makes the next Show draw a trail afresh. The step count needs no reset:
    // after 5 of 5 steps the remainder is 0 again.
    engine::Settings::setInt(UnlockTrailPrefixKey, -1);
    Close();
}

void PopupTrailProgression::Close() {
    Stop();
    if (UIManager* ui = UIManager::Instance()) ui->OpenWinScreen();
    gameObject().setActive(false);
}

void PopupTrailProgression::Stop() {
    // Killed without completing, since completion would run OnProgressionEnd. The scale tweens
    // below are completed instead, so the card and buttons end at full size rather than partway
    // through a pop.
    _fillTween.kill();
    _fillTween = {};
    if (_waiting) stopRoutine(_waiting);
    _waiting = {};
    _popTween.kill(true);
    _getItTween.kill(true);
    _loseItTween.kill(true);
}

engine::Routine PopupTrailProgression::CloseDelayed(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before Close, whose Stop would otherwise stop the routine that is still executing
    // this call.
    _waiting = {};
    Close();
}

engine::Routine PopupTrailProgression::ShowNoThanksDelayed(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    _waiting = {};
    ShowNoThanks();
}

void PopupTrailProgression::WritePercent(float fill) {
    if (!_percentLabel) return;
    // Halves go to the even neighbour: with 8 steps the first one gives 12.5 and shows 12%.
    const int percent = engine::roundHalfToEven(static_cast<double>(fill * 100.f));
    // The limit of size - 1 keeps a place for the terminator, even when the text is cut short.
    const auto end = fmt::format_to_n(_percentText.data(), _percentText.size() - 1, "{0}%", percent).out;
    *end = '\0';
    _percentLabel->setText(_percentText.data());
}

void PopupTrailProgression::Appear(engine::Tween& running, engine::Transform& target, float from, float duration) {
    // Finishes an earlier pop on this handle before the scale is reset, so two tweens do not drive
    // the same target.
    running.kill(true);
    target.setLocalScale(glm::vec3(from));
    // A slight overshoot: the card lands rather than blinks into place.
    running = engine::tweenLocalScale(target, 1.f, duration).setEase(engine::Ease::OutBack);
}
