#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "game/shop/data/Item.h"

#include <array>
#include <functional>
#include <string>

/// The popup between a won level and the win screen: one locked trail of the shop, whose icon fills a step
/// more after every win. Every `UnlockTrailEveryXLevel` wins the icon is full and the trail is offered for a
/// rewarded video, or let go. However it closes, it opens the win screen. The trail being filled and the
/// count of steps shown are stored settings, so the progress survives restarts.
class PopupTrailProgression : public engine::Component {
public:
    /// Stored: the `Id` of the trail being filled, -1 while none is chosen.
    static constexpr const char* UnlockTrailPrefixKey = "Shop.UnlockTrailPrefix";
    /// Stored: how many times the popup has shown a step.
    static constexpr const char* PreviousLevelKey = "TrailProgression.PreviousLevel";

    /// Keeps its scene text only on the step that completes the trail; empty on the others.
    engine::ObjectRef<engine::Label> _titleLabel;
    /// "{0}%".
    engine::ObjectRef<engine::Label> _percentLabel;
    /// The trail's icon in black, behind the fill.
    engine::ObjectRef<engine::Image> _shadowImage;
    /// The trail's icon, a filled image revealed by the progress (0 to 1).
    engine::ObjectRef<engine::Image> _image;
    /// Shown when the progress is complete.
    engine::ObjectRef<engine::GameObject> _particuleEffect;
    /// Gives the trail up; shown `_timeToShowNothank` seconds after the fill completes.
    engine::ObjectRef<engine::Button> _loseItBtn;
    /// Unlocks the trail for a rewarded video; shown as soon as the fill completes.
    engine::ObjectRef<engine::Button> _getItBtn;
    /// Seconds before the popup closes by itself after an incomplete step.
    float _timeBeforeAutoClose = 2.5f;
    /// Seconds between the completed fill and the lose-it button.
    float _timeToShowNothank = 2.5f;
    /// The trail being filled (set by Show).
    Pelkin::Shop::Item* _item = nullptr;

    /// Turns an item's icon name into a sprite (scene data); without it the icon images keep their sprites.
    std::function<engine::SpritePtr(const std::string&)> iconLookup;
    /// Gates the popup's buttons while a video is on its way; optional.
    engine::ObjectRef<engine::CanvasGroup> _group;
    /// The card that pops in when shown; optional.
    engine::ObjectRef<engine::Transform> _card;

    /// The end of a won level: picks the trail, shows the step from its start to its end percentage and
    /// stores the new count. With no locked trail left it closes at once (the win screen opens).
    void Show();
    /// End of the fill: closes after `_timeBeforeAutoClose` when the step is incomplete, else offers the trail.
    void OnProgressionEnd();
    /// Shows the lose-it button.
    void ShowNoThanks();
    /// Answer of the unlock video: when watched, forgets the trail, unlocks and selects it, and closes;
    /// otherwise the popup stays with both buttons.
    void UnlockWithRV(bool complete);
    /// Gives the trail up (the next step picks a new one) and closes.
    void LoseTrailProgression();
    /// Opens the win screen, then deactivates the popup.
    void Close();

    /// Whether the popup's object is shown.
    bool IsShown() const { return gameObject().activeSelf(); }

protected:
    void Awake() override;

private:
    void OnGetItPressed();
    engine::Routine CloseDelayed(float seconds);
    engine::Routine ShowNoThanksDelayed(float seconds);
    void Stop();
    void WritePercent(float fill);
    void Appear(engine::Tween& running, engine::Transform& target, float from, float duration);

    engine::Tween _fillTween;
    engine::Tween _popTween, _getItTween, _loseItTween;
    engine::RoutineHandle _waiting;
    float _fill = 0.f;
    // The label is formatted here, so the fill's updates allocate nothing.
    std::array<char, 16> _percentText{};
};
