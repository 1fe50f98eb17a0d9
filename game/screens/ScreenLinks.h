#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

#include <functional>

/// The calls the menu, in-game and fail screens make into pieces that live outside game/screens: the chest
/// room, the coin flight of the reward animations and the loading look of rewarded-video buttons. Each link
/// is empty until the piece that answers it sets it; an empty link does nothing.
struct ScreenLinks {
    /// Opens the chest room when enough keys are held and returns true; `onClose` runs when it closes.
    using ChestRoomOpener = std::function<bool(std::function<void()> onClose)>;
    /// Starts a coin flight: `steps` coins burst from `origin` and fly to `destination`, `onCoinArrived` once per
    /// arriving coin, `onComplete` at the end (either may be empty). The argument order is the reward animator's.
    using CoinFlight =
        std::function<void(int quantity, int steps, engine::RectTransform& origin, engine::RectTransform& destination,
                           float width, float height, bool useText, bool useCurrency,
                           std::function<void()> onCoinArrived, std::function<void()> onComplete, float delay,
                           engine::Transform* parent, float scatterRadius, engine::SpritePtr icon)>;
    /// Gives a rewarded-video button its loading look (`picture` is the picture to swap while no video is ready).
    using RewardedButtonDecorator = std::function<void(engine::Button& button, engine::Image& picture)>;

    /// Empty: no chest room, the menu opens at once.
    static inline ChestRoomOpener TryOpenChestRoom;
    /// Empty: no coins fly and none is added.
    static inline CoinFlight AnimateCurrency;
    /// Empty: rewarded-video buttons keep their own look.
    static inline RewardedButtonDecorator DecorateRewardedButton;

    /// Empties every link (tests).
    static void Clear() {
        TryOpenChestRoom = nullptr;
        AnimateCurrency = nullptr;
        DecorateRewardedButton = nullptr;
    }
};
