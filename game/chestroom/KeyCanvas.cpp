/*
 * Shows the held keys for a moment whenever the manager reports a collected key. Awake subscribes
 * to that event, OnKeyCollected sets each slot from the current count, and DelayedHideRoot brings
 * the strip in, waits, shrinks it away and hides it. Waits and tweens both run on real time, so
 * they stay in step when game time is slowed or paused.
 */
#include "game/chestroom/KeyCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "game/chestroom/ChestRoomKeysManager.h"

namespace Pelkin::Meta::RVModules {

void KeyCanvas::Awake() {
    HideRoot();
    if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
        _subscription = keys->onKeyCollected.subscribe([this] { OnKeyCollected(); });
}

void KeyCanvas::OnDestroy() {
    // 0 means that Awake found no manager. The handler holds a plain this, so it must be removed
    // before the overlay is gone.
    if (_subscription != 0)
        if (ChestRoomKeysManager* keys = ChestRoomKeysManager::Instance())
            keys->onKeyCollected.unsubscribe(_subscription);
    if (_cancellationTokenSource) _cancellationTokenSource->cancel();
}

void KeyCanvas::OnKeyCollected() {
    const int n = ChestRoomKeysManager::KeysCount();
    for (std::size_t i = 0; i < disabledKeys.size(); ++i) {
        // With 2 keys held and 3 slots, slots 0 and 1 show a key and slot 2 shows the empty icon.
        const bool held = static_cast<int>(i) < n;
        if (engine::GameObject* slot = disabledKeys[i].get()) slot->setActive(!held);
        if (i < enableKeys.size())
            if (engine::GameObject* key = enableKeys[i].get()) key->setActive(held);
    }
    [[maybe_unused]] auto hiding = DelayedHideRoot(3.f);
}

engine::Task<> KeyCanvas::DelayedHideRoot(float delay) {
    if (engine::GameObject* shown = root.get()) {
        const bool wasHidden = !shown->activeSelf();
        shown->setActive(true);
        // Pops in rather than blinking into place, or back from where a leaving strip had shrunk to.
        if (wasHidden) shown->transform().setLocalScale(glm::vec3(0.8f));
        // A strip already at full size is left alone, so a further key doesn't make it pop again.
        if (wasHidden || shown->transform().localScale().x < 1.f) {
            _scaleTween.kill();
            _scaleTween =
                engine::tweenLocalScale(shown->transform(), 1.f, 0.3f).setEase(engine::Ease::OutBack).setUnscaledTime();
        }
    }
    // Replaced, not cancelled: each collection keeps its own timer.
    _cancellationTokenSource.emplace();
    // Kept as a local, because a later collection replaces the member while this call is still
    // waiting.
    const engine::CancellationToken token = _cancellationTokenSource->token();
    const engine::ObjectRef<KeyCanvas> self(this);
    co_await engine::delayRealtime(delay, token);
    if (!self.get() || token.isCancellationRequested()) co_return;
    // Leaves as it came: shrinks and fades from view, eased in, then goes.
    if (engine::GameObject* shown = root.get()) {
        _scaleTween.kill();
        _scaleTween = engine::tweenLocalScale(shown->transform(), 0.f, kLeaveSeconds)
                          .setEase(engine::Ease::InBack)
                          .setUnscaledTime();
    }
    // Waits as long as the shrink lasts; hiding the root sooner would cut it short.
    co_await engine::delayRealtime(kLeaveSeconds, token);
    if (!self.get() || token.isCancellationRequested()) co_return;
    HideRoot();
}

void KeyCanvas::HideRoot() {
    if (engine::GameObject* shown = root.get()) shown->setActive(false);
}

}  // namespace Pelkin::Meta::RVModules
