/*
 * Plays a burst from stored end points: Awake records where the sparkles stand, and OnEnable sends
 * them there from the centre. Awake must come first, since OnEnable overwrites those positions.
 * The running tweens share one list, which OnDisable empties.
 */
#include "game/screens/SparkleBurst.h"

#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"

void SparkleBurst::Awake() {
    // Where the builder placed each sparkle is where its flight ends.
    _ends.clear();
    // An empty reference still adds an entry, keeping both lists aligned by index.
    for (const auto& sparkle : sparkles) _ends.push_back(sparkle ? sparkle->anchoredPosition() : glm::vec2(0.f));
    _tweens.reserve(2 + sparkles.size() * 3);
}

void SparkleBurst::OnEnable() {
    // Endless loops left from an earlier showing would otherwise compete with the new ones.
    OnDisable();
    if (engine::Transform* light = glow.get()) {
        engine::Transform& t = *light;
        t.setLocalScale(glm::vec3(0.5f));
        _tweens.push_back(engine::tweenLocalScale(t, 1.f, 0.4f).setEase(engine::Ease::OutBack));
        // The delay equals the swell's 0.4 seconds, so breathing starts as the swell ends.
        _tweens.push_back(engine::tweenLocalScale(t, 1.08f, 1.1f)
                              .setDelay(0.4f)
                              .setEase(engine::Ease::InOutSine)
                              .setLoops(-1, engine::LoopType::Yoyo));
    }
    for (std::size_t i = 0; i < sparkles.size() && i < _ends.size(); ++i) {
        engine::RectTransform* sparkle = sparkles[i].get();
        if (!sparkle) continue;
        // A slight stagger, so the sparkles read as a burst rather than one ring growing.
        const float delay = 0.04f * static_cast<float>(i % 4);
        sparkle->setAnchoredPosition(glm::vec2(0.f));
        sparkle->setLocalScale(glm::vec3(0.2f));
        _tweens.push_back(engine::tweenAnchoredPosition(*sparkle, _ends[i], flightDuration).setDelay(delay));
        _tweens.push_back(engine::tweenLocalScale(*sparkle, 1.f, flightDuration).setDelay(delay));
        // With the default flight, sparkle 5 leaves at 0.04 and starts twinkling at 0.74 seconds.
        _tweens.push_back(engine::tweenLocalScale(*sparkle, 0.55f, 0.6f)
                              .setDelay(delay + flightDuration + 0.1f * static_cast<float>(i % 3))
                              .setEase(engine::Ease::InOutSine)
                              .setLoops(-1, engine::LoopType::Yoyo));
    }
}

void SparkleBurst::OnDisable() {
    for (engine::Tween& tween : _tweens) tween.kill();
    _tweens.clear();
}
