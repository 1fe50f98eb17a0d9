#pragma once

#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "game/flow/SingletonMB.h"
#include "game/world/Tube.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <limits>
#include <vector>

/// The endless tube: keeps segments from a little behind the reference point (the ball) to far in front,
/// moving the same segment objects forward as it advances, and owns the skin they all share.
class TubeController : public Pelkin::Pattern::SingletonMB<TubeController> {
public:
    /// The point the track follows; the ball's root when empty at start.
    engine::ObjectRef<engine::Transform> ReferencePoint;
    /// x and y of every segment (the tube axis).
    glm::vec2 TubesPosition{0.f};
    /// Length of one segment along z; must match the segment template.
    float TubeLength = 25.f;
    /// How far in front of and behind the reference point segments reach.
    float ForwardDistance = 250.f;
    float BackwardDistance = 20.f;
    /// Skins of ordinary levels, of the first level (and before any choice) and of bonus levels.
    std::vector<engine::MaterialPtr> RandomTubeSkins;
    engine::MaterialPtr FirstLevelSkin;
    engine::MaterialPtr BonusLevelTubeSkin;
    /// The segment object.
    engine::Template<Tube> TubeTemplate;

    /// Makes `material` the skin of every segment made so far and of those made later, and tints the fog and
    /// the main camera's clear colour from it (FogColorFor).
    void ApplySkin(const engine::MaterialPtr& material);
    /// A random skin of RandomTubeSkins; nothing changes when the list is empty.
    void ApplyRandomSkin();
    /// Places the segments around the reference point; work happens only when it crossed a segment boundary.
    void PositionTubes();

    /// The colour distant segments fade into with `skin`: the mean colour of its picture (times its colour),
    /// lifted a little towards white, so the far end reads as the same tube in a light haze.
    static glm::vec3 FogColorFor(const engine::Material& skin);

    /// The skin in force.
    const engine::MaterialPtr& CurrentSkin() const { return _currentSkin; }
    /// Every segment made so far, in creation order.
    const std::vector<engine::ObjectRef<Tube>>& PlacedTubes() const { return _placedTubeList; }

protected:
    // Set-up happens in Awake so that it precedes the game flow's start step, which chooses the skin.
    void Awake() override;
    void Update() override;

private:
    std::vector<engine::ObjectRef<Tube>> _placedTubeList;
    float _alignedReferencePosition = std::numeric_limits<float>::lowest();
    engine::MaterialPtr _currentSkin;
};
