/*
 * Connects a component to the engine's machinery: setEnabled records the switch and leaves waking
 * and disabling to Lifecycle, and routines are handed to RoutineScheduler with the component as
 * their owner.
 */
#include "engine/core/Component.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return owner->transform(); }

void Component::setEnabled(bool enabled) {
    if (isEnabled == enabled) return;
    isEnabled = enabled;
    detail::noteStructureChange();
    // The flag is already stored, so on an inactive object the call changes only the setting and
    // no wake or disable step runs here.
    if (!owner->activeInHierarchy() || destroyed) return;
    if (enabled) {
        if (detail::world().constructionDepth > 0 && !awoken) return;  // the scope wakes it
        detail::Lifecycle::wake(*this);
    } else {
        detail::Lifecycle::disable(*this, false);
    }
}

bool Component::isActiveAndEnabled() const { return isEnabled && owner->activeInHierarchy() && !destroyed; }

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner->activeInHierarchy() || destroyed) {
        Log::error("startRoutine: \"{}\" is inactive or destroyed, so the routine was not started",
                   owner->name());
        return {};
    }
    return RoutineScheduler::start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { RoutineScheduler::stop(handle); }

void Component::stopAllRoutines() {
    // The count spares components without routines a call into the scheduler.
    if (routineCount > 0) RoutineScheduler::stopAllOwnedBy(*this);
}

}  // namespace engine
