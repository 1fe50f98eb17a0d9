#pragma once

// Engine-internal: the registry of enabled colliders and the per-frame contact
// step. Colliders register themselves; game code never calls this.

namespace engine {

class Collider;

/// Finds new trigger contacts once per frame, after every Update. Each moving
/// sphere is swept from its previous position to its current one against every
/// resting collider; resting colliders are not tested against each other, nor
/// moving spheres against each other. New contacts of one step are delivered in
/// path order (ties go mover by mover, then collider by collider, in registry
/// order): first to the resting collider's object, then to the mover's. A contact touching at the end of a
/// step is remembered and does not fire again until it has ended; disabling
/// either collider ends it.
class TriggerSystem {
public:
    /// Registers an active and enabled collider; installs the frame hooks on first use.
    static void add(Collider& collider);
    /// Unregisters a collider (no-op when it is not registered).
    static void remove(Collider& collider);
    /// Runs one contact step now (the AfterUpdate hook calls this).
    static void step();
    /// Number of contacts remembered as touching after the last step.
    static int touchingCount();

private:
    static void clear();
};

}  // namespace engine
