#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"

#include <optional>
#include <vector>

namespace Pelkin::Meta::RVModules {

/// An overlay that shows the keys held for a few seconds after each collected key.
class KeyCanvas : public engine::Component {
public:
    /// Empty-slot icons, one per key slot.
    std::vector<engine::ObjectRef<engine::GameObject>> disabledKeys;
    /// Key-held icons, same length and order as disabledKeys.
    std::vector<engine::ObjectRef<engine::GameObject>> enableKeys;
    /// The part that is shown and hidden.
    engine::ObjectRef<engine::GameObject> root;

    /// Shows the keys held now, then hides itself 3 s later.
    void OnKeyCollected();
    /// Shows the overlay and hides it after `delay` seconds of real time.
    engine::Task<> DelayedHideRoot(float delay);
    /// Hides the overlay.
    void HideRoot();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static constexpr float kLeaveSeconds = 0.25f;
    std::optional<engine::CancellationSource> _cancellationTokenSource;
    engine::Tween _scaleTween;
    engine::SubscriptionId _subscription = 0;
};

}  // namespace Pelkin::Meta::RVModules
