/*
 * Checks the generated meshes by geometry instead of by stored vertex lists. faceNormal takes a
 * direction from the order of a triangle's corners, and the tests compare it with the viewing side
 * or the stored vertex normals; signedVolume does the same for a whole surface at once. Shape,
 * opening and fallback checks read positions, bounds and triangle counts. Each test builds its own
 * meshes, so the tests share no state and can run in any order.
 */
#include "engine/render/MeshBuilder.h"
#include "engine/render/ProceduralMeshes.h"

#include <gtest/gtest.h>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <string>

using namespace engine;

namespace {

// t is the position of the triangle's first index, so triangle 5 is t = 15. The result is not
// normalised: callers use its sign against another vector, and a triangle without area gives zero,
// which fails their strict comparisons.
glm::vec3 faceNormal(const Mesh& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    const glm::vec3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
    return glm::cross(b - a, c - a);
}

// Signed volume by the divergence theorem: positive when every triangle faces outwards.
float signedVolume(const Mesh& m) {
    const auto& v = m.vertices();
    const auto& i = m.indices();
    float sum = 0.f;
    for (std::size_t t = 0; t + 2 < i.size(); t += 3)
        sum += glm::dot(v[i[t]].position, glm::cross(v[i[t + 1]].position, v[i[t + 2]].position));
    // Each term is six times the signed volume of the tetrahedron between the origin and one
    // triangle. Only on a closed surface do the parts outside the shape cancel.
    return sum / 6.f;
}

// Degrees about z from straight down towards +x, in (-180, 180].
float angleOf(glm::vec3 p) { return glm::degrees(std::atan2(p.x, -p.y)); }

}  // namespace

TEST(ProceduralMeshes, TubeIsSeenFromInsideWithUnitUvs) {
    const MeshPtr tube = meshes::tubeSegment(4.f, 25.f, 12, 3);
    // Twelve sides take thirteen columns, as the seam has a vertex for both ends of u; three rings
    // of quads take four rows. That is 52 vertices and 72 triangles.
    EXPECT_EQ(tube->vertices().size(), 13u * 4u);
    EXPECT_EQ(tube->triangleCount(), 12 * 3 * 2);
    EXPECT_FLOAT_EQ(tube->bounds().min.z, 0.f);
    EXPECT_FLOAT_EQ(tube->bounds().max.z, 25.f);
    for (const Vertex& v : tube->vertices()) {
        EXPECT_NEAR(glm::length(glm::vec2(v.position)), 4.f, 1e-4f);
        // The normal points at the axis, where the camera is.
        EXPECT_GT(glm::dot(v.normal, -glm::vec3(v.position.x, v.position.y, 0.f)), 0.f);
        EXPECT_GE(v.uv.x, 0.f);
        EXPECT_LE(v.uv.x, 1.f);
        // v follows the length of the tube: z = 12.5 must have v = 0.5.
        EXPECT_NEAR(v.uv.y, v.position.z / 25.f, 1e-5f);
    }
    // A viewer on the axis sees the front of every triangle.
    const auto& v = tube->vertices();
    const auto& idx = tube->indices();
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const glm::vec3 centroid = (v[idx[t]].position + v[idx[t + 1]].position + v[idx[t + 2]].position) / 3.f;
        // The eye is level with the centroid, so the comparison is purely radial.
        const glm::vec3 eye(0.f, 0.f, centroid.z);
        EXPECT_GT(glm::dot(faceNormal(*tube, t), eye - centroid), 0.f) << "triangle " << t / 3;
    }
}

TEST(ProceduralMeshes, ClosedShapesFaceOutAndAgreeWithTheirNormals) {
    const auto chest = meshes::chest();
    const struct {
        std::string name;
        MeshPtr mesh;
        // Selects the volume check, which has no clear meaning for a surface with gaps or
        // overlapping parts.
        bool closed;
    } cases[] = {
        {"sphere", meshes::sphere(0.5f, 16, 8), true},
        {"cube", meshes::cube({1.f, 2.f, 3.f}), true},
        {"coin", meshes::coin(), true},
        {"ring wall", meshes::ringWall(1.5f, 4.f, 0.5f, 60.f), true},
        {"full ring", meshes::ringWall(1.5f, 4.f, 0.5f, 0.f), true},
        {"gate panel", meshes::gatePanel(), false},
        {"key", meshes::key(), false},
        {"chest body", chest.body, false},
        {"chest lid", chest.lid, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without triangles the loop below would pass without checking anything.
        ASSERT_GT(c.mesh->triangleCount(), 0);
        const auto& v = c.mesh->vertices();
        const auto& idx = c.mesh->indices();
        int disagreeing = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            const glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            // Zero counts as disagreement too, so a triangle without area is caught.
            if (glm::dot(faceNormal(*c.mesh, t), n) <= 0.f) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0);
        for (const Vertex& vert : v) EXPECT_NEAR(glm::length(vert.normal), 1.f, 1e-3f);
        if (c.closed) {
            EXPECT_GT(signedVolume(*c.mesh), 0.f);
        }
    }
    EXPECT_NEAR(meshes::sphere(0.5f, 32, 20)->bounds().extents().x, 0.5f, 1e-3f);
    EXPECT_EQ(meshes::cube()->triangleCount(), 12);
}

TEST(ProceduralMeshes, RingWallLeavesItsOpeningFree) {
    for (const float opening : {30.f, 90.f, 200.f}) {
        SCOPED_TRACE(opening);
        const MeshPtr ring = meshes::ringWall(1.5f, 4.f, 0.5f, opening, 64);
        // Starts at the largest angle possible. Vertices on the axis are skipped below because
        // they have no direction.
        float closest = 180.f;
        for (const Vertex& v : ring->vertices())
            if (glm::length(glm::vec2(v.position)) > 1e-3f) closest = std::min(closest, std::abs(angleOf(v.position)));
        // The wall starts exactly at the edge of the opening, not inside it.
        EXPECT_NEAR(closest, opening * 0.5f, 1e-2f);
        EXPECT_NEAR(ring->bounds().max.z - ring->bounds().min.z, 0.5f, 1e-5f);
    }
}

TEST(ProceduralMeshes, BadArgumentsGiveSafeMeshes) {
    EXPECT_EQ(meshes::arcWall(3.f, 2.f, 0.5f, 0.f, 90.f)->triangleCount(), 0);
    // A length of 0 gives a tube 25 long, not a flat one.
    EXPECT_FLOAT_EQ(meshes::tubeSegment(-1.f, 0.f)->bounds().max.z, 25.f);
    // An index past the vertices empties the mesh rather than reading outside it.
    MeshBuilder b;
    b.vertex({0, 0, 0}, {0, 0, 1}, {0, 0});
    b.triangle(0, 1, 2);
    EXPECT_EQ(b.build("broken")->triangleCount(), 0);
}
