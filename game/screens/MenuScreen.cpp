/*
 * Opens and closes the menu and runs its motion. Show first lets the chest room take over;
 * otherwise it refreshes labels and switches, puts every part at rest, then starts the fade, the
 * entrance and the play button's breathing. StopMotion is the shared way back to rest, run before
 * those tweens start and whenever the object is disabled. The settings panel has its own sequence,
 * so an opening can cut into a closing and the other way round. Sound and vibration state is kept
 * by their managers; the handlers here toggle it and then repaint from it.
 */
#include "game/screens/MenuScreen.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/screens/ScreenLinks.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/shop/data/Shop.h"
#include "game/world/HapticManager.h"
#include "game/world/LevelManager.h"
#include "game/world/SoundManager.h"

#include <fmt/format.h>

// The chest room is asked before anything in the menu is touched, so when it opens, the menu is
// hidden and none of the refresh below runs.
void MenuScreen::Show() {
    if (ScreenLinks::TryOpenChestRoom) {
        engine::ObjectRef<MenuScreen> self(this);
        // The callback runs the whole of Show again, this question included. It holds a reference,
        // so it does nothing if the menu is gone by then.
        const bool opened = ScreenLinks::TryOpenChestRoom([self] {
            if (self) self->Show();
        });
        if (opened) {
            Hide();
            GravletPlacements::AnnounceRewardedOffer(GravletPlacements::ChestRoomKeysOffer);
            return;
        }
    }
    if (_bottomButtonsMenu) _bottomButtonsMenu->setActive(RemoteConfigLoader::ShopConfig.IsEnabled);
    // A panel left open, or caught halfway through closing, must not greet the player on the next
    // opening.
    HideSettingsAtOnce();
    UpdateSettingsSoundButtonSprite();
    UpdateSettingsVibrationButtonSprite();

    LevelManager* level = LevelManager::Instance();
    // Without a level manager the label reads level 1 and the bonus banner stays hidden.
    const int number = level ? level->CurrentLevelNumber() : 1;
    const bool bonus = level && level->IsBonusLevel();
    if (_levelText) {
        _levelText->setText(fmt::format("Level {0}", number));
        _levelText->gameObject().setActive(!bonus);
    }
    if (_bonusLevelBanner) _bonusLevelBanner->setActive(bonus);
    if (_restorePurchaseButton) _restorePurchaseButton->setActive(false);
    gameObject().setActive(true);

    // Nothing blinks into place: the menu fades in as its parts slide to their places, and the play button
    // breathes while it waits.
    StopMotion();
    if (_group) {
        _group->alpha = 0.f;
        _fadeTween = engine::tweenAlpha(*_group, 1.f, 0.3f);
    }
    if (!_entranceParts.empty()) {
        _entrance = engine::Sequence::create(this);
        for (const EntrancePart& part : _entranceParts) {
            engine::RectTransform* r = part.rect.get();
            if (!r) continue;
            // The part jumps to its start and slides back to rest. With offset (0, -110) and delay
            // 0.06 it starts 110 units low and arrives at 0.06 + 0.35 = 0.41 s.
            r->setAnchoredPosition(part.rest + part.offset);
            _entrance.insert(part.delay, engine::tweenAnchoredPosition(*r, part.rest, kEntranceSeconds)
                                             .setEase(part.overshoot ? engine::Ease::OutBack : engine::Ease::OutCubic));
        }
    }
    if (_playButtonFace) {
        _playButtonFace->setLocalScale(glm::vec3(1.f));
        // Grows to 1.06 in 0.6 s and shrinks back in another 0.6 s, without end, so it runs until
        // StopMotion kills it.
        _breathTween = engine::tweenLocalScale(*_playButtonFace, 1.06f, 0.6f)
                           .setEase(engine::Ease::InOutSine)
                           .setLoops(-1, engine::LoopType::Yoyo);
    }
}

void MenuScreen::Hide() { gameObject().setActive(false); }

// Hide only deactivates the object; the endless breathing and any slide under way are ended here.
void MenuScreen::OnDisable() { StopMotion(); }

// The resting place is read at this call, so the part must already be laid out and not be sliding;
// later openings return it to this spot.
void MenuScreen::AddEntrancePart(engine::RectTransform& part, glm::vec2 offset, float delay, bool overshoot) {
    _entranceParts.push_back({&part, part.anchoredPosition(), offset, delay, overshoot});
}

// Kills the tweens first, then writes the resting values; the other way round, a live tween could
// overwrite them. It leaves the settings panel active or inactive as it was.
void MenuScreen::StopMotion() {
    _fadeTween.kill();
    _breathTween.kill();
    _entrance.kill();
    _settingsMotion.kill();
    if (_group) _group->alpha = 1.f;
    if (_playButtonFace) _playButtonFace->setLocalScale(glm::vec3(1.f));
    for (const EntrancePart& part : _entranceParts)
        if (engine::RectTransform* r = part.rect.get()) r->setAnchoredPosition(part.rest);
    if (_settingsGroup) {
        _settingsGroup->alpha = 1.f;
        _settingsGroup->interactable = true;
        _settingsGroup->blocksRaycasts = true;
    }
    if (_settingsCard) _settingsCard->setLocalScale(glm::vec3(1.f));
}

void MenuScreen::OnPlayPressed() {
    if (_isShopOpen) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->soundButton, true, 1.f);
    if (GameManager* game = GameManager::Instance()) game->StartGame();
}

