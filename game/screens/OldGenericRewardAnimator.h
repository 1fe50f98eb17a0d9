#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/screens/ImageAnimationItem.h"
#include "game/screens/TextAnimatedItem.h"

#include <functional>
#include <string>
#include <vector>

/// Makes earned currency visible: coin icons burst out of a point of the UI and fly one after another,
/// each a little faster, to a target, with a callback per arriving coin; optionally a "+ amount" text
/// rises and fades above the start. Icons and texts are pooled. One per game, kept across scene loads.
class OldGenericRewardAnimator : public engine::Component {
public:
    /// Scene settings of the animator.
    struct EditorReferences {
        /// Template of a flying icon.
        engine::Template<ImageAnimationItem> BaseItem;
        /// Radius of the burst around the start; each flight sets it.
        float CircleSize = 100.f;
        /// Template of a "+ amount" text.
        engine::Template<TextAnimatedItem> BaseText;
        /// Where idle items are parked.
        engine::ObjectRef<engine::RectTransform> DefaultLayer;
    };
    /// One running flight: its sequence and the items it moves.
    struct Flight {
        engine::Sequence sequence;
        std::vector<engine::ObjectRef<ImageAnimationItem>> icons;
        engine::ObjectRef<TextAnimatedItem> text;
        std::function<void()> finalCallback;
    };

    EditorReferences references;

    /// The live animator; when none is registered, the first active one of the loaded scenes.
    static OldGenericRewardAnimator* Instance();

    /// Ends every flight at once: sequences jump to their end without the callbacks inside them (no
    /// arrival or final callback runs) and every item goes back to its pool, hidden.
    void Clear();
    /// Starts one flight of `steps` icons (when `useCurrency`) from `origin` to `destination`, and a
    /// "+ qty" text (when `useText`). `tickCallback` runs per arriving icon, `finalCallback` once at the
    /// end (at once, alone, when `qty` or `steps` is 0). Items fly under `parent`, or under the root
    /// canvas of `origin` when it is null. `size` is the icon size, `circleSize` the burst radius;
    /// `icon`, when given, replaces the icons' sprite.
    void AnimateCurrency(int qty, int steps, engine::RectTransform& origin, engine::RectTransform& destination,
                         glm::vec2 size, bool useText, bool useCurrency, std::function<void()> tickCallback,
                         std::function<void()> finalCallback, float delay, engine::Transform* parent, float circleSize,
                         engine::SpritePtr icon);
    /// Builds and starts the sequence of one flight of prepared items (see AnimateCurrency).
    void AnimateSingleCurrency(engine::ObjectRef<TextAnimatedItem> text,
                               std::vector<engine::ObjectRef<ImageAnimationItem>> currencyIcons,
                               engine::RectTransform& destination, std::function<void()> displayUpdateFunction,
                               std::function<void()> finalCallback, float delay);
    /// The transform of the root canvas above `t`, or `t` itself without one.
    static engine::Transform& FindRootCanvasTransform(engine::Transform& t);

    /// Idle icons and texts, flights running (for the screens' checks and tests).
    std::size_t ReadyItemCount() const { return _readyItems.size(); }
    std::size_t ReadyTextCount() const { return _readyTexts.size(); }
    std::size_t MovingItemCount() const { return _movingItems.size(); }
    std::size_t PlayingSequenceCount() const;

    /// Seconds after the flight's start at which icon `i` leaves for the destination, and its flight time.
    static float DepartureTime(int i, float delay);
    static float FlightTime(int i);

protected:
    void Awake() override;
    void OnDisable() override;

private:
    ImageAnimationItem* TakeIcon();
    TextAnimatedItem* TakeText();
    void EndFlight(std::size_t flightIndex);
    void Park(engine::Transform& item);
    void ReturnText(TextAnimatedItem& text);

    // Pools used as queues; plain vectors, so reuse never touches the heap.
    std::vector<engine::ObjectRef<ImageAnimationItem>> _readyItems;
    std::vector<engine::ObjectRef<ImageAnimationItem>> _movingItems;
    std::vector<engine::ObjectRef<TextAnimatedItem>> _readyTexts;
    std::vector<engine::ObjectRef<TextAnimatedItem>> _movingTexts;
    // Flights by slot; a finished slot is reused (its vectors keep their capacity).
    std::vector<Flight> _playingSequences;
    std::vector<bool> _flightInUse;
    inline static engine::ObjectRef<OldGenericRewardAnimator> _instance;
};
