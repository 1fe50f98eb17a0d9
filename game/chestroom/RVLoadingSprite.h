#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/sdkfacade/Gravlet.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <optional>

namespace Pelkin::Meta::RVModules {

/// Sits on a rewarded-video button: while no video is ready it shows a spinning loading picture (and
/// optionally blocks the button); once one is ready it puts the button's own look back.
class RVLoadingSprite : public engine::Component {
public:
    /// Picture shown while waiting.
    engine::SpritePtr loadingSprite;
    /// Picture swapped and spun; the object's own Image when not set.
    engine::ObjectRef<engine::Image> defaultImage;
    /// The rewarded-video button; the object's own Button when not set.
    engine::ObjectRef<engine::Button> buttonRV;
    /// Blocks the button while no video is ready.
    bool handleInteractivity = false;

    /// Starts the delayed check without waiting for it; also the button's click handler.
    void PrepareCheckRV();
    /// Resets the look, waits 0.1 s of real time, then checks.
    engine::Task<> PrepareCheckRVAsync();
    /// Shows the ready look at once when a video is ready; otherwise spins and waits for the notification.
    void DoCheckRV();
    /// Availability notification: true puts the ready look back and stops the spinner.
    void OnRVReady(bool success);
    /// Repeats Rotate until the source current at the start is cancelled.
    engine::Task<> RotateInfinite(glm::vec3 rotation, float duration);
    /// One frame-rate independent turn by `rotation` degrees over `duration` seconds.
    engine::Task<> Rotate(glm::vec3 rotation, float duration);

    /// Whether a handler is registered for the loaded notification.
    bool IsSubscribed() const { return _subscribed; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> Rotate(glm::vec3 rotation, float duration, engine::CancellationToken token);
    void CancelCurrent();

    engine::SpritePtr _defaultSprite;
    glm::vec4 _defaultColor{1.f};
    bool _subscribed = false;
    std::optional<engine::CancellationSource> _cancellationTokenSource;
    Gravlet::RewardedVideoLoadedHandler _onRVReady;
};

}  // namespace Pelkin::Meta::RVModules
