#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/screens/UIScreen.h"

/// The menu the level waits behind between runs: level number or bonus banner, play, the shop entry and the
/// settings panel. Each opening first offers the chest room, which reopens the menu when it closes.
class MenuScreen : public UIScreen {
public:
    /// "Level {0}".
    engine::ObjectRef<engine::Label> _levelText;
    /// Shown instead of the level label on a bonus level.
    engine::ObjectRef<engine::GameObject> _bonusLevelBanner;
    /// The row holding the shop entry; shown only while the shop is enabled.
    engine::ObjectRef<engine::GameObject> _bottomButtonsMenu;
    /// The badge on the shop entry; the shop's manager shows it while the next ball is affordable. Optional.
    engine::ObjectRef<engine::GameObject> _shopBadge;
    /// The settings panel.
    engine::ObjectRef<engine::GameObject> _settingsScreen;
    /// Restore-purchases button of the settings panel; hidden whenever the menu opens.
    engine::ObjectRef<engine::GameObject> _restorePurchaseButton;
    /// Sound switch picture and its two looks.
    engine::ObjectRef<engine::Image> _soundButtonImage;
    engine::SpritePtr _soundOnSprite, _soundOffSprite;
    /// Vibration switch picture and its two looks.
    engine::ObjectRef<engine::Image> _vibrationButtonImage;
    engine::SpritePtr _vibrationOnSprite, _vibrationOffSprite;
    /// Fades the menu in; optional.
    engine::ObjectRef<engine::CanvasGroup> _group;
    /// The play button's face, which breathes while the menu waits; optional.
    engine::ObjectRef<engine::Transform> _playButtonFace;
    /// The settings card, which pops in; optional.
    engine::ObjectRef<engine::Transform> _settingsCard;

    /// Whether the menu has opened the shop (set only by the menu's own handlers).
    bool IsShopOpen() const { return _isShopOpen; }

    /// Hands over to the chest room when it opens; otherwise refreshes and shows the menu.
    void Show() override;
    /// Deactivates the menu.
    void Hide() override;

    /// Starts the run (ignored while the shop is open).
    void OnPlayPressed();
    /// Opens the shop (ignored while it is open).
    void OnShopPressed();
    /// The shop's close control: closes the shop when the menu opened it.
    void OnMenuPressed();
    /// Shows the settings panel.
    void OnSettingsOpenPressed();
    /// Hides the settings panel.
    void OnSettingsClosePressed();
    /// Flips the stored sound switch.
    void OnSettingsSoundPressed();
    /// Flips the stored vibration switch.
    void OnSettingsVibrationsPressed();
    /// Opens the SDK's privacy settings.
    void OnSettingsPrivacyPressed();
    /// Asks the SDK to restore purchases.
    void OnSettingsRestorePurchasePressed();

    /// The sound picture follows the stored mute switch.
    void UpdateSettingsSoundButtonSprite();
    /// The vibration picture follows the stored haptics switch.
    void UpdateSettingsVibrationButtonSprite();

protected:
    void OnDisable() override;

private:
    void StopMotion();

    bool _isShopOpen = false;
    engine::Tween _fadeTween, _breathTween, _settingsTween;
};
