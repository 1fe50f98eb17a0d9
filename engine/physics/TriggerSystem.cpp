/*
 * Sweeps each moving sphere along its path since the last step and reports the colliders it newly
 * meets. Enabled colliders sit in two lists, movers and resting ones, each storing its slot in
 * registryIndex. A step takes the resting volumes, gathers contacts mover by mover, compares them
 * with the pairs remembered from the step before, then sorts and delivers the new ones. Everything
 * lives in one function-local static, which the frame hooks reach too.
 */
#include "engine/physics/TriggerSystem.h"

#include "engine/core/Assert.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {
namespace {

struct Contact {
    ObjectId mover;
    ObjectId other;
    friend bool operator==(const Contact&, const Contact&) = default;
};

// Carries ids beside the pointers so that delivery can ask whether both colliders are alive before
// it dereferences either.
struct NewContact {
    float fraction;
    int order;
    SphereCollider* mover;
    Collider* other;
    ObjectId moverId;
    ObjectId otherId;
};

// World matrices of the last chain of transforms walked in a step. Colliders
// are registered in creation order, so siblings follow each other and share
// most of their chain: each one costs a level or two instead of the whole walk.
struct ChainCache {
    static constexpr int kDepth = 16;
    std::array<const Transform*, kDepth> chain{};
    std::array<glm::mat4, kDepth> world{};
    int depth = 0;

    // Walks from leaf to root, reverses the path to root first, and recomputes only below the part
    // shared with the previous call. After A-B-C, a call for A-B-D keeps two matrices and computes
    // just D's.
    glm::mat4 localToWorld(const Transform& leaf) {
        std::array<const Transform*, kDepth> path;
        int n = 0;
        for (const Transform* t = &leaf; t != nullptr; t = t->parent()) {
            // A chain of 16 still fits; a 17th transform lands here, before the cached chain has
            // been altered.
            if (n == kDepth) return leaf.localToWorldMatrix();  // unusually deep: no caching
            path[static_cast<std::size_t>(n++)] = t;
        }
        std::reverse(path.begin(), path.begin() + n);
        int shared = 0;
        while (shared < n && shared < depth &&
               chain[static_cast<std::size_t>(shared)] == path[static_cast<std::size_t>(shared)])
            ++shared;
        for (int i = shared; i < n; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const Transform& t = *path[at];
            glm::mat4 local = glm::mat4_cast(t.localRotation());
            const glm::vec3 scale = t.localScale();
            // Scaling the rotation's columns gives rotation times scale without a full matrix
            // product; the position then fills the fourth column.
            local[0] *= scale.x;
            local[1] *= scale.y;
            local[2] *= scale.z;
            local[3] = glm::vec4(t.localPosition(), 1.f);
            world[at] = i == 0 ? local : world[at - 1] * local;
            chain[at] = &t;
        }
        // Entries past this depth may belong to an earlier, longer chain, and the shared-prefix
        // loop must not read them.
        depth = n;
        return world[static_cast<std::size_t>(n - 1)];
    }
};

// Every list keeps its capacity between frames, so a steady frame allocates nothing.
struct State {
    std::vector<Collider*> resting;
    std::vector<SphereCollider*> movers;
    std::vector<TriggerVolume> volumes;  // of `resting`, computed once per step
    std::vector<Contact> touching;
    std::vector<Contact> touchingNext;
    std::vector<NewContact> fresh;
    // Stays set through clear(), so the hooks are installed once per process.
    bool hooked = false;
};

State& state() {
    static State s;
    return s;
}

bool isMover(const Collider& collider) {
    return collider.shape() == ColliderShape::Sphere && static_cast<const SphereCollider&>(collider).moving();
}

// An object counts as queued when it or any ancestor is.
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
    // Fills the gap with the last entry: removing A from [A, B, C] leaves [C, B] with C at index
    // 0. Removal therefore changes registry order, which decides ties.
    auto take = [&](auto& list) {
        ENGINE_ASSERT(index < list.size() && list[index] == &collider, "collider registry out of step");
        list[index] = list.back();
        list[index]->registryIndex = collider.registryIndex;
        list.pop_back();
    };
    // moving() must answer as it did in add(), since it picks the list that the index refers to.
    if (isMover(collider))
        take(s.movers);
    else
        take(s.resting);
    // Must follow take(): when the collider is the last entry, take() writes its old index back to
    // it.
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
    // Transforms do not change while volumes are taken, so the chain cache holds for this loop.
    ChainCache cache;
    s.volumes.resize(s.resting.size());
    for (std::size_t i = 0; i < s.resting.size(); ++i)
        s.volumes[i] = s.resting[i]->volumeFor(cache.localToWorld(s.resting[i]->transform()));

    int order = 0;
    for (SphereCollider* mover : s.movers) {
        const TriggerVolume body = mover->worldVolume();
        const glm::vec3 to = body.center;
        // Without a previous position the path shrinks to a point, so only overlap at the current
        // place counts.
        const glm::vec3 from = mover->hasSweepStart ? mover->sweepStart : to;
        const float radius = body.radius;
        mover->sweepStart = to;
        mover->hasSweepStart = true;
        for (std::size_t i = 0; i < s.resting.size(); ++i) {
            const TriggerVolume& volume = s.volumes[i];
            // Cheap rejection by bounding sphere: with radius 0.5 and bounding radius 1, a path
            // passing 3 away is skipped because 3 > 1.5.
            if (distanceToSegment(volume.center, from, to) > radius + volume.boundingRadius()) continue;
            const std::optional<float> fraction = firstContact(volume, from, to, radius);
            if (!fraction) continue;
            const Contact contact{mover->instanceId(), s.resting[i]->instanceId()};
            // Only overlap at the path's end is remembered; a sphere that passes right through
            // fires now and can fire again on its next pass.
            if (sphereTouches(volume, to, radius)) s.touchingNext.push_back(contact);
            if (std::find(s.touching.begin(), s.touching.end(), contact) != s.touching.end()) continue;
            s.fresh.push_back({*fraction, order++, mover, s.resting[i], contact.mover, contact.other});
        }
    }
    // Swapped before delivery, so touchingCount() called from a handler already gives this step's
    // result.
    s.touching.swap(s.touchingNext);

    // std::sort is not stable, hence the explicit order: fractions 0.25, 0.25, 0.1 with orders 0,
    // 1, 2 are delivered as 2, 0, 1.
    std::sort(s.fresh.begin(), s.fresh.end(), [](const NewContact& a, const NewContact& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.order < b.order;
    });
    // Handlers may disable, deactivate or destroy anything; memory stays until
    // the end of the frame, and each contact is checked again before it fires.
    for (std::size_t i = 0; i < s.fresh.size(); ++i) {
        const NewContact c = s.fresh[i];
        if (!Object::isAlive(c.moverId) || !Object::isAlive(c.otherId)) continue;
        if (!canTouch(*c.mover) || !canTouch(*c.other)) continue;
        // The checks cover the contact as a whole; nothing is tested again between these two
        // sends.
        detail::Lifecycle::sendTriggerEnter(c.other->gameObject(), *c.mover);
        detail::Lifecycle::sendTriggerEnter(c.mover->gameObject(), *c.other);
    }
    s.fresh.clear();
}

int TriggerSystem::touchingCount() { return static_cast<int>(state().touching.size()); }

// Empties the lists without resetting any collider's registryIndex, so it relies on remove()
// having run for each.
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
