/*
 * Flies pooled icons, and a "+ quantity" text if wanted, from one rectangle to another.
 * AnimateCurrency takes items from the ready queues, lists them as moving and places them at the
 * origin; AnimateSingleCurrency then claims a flight slot and builds one sequence that scatters
 * the icons, sends them off one by one and ends in EndFlight. EndFlight returns the items to the
 * queues, frees the slot and runs the final callback. Clear ends all flights at once without their
 * callbacks. _playingSequences and _flightInUse share their indices and must grow together.
 */
#include "game/screens/OldGenericRewardAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace engine;

namespace {

// Removes the first entry that points to the item and keeps the order of the rest; an item not in
// the list changes nothing.
template <typename T>
void eraseRef(std::vector<ObjectRef<T>>& list, const T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const ObjectRef<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

// Takes the oldest live entry of a pool used as a queue; null when it is empty.
template <typename T>
T* popFront(std::vector<ObjectRef<T>>& queue) {
    while (!queue.empty()) {
        T* item = queue.front().get();
        // Erased before the null test, so entries whose object has been destroyed leave the queue
        // for good.
        queue.erase(queue.begin());
        if (item) return item;
    }
    return nullptr;
}

}  // namespace

// The search runs only while no live instance is registered; what it finds is kept for later
// calls.
OldGenericRewardAnimator* OldGenericRewardAnimator::Instance() {
    if (OldGenericRewardAnimator* live = _instance.get()) return live;
    _instance = findFirstActive<OldGenericRewardAnimator>();
    return _instance.get();
}

void OldGenericRewardAnimator::Awake() {
    // A second animator destroys its own object and the first stays. Instance() may have
    // registered this very object before its Awake, which is why being registered already is not
    // enough to reject it.
    if (OldGenericRewardAnimator* registered = _instance.get(); registered && registered != this) {
        Destroy(gameObject());
        return;
    }
    _instance = this;
    DontDestroyOnLoad(gameObject());
}

void OldGenericRewardAnimator::OnDisable() { Clear(); }

Transform& OldGenericRewardAnimator::FindRootCanvasTransform(Transform& t) { return Canvas::rootCanvasTransform(t); }

// Icons leave after the 0.3 s scatter, with gaps that shrink by 0.005 s each. With no delay, icons
// 0, 1 and 2 leave at 0.3, 0.4 and 0.495 s; from k = 20 the gap is zero and the remaining icons
// leave together.
float OldGenericRewardAnimator::DepartureTime(int i, float delay) {
    double gaps = 0.0;
    for (int k = 0; k < i; ++k) gaps += std::max(0.0, 0.1 - 0.005 * k);
    return static_cast<float>(delay + 0.3 + gaps);
}

// Later icons fly faster: 0.7 s for icon 0, 0.5 s for icon 10, and the 0.1 s floor from icon 30
// on.
float OldGenericRewardAnimator::FlightTime(int i) { return std::max(0.1f, 0.7f - 0.02f * static_cast<float>(i)); }

std::size_t OldGenericRewardAnimator::PlayingSequenceCount() const {
    return static_cast<std::size_t>(std::count(_flightInUse.begin(), _flightInUse.end(), true));
}

// Handles the flights first and the items after, so no sequence is left to move an item that is
// back in its queue. Items keep their current parent here; AnimateCurrency gives them a new one
// when they are next taken.
void OldGenericRewardAnimator::Clear() {
    for (std::size_t i = 0; i < _playingSequences.size(); ++i) {
        if (!_flightInUse[i]) continue;
        Flight& flight = _playingSequences[i];
        // Completing without the callbacks inside skips the arrival calls and the end step, which
        // holds the final callback.
        if (flight.sequence.isPlaying()) flight.sequence.complete(false);
        flight.sequence.kill();
        flight.icons.clear();
        flight.text.reset();
        flight.finalCallback = nullptr;
        // With the slot marked free, an end step that still arrived would be turned away by
        // EndFlight.
        _flightInUse[i] = false;
    }
    for (const ObjectRef<ImageAnimationItem>& ref : _movingItems) {
        ImageAnimationItem* item = ref.get();
        if (!item) continue;
        item->transform().setLocalScale(glm::vec3(1.f));
        if (item->Img) item->Img->sprite = nullptr;
        item->gameObject().setActive(false);
        _readyItems.push_back(ref);
    }
    _movingItems.clear();
    for (const ObjectRef<TextAnimatedItem>& ref : _movingTexts) {
        TextAnimatedItem* text = ref.get();
        if (!text) continue;
        // The text's two tweens run outside the flight's sequence, so killing that sequence does
        // not stop them.
        text->Rise.kill();
        text->Fade.kill();
        text->transform().setLocalScale(glm::vec3(1.f));
        text->gameObject().setActive(false);
        _readyTexts.push_back(ref);
    }
    _movingTexts.clear();
}

ImageAnimationItem* OldGenericRewardAnimator::TakeIcon() {
    if (ImageAnimationItem* pooled = popFront(_readyItems)) return pooled;
    ImageAnimationItem* made = Instantiate(references.BaseItem, references.DefaultLayer.get());
    if (made) made->transform().setLocalScale(glm::vec3(1.f));
    return made;
}

TextAnimatedItem* OldGenericRewardAnimator::TakeText() {
    if (TextAnimatedItem* pooled = popFront(_readyTexts)) return pooled;
    return Instantiate(references.BaseText, references.DefaultLayer.get());
}

void OldGenericRewardAnimator::AnimateCurrency(int qty, int steps, RectTransform& origin, RectTransform& destination,
                                               glm::vec2 size, bool useText, bool useCurrency,
                                               std::function<void()> tickCallback, std::function<void()> finalCallback,
                                               float delay, Transform* parent, float circleSize, SpritePtr icon) {
    // With nothing to show, the final callback runs at once, inside this call, and the tick
    // callback does not run.
    if (steps == 0 || qty == 0) {
        if (finalCallback) finalCallback();
        return;
    }
    // Stored in the shared references, but read again within this same call when the scatter is
    // built, so flights with different circles do not mix.
    references.CircleSize = circleSize;
    Transform& flightParent = parent ? *parent : FindRootCanvasTransform(origin);
    std::vector<ObjectRef<ImageAnimationItem>> icons;
    if (useCurrency && steps > 0) {
        icons.reserve(static_cast<std::size_t>(steps));
        for (int i = 0; i < steps; ++i) {
            ImageAnimationItem* item = TakeIcon();
            if (!item || !item->Tr) {
                Log::error("OldGenericRewardAnimator: BaseItem makes no icon with a rectangle");
                // The flight goes on with the icons made so far; with none, it still reaches its
                // end step and the final callback.
                break;
            }
            icons.emplace_back(item);
            _movingItems.emplace_back(item);
            RectTransform& r = *item->Tr;
            r.setAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
            r.setSizeDelta(size);
            // Placed under the origin first, so that local zero means the origin's own spot; the
            // move to the flight parent below then keeps that world position.
            r.setParent(&origin, false);
            r.setLocalPosition(glm::vec3(0.f));
            r.setLocalScale(glm::vec3(1.f));
            r.setParent(&flightParent, true);
            r.setAsLastSibling();
            // Without an icon argument the item keeps the sprite it already has.
            if (icon && item->Img) item->Img->sprite = icon;
        }
    }
    ObjectRef<TextAnimatedItem> text;
    if (useText) {
        TextAnimatedItem* item = TakeText();
        if (item && item->Tr) {
            RectTransform& r = *item->Tr;
            r.setParent(&origin, false);
            r.setLocalScale(glm::vec3(1.f));
            r.setLocalPosition({0.f, 100.f, 0.f});
            if (item->Text) item->Text->setText(fmt::format("+ {}", qty));
            // Hidden until the sequence shows it, half a second after the delay.
            item->gameObject().setActive(false);
            _movingTexts.emplace_back(item);
            r.setParent(&flightParent, true);
            r.setAsLastSibling();
            text = item;
        } else {
            Log::error("OldGenericRewardAnimator: BaseText makes no text with a rectangle");
        }
    }
    AnimateSingleCurrency(text, std::move(icons), destination, std::move(tickCallback), std::move(finalCallback),
                          delay);
}

void OldGenericRewardAnimator::AnimateSingleCurrency(ObjectRef<TextAnimatedItem> text,
                                                     std::vector<ObjectRef<ImageAnimationItem>> currencyIcons,
                                                     RectTransform& destination,
                                                     std::function<void()> displayUpdateFunction,
                                                     std::function<void()> finalCallback, float delay) {
    // Takes the lowest free slot and adds one only when all are busy, so the lists grow no larger
    // than the most flights that ran at once.
    std::size_t slot = 0;
    while (slot < _flightInUse.size() && _flightInUse[slot]) ++slot;
    if (slot == _flightInUse.size()) {
        _playingSequences.emplace_back();
        _flightInUse.push_back(false);
    }
    _flightInUse[slot] = true;
    Flight& flight = _playingSequences[slot];
    flight.icons = std::move(currencyIcons);
    flight.text = text;
    flight.finalCallback = std::move(finalCallback);

    Sequence sequence = Sequence::create(this);
    if (TextAnimatedItem* t = text.get()) {
        sequence.insertCallback(delay + 0.5f, [text] {
            TextAnimatedItem* item = text.get();
            if (!item || !item->Text || !item->Tr) return;
            Label* label = item->Text.get();
            // The last fade may have left the label transparent, so its alpha is restored before
            // it is shown.
            label->color.a = 1.f;
            item->gameObject().setActive(true);
            // Kept on the item so that ReturnText and Clear can stop them. The text rises 200
            // units in 1 s while it fades over 2 s; a flight that ends sooner cuts this short.
            item->Rise = tweenLocalPositionY(*item->Tr, 200.f, 1.f).setRelative();
            item->Fade = Tween::to(
                label, [label] { return label->color.a; }, [label](float a) { label->color.a = a; }, 0.f, 2.f);
        });
        (void)t;
    }
    // Without icons there are no flights to wait for, so this second gives the text time to be
    // seen before the end step.
    if (flight.icons.empty()) sequence.appendInterval(1.f);
    // Read once for all icons: a destination that moves later is not followed.
    const glm::vec3 target = destination.position();
    for (std::size_t n = 0; n < flight.icons.size(); ++n) {
        ImageAnimationItem* item = flight.icons[n].get();
        if (!item || !item->Tr) continue;
        const int i = static_cast<int>(n);
        item->gameObject().setActive(true);
        const float angle = Random::range(0.f, 2.f * std::numbers::pi_v<float>);
        // The square root spreads the icons evenly over the disc instead of crowding the centre.
        // With a circle of 100, a random 0.25 gives radius 50, and that inner half holds a quarter
        // of the area.
        const float radius = references.CircleSize * std::sqrt(Random::value());
        sequence.insert(delay,
                        tweenAnchoredPosition(*item->Tr, radius * glm::vec2(std::cos(angle), std::sin(angle)), 0.3f)
                            .setRelative()
                            .setEase(Ease::OutQuad));
        GameObject* object = &item->gameObject();
        const float leave = DepartureTime(i, delay);
        const float flightTime = FlightTime(i);
        // On arrival the icon is only hidden; it goes back to the queue when the whole flight
        // ends.
        sequence.insert(
            leave, tweenPosition(item->transform(), target, flightTime).setEase(Ease::OutQuad).OnComplete([object] {
                object->setActive(false);
            }));
        // One tick per icon, as it lands: with no delay, icon 0 at 0.3 + 0.7 = 1.0 s and icon 1 at
        // 0.4 + 0.68 = 1.08 s.
        if (displayUpdateFunction) sequence.insertCallback(leave + flightTime, displayUpdateFunction);
    }
    ObjectRef<OldGenericRewardAnimator> self(this);
    // Captures the slot's index, not the Flight itself, because the list can grow while this
    // flight is under way.
    sequence.appendCallback([self, slot] {
        if (OldGenericRewardAnimator* animator = self.get()) animator->EndFlight(slot);
    });
    flight.sequence = sequence;
}

// Moves the item off the flight's parent, so that a pooled item does not hang under a screen that
// may go away.
void OldGenericRewardAnimator::Park(Transform& item) {
    if (references.DefaultLayer) item.setParent(references.DefaultLayer.get(), false);
    item.gameObject().setActive(false);
}

// The tweens are stopped before the text is queued, or they would go on moving and fading it
// during its next use.
void OldGenericRewardAnimator::ReturnText(TextAnimatedItem& text) {
    text.Rise.kill();
    text.Fade.kill();
    eraseRef(_movingTexts, &text);
    _readyTexts.emplace_back(&text);
    Park(text.transform());
}

void OldGenericRewardAnimator::EndFlight(std::size_t flightIndex) {
    if (flightIndex >= _playingSequences.size() || !_flightInUse[flightIndex]) return;
    Flight& flight = _playingSequences[flightIndex];
    for (const ObjectRef<ImageAnimationItem>& ref : flight.icons) {
        ImageAnimationItem* item = ref.get();
        if (!item) continue;
        // Queued at the back while popFront takes from the front, so the icons are reused in turn.
        _readyItems.push_back(ref);
        eraseRef(_movingItems, item);
        Park(item->transform());
    }
    flight.icons.clear();
    _flightInUse[flightIndex] = false;
    if (TextAnimatedItem* text = flight.text.get()) ReturnText(*text);
    flight.text.reset();
    // Moved out first: the callback may start the next flight, which can reuse this slot.
    std::function<void()> done = std::move(flight.finalCallback);
    flight.finalCallback = nullptr;
    // Comes last, when the items are queued and the slot is free, so a flight started from the
    // callback can use both. Nothing reads the flight after this.
    if (done) done();
}
