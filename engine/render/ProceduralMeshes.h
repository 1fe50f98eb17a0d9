#pragma once

#include "engine/render/Mesh.h"

namespace engine::meshes {

// Angles about the z axis are degrees measured from straight down (-y)
// towards +x, the way a rotation about z turns a point: angle a sits at
// (r·sin a, -r·cos a). Sizes are in world units.

/// A tube segment seen from inside: axis along +z from z = 0 to `length`,
/// normals and faces towards the axis. u runs once around (0 at the bottom,
/// increasing with the angle), v once along the length.
MeshPtr tubeSegment(float radius = 4.f, float length = 25.f, int sides = 48, int rings = 6);
/// A sphere centred on the origin, uv by longitude (u) and latitude (v).
MeshPtr sphere(float radius = 0.5f, int slices = 32, int stacks = 20);
/// A box of `size` centred on the origin, flat faces, uv 0..1 per face.
MeshPtr cube(glm::vec3 size = glm::vec3(1.f));
/// A flat wall across the tube between two radii, `thickness` along z
/// (centred on z = 0), covering the angles from `startDegrees` to `endDegrees`.
MeshPtr arcWall(float innerRadius, float outerRadius, float thickness, float startDegrees, float endDegrees,
                int segments = 48);
/// A ring wall with an opening of `openingDegrees` centred on angle 0.
MeshPtr ringWall(float innerRadius, float outerRadius, float thickness, float openingDegrees, int segments = 48);
/// A disc with a raised rim, faces along ±z.
MeshPtr coin(float radius = 0.5f, float thickness = 0.12f, int sides = 32);
/// A thin upright panel with a frame, centred on the origin, facing ±z.
MeshPtr gatePanel(float width = 2.4f, float height = 1.6f, float thickness = 0.08f);
/// A key standing up along +y: ring bow on top, shaft, two teeth.
MeshPtr key();

/// A chest: the body standing on y = 0 and a rounded lid whose origin is its
/// hinge, so turning the lid about x opens it.
struct ChestMeshes {
    MeshPtr body;
    MeshPtr lid;
    /// Where the lid's origin sits in the body's frame.
    glm::vec3 lidHinge{0.f};
};
/// Builds a chest `width` wide (x), `depth` deep (z), body `height` tall.
ChestMeshes chest(float width = 1.f, float depth = 0.7f, float height = 0.55f);

}  // namespace engine::meshes
