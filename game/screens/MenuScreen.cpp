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

void MenuScreen::Show() {
    if (ScreenLinks::TryOpenChestRoom) {
        engine::ObjectRef<MenuScreen> self(this);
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
    OnSettingsClosePressed();
    UpdateSettingsSoundButtonSprite();
    UpdateSettingsVibrationButtonSprite();

    LevelManager* level = LevelManager::Instance();
    const int number = level ? level->CurrentLevelNumber() : 1;
    const bool bonus = level && level->IsBonusLevel();
    if (_levelText) {
        _levelText->setText(fmt::format("Level {0}", number));
        _levelText->gameObject().setActive(!bonus);
    }
    if (_bonusLevelBanner) _bonusLevelBanner->setActive(bonus);
    if (_restorePurchaseButton) _restorePurchaseButton->setActive(false);
    gameObject().setActive(true);

    // Nothing blinks into place: the menu fades in and the play button breathes while it waits.
    StopMotion();
    if (_group) {
        _group->alpha = 0.f;
        _fadeTween = engine::tweenAlpha(*_group, 1.f, 0.3f);
    }
    if (_playButtonFace) {
        _playButtonFace->setLocalScale(glm::vec3(1.f));
        _breathTween = engine::tweenLocalScale(*_playButtonFace, 1.06f, 0.6f)
                           .setEase(engine::Ease::InOutSine)
                           .setLoops(-1, engine::LoopType::Yoyo);
    }
}

void MenuScreen::Hide() { gameObject().setActive(false); }

void MenuScreen::OnDisable() { StopMotion(); }

void MenuScreen::StopMotion() {
    _fadeTween.kill();
    _breathTween.kill();
    _settingsTween.kill();
    if (_group) _group->alpha = 1.f;
    if (_playButtonFace) _playButtonFace->setLocalScale(glm::vec3(1.f));
}

void MenuScreen::OnPlayPressed() {
    if (_isShopOpen) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(sound->soundButton, true, 1.f);
    if (GameManager* game = GameManager::Instance()) game->StartGame();
}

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
    _settingsScreen->setActive(true);
    if (_settingsCard) {
        _settingsTween.kill();
        _settingsCard->setLocalScale(glm::vec3(0.8f));
        _settingsTween = engine::tweenLocalScale(*_settingsCard, 1.f, 0.3f).setEase(engine::Ease::OutBack);
    }
}

void MenuScreen::OnSettingsClosePressed() {
    _settingsTween.kill();
    if (_settingsCard) _settingsCard->setLocalScale(glm::vec3(1.f));
    if (_settingsScreen) _settingsScreen->setActive(false);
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

void MenuScreen::UpdateSettingsSoundButtonSprite() {
    if (_soundButtonImage) _soundButtonImage->sprite = SoundManager::IsMuted() ? _soundOffSprite : _soundOnSprite;
}

void MenuScreen::UpdateSettingsVibrationButtonSprite() {
    if (_vibrationButtonImage)
        _vibrationButtonImage->sprite = HapticManager::IsEnabled() ? _vibrationOnSprite : _vibrationOffSprite;
}
