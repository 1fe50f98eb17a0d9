#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/screens/UIScreen.h"

#include <glm/glm.hpp>

#include <vector>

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
    /// Fades the settings panel (dim and card) in and out; optional.
    engine::ObjectRef<engine::CanvasGroup> _settingsGroup;

    /// A switch's colours: face, bottom edge and picture.
    struct SwitchLook {
        glm::vec4 face{1.f}, edge{1.f}, picture{1.f};
    };
    /// The faces and bottom edges of the two switches, painted with the look of their state; optional.
    engine::ObjectRef<engine::Image> _soundButtonFace, _soundButtonEdge;
    engine::ObjectRef<engine::Image> _vibrationButtonFace, _vibrationButtonEdge;
    /// On: the accent look; off: greyed.
    SwitchLook _switchOnLook, _switchOffLook;

    /// Seconds the settings panel takes to come in, and to go.
    static constexpr float kSettingsOpenSeconds = 0.3f;
    static constexpr float kSettingsCloseSeconds = 0.2f;
    /// Seconds each part of the menu slides for as the menu opens.
    static constexpr float kEntranceSeconds = 0.35f;

    /// Makes `part` slide into its place from `offset` away (reference units), `delay` seconds after each
    /// opening; its place is where it stands now.
    void AddEntrancePart(engine::RectTransform& part, glm::vec2 offset, float delay, bool overshoot = false);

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
    /// Shows the settings panel: the dim fades in and the card pops up.
    void OnSettingsOpenPressed();
    /// Hides the settings panel: it fades out, then deactivates; taps go through it to the menu meanwhile.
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
    struct EntrancePart {
        engine::ObjectRef<engine::RectTransform> rect;
        glm::vec2 rest{0.f}, offset{0.f};
        float delay = 0.f;
        bool overshoot = false;
    };

    void StopMotion();
    void HideSettingsAtOnce();
    static void PaintSwitch(engine::Image* face, engine::Image* edge, engine::Image* picture, const SwitchLook& look);

    bool _isShopOpen = false;
    std::vector<EntrancePart> _entranceParts;
    engine::Tween _fadeTween, _breathTween;
    engine::Sequence _entrance, _settingsMotion;
};
