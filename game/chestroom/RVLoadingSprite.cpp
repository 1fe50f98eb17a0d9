#include "game/chestroom/RVLoadingSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Pelkin::Meta::RVModules {

void RVLoadingSprite::Awake() {
    // One delegate for the component's life, so the very handler subscribed can be unsubscribed.
    _onRVReady = Gravlet::RewardedVideoLoadedHandler([this](bool success) { OnRVReady(success); });
}

void RVLoadingSprite::Start() {
    if (!buttonRV.get()) buttonRV = getComponent<engine::Button>();
    if (!defaultImage.get()) defaultImage = getComponent<engine::Image>();
    if (engine::Button* button = buttonRV.get()) button->onClick.add([this] { PrepareCheckRV(); });
}

void RVLoadingSprite::OnEnable() { PrepareCheckRV(); }

void RVLoadingSprite::OnDisable() {
    CancelCurrent();
    if (_subscribed) {
        Gravlet::UnSubscribeOnRewardedVideoLoaded(_onRVReady);
        _subscribed = false;
    }
}

void RVLoadingSprite::CancelCurrent() {
    if (_cancellationTokenSource) _cancellationTokenSource->cancel();
}

void RVLoadingSprite::PrepareCheckRV() { [[maybe_unused]] auto running = PrepareCheckRVAsync(); }

engine::Task<> RVLoadingSprite::PrepareCheckRVAsync() {
    // OnEnable comes before Start, so the siblings are looked up here too.
    if (!defaultImage.get()) defaultImage = getComponent<engine::Image>();
    if (!buttonRV.get()) buttonRV = getComponent<engine::Button>();
    CancelCurrent();
    if (engine::Image* image = defaultImage.get()) {
        // Taken once: a later check may find the loading picture in place.
        if (!_defaultSprite) {
            _defaultSprite = image->sprite;
            _defaultColor = image->color;
        }
        image->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    if (handleInteractivity)
        if (engine::Button* button = buttonRV.get()) button->setInteractable(false);
    _cancellationTokenSource.emplace();
    co_await engine::delayRealtime(0.1f, _cancellationTokenSource->token());
    DoCheckRV();
}

void RVLoadingSprite::DoCheckRV() {
    if (Gravlet::IsRewardedVideoAvailable(false)) {
        OnRVReady(true);
        return;
    }
    if (engine::Image* image = defaultImage.get()) {
        image->sprite = loadingSprite;
        image->color = glm::vec4(1.f);
        [[maybe_unused]] auto spinning = RotateInfinite({0.f, 0.f, 360.f}, 0.5f);
    }
    _subscribed = true;
    // The facade answers at once with the current availability (false here) and then on every change, so
    // a false answer keeps the subscription; the true one ends it.
    Gravlet::SubscribeOnRewardedVideoLoaded(_onRVReady, false);
}

void RVLoadingSprite::OnRVReady(bool success) {
    if (!success) return;
    if (_subscribed) {
        _subscribed = false;
        Gravlet::UnSubscribeOnRewardedVideoLoaded(_onRVReady);
    }
    if (handleInteractivity)
        if (engine::Button* button = buttonRV.get()) button->setInteractable(true);
    if (engine::Image* image = defaultImage.get()) {
        image->sprite = _defaultSprite;
        image->color = _defaultColor;
        image->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
    CancelCurrent();
}

engine::Task<> RVLoadingSprite::RotateInfinite(glm::vec3 rotation, float duration) {
    // The spinner follows the source current when it starts: a later check replaces that source, and a
    // spinner that looked at the newest one would keep turning next to the new check's own spinner.
    if (!_cancellationTokenSource) _cancellationTokenSource.emplace();
    const engine::CancellationToken token = _cancellationTokenSource->token();
    const engine::ObjectRef<RVLoadingSprite> self(this);
    while (!token.isCancellationRequested()) {
        co_await Rotate(rotation, duration, token);
        if (!self.get()) co_return;
    }
}

engine::Task<> RVLoadingSprite::Rotate(glm::vec3 rotation, float duration) {
    if (!_cancellationTokenSource) _cancellationTokenSource.emplace();
    co_await Rotate(rotation, duration, _cancellationTokenSource->token());
}

engine::Task<> RVLoadingSprite::Rotate(glm::vec3 rotation, float duration, engine::CancellationToken token) {
    const engine::ObjectRef<RVLoadingSprite> self(this);
    float t = 0.f;
    while (t < duration && !token.isCancellationRequested()) {
        const glm::vec3 a = rotation * glm::clamp(t / duration, 0.f, 1.f);
        co_await engine::delayFrames(1);
        if (!self.get()) co_return;
        t += engine::Time::deltaTime();
        engine::Image* image = defaultImage.get();
        if (!image) co_return;
        image->transform().rotate(rotation * glm::clamp(t / duration, 0.f, 1.f) - a);
    }
    if (!self.get()) co_return;
    if (engine::Image* image = defaultImage.get()) image->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace Pelkin::Meta::RVModules
