#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace Pelkin::Meta::RVModules {

/// Plays named triggers as tween clips. A trigger set while the object is inactive waits, as on an
/// animator, until the object is active again; ResetTrigger drops such a waiting trigger. A new clip kills
/// the one still running, so the last trigger fired decides the pose.
class TweenAnimator : public engine::Component {
public:
    /// Builds and starts the tweens of one clip; the handle lets a later trigger stop it.
    using Clip = std::function<engine::TweenHandle()>;

    /// The id of a trigger name (the same name always gives the same id).
    static int StringToHash(std::string_view name);

    /// Binds `trigger` to `clip`, replacing an earlier binding.
    void SetClip(std::string_view trigger, Clip clip);
    /// Plays the clip of `id` now, or when the object is next active.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    /// Forgets a trigger that is still waiting to play.
    void ResetTrigger(int id);
    /// The trigger played last (0 before any).
    int LastPlayed() const { return _lastPlayed; }

protected:
    void OnEnable() override;

private:
    void Play(int id);

    struct Binding {
        int id;
        Clip clip;
    };
    std::vector<Binding> _clips;
    std::vector<int> _pending;
    std::optional<engine::TweenHandle> _running;
    int _lastPlayed = 0;
};

}  // namespace Pelkin::Meta::RVModules
