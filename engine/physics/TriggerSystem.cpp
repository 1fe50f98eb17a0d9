#include "engine/physics/TriggerSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Contact {
    ObjectId mover;
    ObjectId other;
    friend bool operator==(const Contact&, const Contact&) = default;
};

struct NewContact {
    float fraction;
    int order;
    SphereCollider* mover;
    Collider* other;
    ObjectId moverId;
    ObjectId otherId;
};

// Every list keeps its capacity between frames, so a steady frame allocates nothing.
struct State {
    std::vector<Collider*> resting;
    std::vector<SphereCollider*> movers;
    std::vector<TriggerVolume> volumes;  // of `resting`, computed once per step
    std::vector<Contact> touching;
    std::vector<Contact> touchingNext;
    std::vector<NewContact> fresh;
    bool hooked = false;
};

State& state() {
    static State s;
    return s;
}

bool isMover(const Collider& collider) {
    return collider.shape() == ColliderShape::Sphere && static_cast<const SphereCollider&>(collider).moving();
}

bool queuedForDestruction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (t->gameObject().isDestroyQueued()) return true;
    return false;
}

bool canTouch(const Collider& collider) {
    return collider.isActiveAndEnabled() && !queuedForDestruction(collider.gameObject());
}

}  // namespace

void TriggerSystem::add(Collider& collider) {
    State& s = state();
    if (!s.hooked) {
        s.hooked = true;
        FrameLoop::addHook(FramePhase::AfterUpdate, [] { TriggerSystem::step(); });
        FrameLoop::addHook(FramePhase::Shutdown, [] { TriggerSystem::clear(); });
    }
    if (collider.registryIndex >= 0) return;
    if (isMover(collider)) {
        auto& mover = static_cast<SphereCollider&>(collider);
        mover.hasSweepStart = false;  // a stale position from before it was disabled is no path
        collider.registryIndex = static_cast<int>(s.movers.size());
        s.movers.push_back(&mover);
    } else {
        collider.registryIndex = static_cast<int>(s.resting.size());
        s.resting.push_back(&collider);
    }
}

void TriggerSystem::remove(Collider& collider) {
    if (collider.registryIndex < 0) return;
    State& s = state();
    const auto index = static_cast<std::size_t>(collider.registryIndex);
    auto take = [&](auto& list) {
        ENGINE_ASSERT(index < list.size() && list[index] == &collider, "collider registry out of step");
        list[index] = list.back();
        list[index]->registryIndex = collider.registryIndex;
        list.pop_back();
    };
    if (isMover(collider)) take(s.movers);
    else take(s.resting);
    collider.registryIndex = -1;
}

void TriggerSystem::step() {
    State& s = state();
    s.touchingNext.clear();
    s.fresh.clear();
    if (s.movers.empty()) {
        s.touching.clear();
        return;
    }
    s.volumes.resize(s.resting.size());
    for (std::size_t i = 0; i < s.resting.size(); ++i) s.volumes[i] = s.resting[i]->worldVolume();

    int order = 0;
    for (SphereCollider* mover : s.movers) {
        const TriggerVolume body = mover->worldVolume();
        const glm::vec3 to = body.center;
        const glm::vec3 from = mover->hasSweepStart ? mover->sweepStart : to;
        const float radius = body.radius;
        mover->sweepStart = to;
        mover->hasSweepStart = true;
        for (std::size_t i = 0; i < s.resting.size(); ++i) {
            const TriggerVolume& volume = s.volumes[i];
            if (distanceToSegment(volume.center, from, to) > radius + volume.boundingRadius()) continue;
            const std::optional<float> fraction = firstContact(volume, from, to, radius);
            if (!fraction) continue;
            const Contact contact{mover->instanceId(), s.resting[i]->instanceId()};
            if (sphereTouches(volume, to, radius)) s.touchingNext.push_back(contact);
            if (std::find(s.touching.begin(), s.touching.end(), contact) != s.touching.end()) continue;
            s.fresh.push_back({*fraction, order++, mover, s.resting[i], contact.mover, contact.other});
        }
    }
    s.touching.swap(s.touchingNext);

    std::sort(s.fresh.begin(), s.fresh.end(), [](const NewContact& a, const NewContact& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.order < b.order;
    });
    // Handlers may disable, deactivate or destroy anything; memory stays until
    // the end of the frame, and each contact is checked again before it fires.
    for (std::size_t i = 0; i < s.fresh.size(); ++i) {
        const NewContact c = s.fresh[i];
        if (!Object::isAlive(c.moverId) || !Object::isAlive(c.otherId)) continue;
        if (!canTouch(*c.mover) || !canTouch(*c.other)) continue;
        detail::Lifecycle::sendTriggerEnter(c.other->gameObject(), *c.mover);
        detail::Lifecycle::sendTriggerEnter(c.mover->gameObject(), *c.other);
    }
    s.fresh.clear();
}

int TriggerSystem::touchingCount() { return static_cast<int>(state().touching.size()); }

void TriggerSystem::clear() {
    // Every collider was disabled (and so unregistered) before shutdown hooks run.
    State& s = state();
    s.resting.clear();
    s.movers.clear();
    s.touching.clear();
    s.touchingNext.clear();
    s.fresh.clear();
}

}  // namespace engine
