/*
 * Offers the player a timed second chance after a failed level, and falls back to a plain lose
 * panel when no rewarded video is available or the countdown runs out. Show starts a tween that
 * fills the timer image, drives the number through CountdownStep and opens the lose panel when it
 * completes. The three button handlers go through BeginChoice, which stops that countdown, and
 * then hand over to an ad. The ad's callback picks the GameManager call that ends or continues the
 * level.
 */
#include "game/screens/FailScreen.h"

#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/flow/GameManager.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/world/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->soundButton, true, 1.f);
}

// The SDK answers later, maybe after this screen is gone: the flow controller is looked up then.
void Revive() {
    if (GameManager* game = GameManager::Instance()) game->Revive();
}
void BackToMenuAfterFail() {
    if (GameManager* game = GameManager::Instance()) game->BackToMenuAfterFail();
}
void BackToMenuSkipLevel() {
    if (GameManager* game = GameManager::Instance()) game->BackToMenuSkipLevel();
}

}  // namespace

void FailScreen::Show() {
    gameObject().setActive(true);
    // BeginChoice turns this off, so without turning it on here a second showing would ignore
    // taps.
    if (_group) _group->blocksRaycasts = true;
    // The offer is announced whether or not a video turns out to be available.
    GravletPlacements::AnnounceRewardedOffer(GravletPlacements::ReviveOrSkipOffer);
    if (!Gravlet::IsRewardedVideoAvailable(false)) {
        ShowLosePanel();
        return;
    }
    if (_reviveSkipParent) _reviveSkipParent->setActive(true);
    if (_loseParent) _loseParent->setActive(false);
    PopIn(_reviveSkipCard);
    // A positive countdown runs from its full length down to 1, so 0 matches none of its numbers
    // and the first CountdownStep is sure to write.
    _reviveLastNumber = 0;
    if (_reviveTimingText) {
        // format_to_n writes no terminator; the limit of one less than the buffer leaves room for
        // it.
        const auto end = fmt::format_to_n(_digits.data(), _digits.size() - 1, "{0}", ReviveAvailabilitySeconds).out;
        *end = '\0';
        _reviveTimingText->setText(_digits.data());
    }
    if (_reviveSkipNoThankButton) _reviveSkipNoThankButton->setActive(false);
    // A routine left from an earlier showing would bring the button up too soon in this one.
    if (_reviveNoThanksRoutine) stopRoutine(_reviveNoThanksRoutine);
    _reviveNoThanksRoutine = startRoutine(NoThanksAppearDelayed());
    _reviveStartTime = engine::Time::time();

    _reviveTween.kill();
    if (_reviveTimingFillImage) _reviveTimingFillImage->setFillAmount(0.f);
    // The fill is eased while the number follows elapsed time, so they differ: halfway through,
    // OutQuad has the image at 0.75.
    _reviveTween = engine::Tween::to(
                       this, [] { return 0.f; },
                       [this](float fill) {
                           if (_reviveTimingFillImage) _reviveTimingFillImage->setFillAmount(fill);
                       },
                       1.f, static_cast<float>(std::max(0, ReviveAvailabilitySeconds)))
                       .setEase(engine::Ease::OutQuad)
                       .OnUpdate([this] { CountdownStep(); })
                       .OnComplete([this] {
                           _reviveTween = {};
                           ShowLosePanel();
                       });
}

void FailScreen::Hide() {
    // Stopped before the screen is hidden, so the countdown can't run on and open the lose panel.
    CleanTween();
    _popTween.kill(true);
    gameObject().setActive(false);
}

void FailScreen::CleanTween() {
    if (_reviveTween) _reviveTween.kill();
    _reviveTween = {};
    if (_reviveTextTween) _reviveTextTween.kill();
    _reviveTextTween = {};
    if (_reviveNoThanksRoutine) stopRoutine(_reviveNoThanksRoutine);
    _reviveNoThanksRoutine = {};
}

engine::Routine FailScreen::NoThanksAppearDelayed() {
    co_await engine::WaitForSeconds{2.5f};
    if (_reviveSkipNoThankButton) _reviveSkipNoThankButton->setActive(true);
}

void FailScreen::CountdownStep() {
    const double elapsed = engine::Time::time() - _reviveStartTime;
    // Whole seconds begun; kept within the offer, so the first update (no time gone yet) reads the full
    // count rather than one more, and the last never reads 0.
    const int begun = std::clamp(static_cast<int>(std::ceil(elapsed)), 1, std::max(1, ReviveAvailabilitySeconds));
    // With 5 seconds offered, 0 s elapsed gives begun 1 and shows 5, 2.3 s gives 3 and shows 3,
    // and 5 s gives 5 and shows 1.
    const int value = ReviveAvailabilitySeconds - begun + 1;
    // This runs on every tween update, but the text and its punch are due only when the number
    // changes.
    if (value == _reviveLastNumber) return;
    _reviveLastNumber = value;
    if (!_reviveTimingText) return;
    _reviveTextTween.kill(true);
    // Each punch starts from full size, so an interrupted one can't leave the text's scale
    // drifting.
    _reviveTimingText->transform().setLocalScale(glm::vec3(1.f));
    _reviveTextTween = engine::punchScale(_reviveTimingText->transform(), glm::vec3(1.1f), 0.25f, 10, 1.f);
    const auto end = fmt::format_to_n(_digits.data(), _digits.size() - 1, "{0}", value).out;
    *end = '\0';
    _reviveTimingText->setText(_digits.data());
}

void FailScreen::ShowLosePanel() {
    if (_reviveSkipParent) _reviveSkipParent->setActive(false);
    if (_loseParent) _loseParent->setActive(true);
    PopIn(_loseCard);
}

// Both cards share one pop tween, so a new pop ends the previous one; OutBack carries the scale
// from 0.8 slightly past 1 before it settles.
void FailScreen::PopIn(engine::ObjectRef<engine::Transform>& card) {
    _popTween.kill(true);
    if (!card) return;
    card->setLocalScale(glm::vec3(0.8f));
    _popTween = engine::tweenLocalScale(*card, 1.f, 0.3f).setEase(engine::Ease::OutBack);
}

void FailScreen::BeginChoice() {
    // With the countdown stopped, the lose panel can't replace the offer while the ad is pending.
    CleanTween();
    PlayButtonSound();
    // One choice per showing: a second tap before the SDK answers would end the level twice.
    if (_group) _group->blocksRaycasts = false;
}

void FailScreen::OnRevivePressed() {
    BeginChoice();
    Gravlet::ShowRewardedVideo(
        [](bool watched) {
            // An unwatched video counts as declining: the level ends as failed.
            if (watched)
                Revive();
            else
                BackToMenuAfterFail();
        },
        GravletPlacements::RV_Revive);
}

void FailScreen::OnSkipLevelPressed() {
    BeginChoice();
    Gravlet::ShowRewardedVideo(
        [](bool watched) {
            if (watched)
                BackToMenuSkipLevel();
            else
                BackToMenuAfterFail();
        },
        GravletPlacements::RV_SkipLevel);
}

void FailScreen::OnBackToMenuPressed() {
    BeginChoice();
    Gravlet::ShowInterstitial([] { BackToMenuAfterFail(); }, false, GravletPlacements::FS_FailLevel);
}