// The flag blocks play and a second opening until OnMenuPressed clears it.
void MenuScreen::OnShopPressed() {
    if (_isShopOpen) return;
    Pelkin::Shop::Shop::Show(nullptr);
    _isShopOpen = true;
}

void MenuScreen::OnMenuPressed() {
    if (!_isShopOpen) return;
    Pelkin::Shop::Shop::Hide();
    _isShopOpen = false;
}

void MenuScreen::OnSettingsOpenPressed() {
    if (!_settingsScreen) return;
    // Opened again while it was leaving: it comes back from where it stands.
    const bool fromHidden = !_settingsScreen->activeSelf();
    // A closing sequence must be gone before the panel comes back, or its end step would
    // deactivate the panel just reopened.
    _settingsMotion.kill();
    _settingsScreen->setActive(true);
    _settingsMotion = engine::Sequence::create(this);
    if (_settingsGroup) {
        _settingsGroup->interactable = true;
        _settingsGroup->blocksRaycasts = true;
        if (fromHidden) _settingsGroup->alpha = 0.f;
        // The fade takes 0.3 × 0.8 = 0.24 s, so the panel is opaque shortly before the card
        // settles at 0.3 s.
        _settingsMotion.insert(0.f, engine::tweenAlpha(*_settingsGroup, 1.f, kSettingsOpenSeconds * 0.8f));
    }
    if (_settingsCard) {
        if (fromHidden) _settingsCard->setLocalScale(glm::vec3(0.8f));
        _settingsMotion.insert(
            0.f, engine::tweenLocalScale(*_settingsCard, 1.f, kSettingsOpenSeconds).setEase(engine::Ease::OutBack));
    }
}

void MenuScreen::OnSettingsClosePressed() {
    if (!_settingsScreen || !_settingsScreen->activeSelf()) return;
    // With nothing to animate, or with the menu itself inactive, the panel is hidden without
    // waiting for a sequence.
    if ((!_settingsGroup && !_settingsCard) || !gameObject().activeInHierarchy()) {
        HideSettingsAtOnce();
        return;
    }
    _settingsMotion.kill();
    _settingsMotion = engine::Sequence::create(this);
    if (_settingsGroup) {
        // It takes no more taps as it leaves, and lets them through: a tap on play right after closing plays.
        _settingsGroup->interactable = false;
        _settingsGroup->blocksRaycasts = false;
        _settingsMotion.insert(
            0.f, engine::tweenAlpha(*_settingsGroup, 0.f, kSettingsCloseSeconds).setEase(engine::Ease::InQuad));
    }
    if (_settingsCard)
        _settingsMotion.insert(
            0.f, engine::tweenLocalScale(*_settingsCard, 0.9f, kSettingsCloseSeconds).setEase(engine::Ease::InQuad));
    // The panel stays active until the 0.2 s fade ends; being active is also how
    // OnSettingsOpenPressed knows to resume from the present alpha and scale.
    _settingsMotion.OnComplete([this] { HideSettingsAtOnce(); });
}

// Restores full alpha, scale and input along with hiding, undoing what a closing changed, so the
// panel is ready for its next use.
void MenuScreen::HideSettingsAtOnce() {
    if (_settingsScreen) _settingsScreen->setActive(false);
    if (_settingsGroup) {
        _settingsGroup->alpha = 1.f;
        _settingsGroup->interactable = true;
        _settingsGroup->blocksRaycasts = true;
    }
    if (_settingsCard) _settingsCard->setLocalScale(glm::vec3(1.f));
}

void MenuScreen::OnSettingsSoundPressed() {
    if (SoundManager* sound = SoundManager::Instance()) sound->ToggleMute();
    UpdateSettingsSoundButtonSprite();
}

void MenuScreen::OnSettingsVibrationsPressed() {
    HapticManager::Toogle();
    UpdateSettingsVibrationButtonSprite();
}

void MenuScreen::OnSettingsPrivacyPressed() { Gravlet::ShowGDPRSettings(nullptr); }

void MenuScreen::OnSettingsRestorePurchasePressed() { Gravlet::RestorePurchases(nullptr); }

// The stored switch is a mute flag, so it is inverted: muted gives the off sprite and the off
// colours.
void MenuScreen::UpdateSettingsSoundButtonSprite() {
    const bool on = !SoundManager::IsMuted();
    if (_soundButtonImage) _soundButtonImage->sprite = on ? _soundOnSprite : _soundOffSprite;
    PaintSwitch(_soundButtonFace.get(), _soundButtonEdge.get(), _soundButtonImage.get(),
                on ? _switchOnLook : _switchOffLook);
}

void MenuScreen::UpdateSettingsVibrationButtonSprite() {
    const bool on = HapticManager::IsEnabled();
    if (_vibrationButtonImage) _vibrationButtonImage->sprite = on ? _vibrationOnSprite : _vibrationOffSprite;
    PaintSwitch(_vibrationButtonFace.get(), _vibrationButtonEdge.get(), _vibrationButtonImage.get(),
                on ? _switchOnLook : _switchOffLook);
}

// Edge and picture may each be missing on their own; a missing face leaves both of them unpainted.
void MenuScreen::PaintSwitch(engine::Image* face, engine::Image* edge, engine::Image* picture, const SwitchLook& look) {
    // A switch without a face keeps its colours: only the picture tells its state then.
    if (!face) return;
    face->color = look.face;
    if (edge) edge->color = look.edge;
    if (picture) picture->color = look.picture;
}
