/*
 * Builds the game's basic shapes in code and returns them as meshes. The round ones lay out rows
 * or pairs of vertices with normals set by formula, then join neighbours through facingTriangle,
 * which takes the winding from those normals; a wrong normal therefore also turns the face away.
 * Angular shapes are put together from boxes. The helpers append to a builder that may already
 * hold vertices, so several parts can share one mesh.
 */
#include "engine/render/ProceduralMeshes.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::meshes {
namespace {

// The result has length 1, so callers use it both as a position to scale by a radius and as a
// normal. 0 degrees gives (0, -1), 90 gives (1, 0) and 180 gives (0, 1).
glm::vec2 around(float degrees) {
    const float a = glm::radians(degrees);
    return {std::sin(a), -std::cos(a)};
}

// A cylinder surface about z between two z values; `inward` turns the faces
// to the axis.
void cylinderSurface(MeshBuilder& b, float radius, float z0, float z1, float startDeg, float endDeg, int segments,
                     bool inward) {
    // Indices are counted from here because the builder may already hold other parts.
    const std::uint32_t base = static_cast<std::uint32_t>(b.vertexCount());
    // One pair more than there are segments: on a full circle the last pair lies on the first but
    // has u = 1 instead of 0, so the texture does not run backwards across the seam. `segments`
    // must be at least 1, as t divides by it.
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d = around(startDeg + (endDeg - startDeg) * t);
        const glm::vec3 n = inward ? glm::vec3(-d, 0.f) : glm::vec3(d, 0.f);
        b.vertex({d * radius, z0}, n, {t, 0.f});
        b.vertex({d * radius, z1}, n, {t, 1.f});
    }
    for (int i = 0; i < segments; ++i) {
        // Pair i holds the z0 point at a and the z1 point at a + 1, and the next pair follows at a
        // + 2 and a + 3. With base 10 and i = 3 the strip's corners are 16 to 19.
        const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
        b.facingTriangle(a, a + 2, a + 3);
        b.facingTriangle(a, a + 3, a + 1);
    }
}

// A flat annulus sector at height z facing ±z.
void annulus(MeshBuilder& b, float inner, float outer, float z, float startDeg, float endDeg, int segments,
             float facing) {
    // An inner radius of 0 is allowed: the inner points then all meet at the centre,
    // facingTriangle drops the first triangle of each pair as degenerate, and the second ones form
    // a fan.
    const std::uint32_t base = static_cast<std::uint32_t>(b.vertexCount());
    const glm::vec3 n(0.f, 0.f, facing);
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const glm::vec2 d = around(startDeg + (endDeg - startDeg) * t);
        b.vertex({d * inner, z}, n, {t, 0.f});
        b.vertex({d * outer, z}, n, {t, 1.f});
    }
    for (int i = 0; i < segments; ++i) {
        const std::uint32_t a = base + static_cast<std::uint32_t>(2 * i);
        b.facingTriangle(a, a + 2, a + 3);
        b.facingTriangle(a, a + 3, a + 1);
    }
}

// A flat disc at height z facing ±z.
void disc(MeshBuilder& b, float radius, float z, int sides, float facing) {
    const glm::vec3 n(0.f, 0.f, facing);
    // The rim follows directly after the centre, so rim point i has index centre + 1 + i and the
    // fan needs no other base.
    const std::uint32_t centre = b.vertex({0.f, 0.f, z}, n, {0.5f, 0.5f});
    for (int i = 0; i <= sides; ++i) {
        const glm::vec2 d = around(360.f * static_cast<float>(i) / static_cast<float>(sides));
        // Maps the direction from -1..1 to 0..1, which puts a round cutout of the texture on the
        // disc; angle 0 lands at (0.5, 0).
        b.vertex({d * radius, z}, n, d * 0.5f + 0.5f);
    }
    for (int i = 0; i < sides; ++i)
        b.facingTriangle(centre, centre + 1 + static_cast<std::uint32_t>(i),
                         centre + 2 + static_cast<std::uint32_t>(i));
}

void arcWallInto(MeshBuilder& b, float inner, float outer, float thickness, float startDeg, float endDeg,
                 int segments) {
    const float h = thickness * 0.5f;
    annulus(b, inner, outer, -h, startDeg, endDeg, segments, -1.f);
    annulus(b, inner, outer, h, startDeg, endDeg, segments, 1.f);
    cylinderSurface(b, inner, -h, h, startDeg, endDeg, segments, true);
    cylinderSurface(b, outer, -h, h, startDeg, endDeg, segments, false);
    // A full ring has no ends to close. The limit is a little under 360 so that rounding in the
    // angles does not add two caps inside the wall.
    if (endDeg - startDeg >= 359.999f) return;
    // End caps where the opening begins and ends.
    for (const float deg : {startDeg, endDeg}) {
        const glm::vec2 d = around(deg);
        const glm::vec3 i0(d * inner, -h), o0(d * outer, -h), o1(d * outer, h), i1(d * inner, h);
        // Points towards growing angles. The wall lies on that side of its start, so the start
        // cap's normal is reversed: at 0 degrees the tangent is (1, 0) and the cap faces (-1, 0).
        const glm::vec2 tangent = around(deg + 90.f);
        const glm::vec3 n = glm::vec3(tangent, 0.f) * (deg == startDeg ? -1.f : 1.f);
        // Caps get their own four vertices, since sharing those of the faces would bring in their
        // normals and lose the hard edge.
        const std::uint32_t a = b.vertex(i0, n, {0, 0});
        const std::uint32_t c = b.vertex(o0, n, {1, 0});
        const std::uint32_t e = b.vertex(o1, n, {1, 1});
        const std::uint32_t f = b.vertex(i1, n, {0, 1});
        b.facingTriangle(a, c, e);
        b.facingTriangle(a, e, f);
    }
}

}  // namespace

MeshPtr tubeSegment(float radius, float length, int sides, int rings) {
    // One bad value replaces both, so the fallback is always the default 4 by 25 tube.
    if (radius <= 0.f || length <= 0.f) {
        Log::error("tubeSegment: radius {} and length {} must be positive; using 4 and 25", radius, length);
        radius = 4.f;
        length = 25.f;
    }
    sides = std::max(sides, 3);
    rings = std::max(rings, 1);
    MeshBuilder b;
    for (int j = 0; j <= rings; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= sides; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(sides);
            const glm::vec2 d = around(360.f * u);
            b.vertex({d * radius, v * length}, glm::vec3(-d, 0.f), {u, v});
        }
    }
    // A row has one vertex more than `sides` because the seam is stored twice. With 48 sides a row
    // is 49, so quad j = 2, i = 5 starts at 103 and its neighbour one ring further is 152.
    const auto row = static_cast<std::uint32_t>(sides + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < sides; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            b.facingTriangle(a, a + 1, a + row + 1);
            b.facingTriangle(a, a + row + 1, a + row);
        }
    return b.build("TubeSegment");
}

MeshPtr sphere(float radius, int slices, int stacks) {
    slices = std::max(slices, 3);
    // A single stack would leave just the two poles with no surface between them.
    stacks = std::max(stacks, 2);
    MeshBuilder b;
    for (int j = 0; j <= stacks; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(stacks);
        // phi runs from the +y pole down to the -y pole, which is why v is stored as 1 - v: the
        // top of the picture is at the top of the sphere.
        const float phi = v * glm::pi<float>();
        for (int i = 0; i <= slices; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(slices);
            const float theta = u * glm::two_pi<float>();
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.vertex(n * radius, n, {u, 1.f - v});
        }
    }
    const auto row = static_cast<std::uint32_t>(slices + 1);
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            // In the first and last stack one triangle of each pair collapses at the pole and is
            // dropped, so the default 32 by 20 sphere has 1280 - 64 = 1216 triangles.
            b.facingTriangle(a, a + 1, a + row + 1);
            b.facingTriangle(a, a + row + 1, a + row);
        }
    return b.build("Sphere");
}

MeshPtr cube(glm::vec3 size) {
    MeshBuilder b;
    b.box(glm::vec3(0.f), size);
    return b.build("Cube");
}

MeshPtr arcWall(float innerRadius, float outerRadius, float thickness, float startDegrees, float endDegrees,
                int segments) {
    if (innerRadius < 0.f || outerRadius <= innerRadius || thickness <= 0.f || endDegrees <= startDegrees) {
        Log::error(
            "arcWall: needs 0 <= inner < outer, thickness > 0 and start < end (got {}, {}, {}, {}..{}); empty mesh",
            innerRadius, outerRadius, thickness, startDegrees, endDegrees);
        // Callers still get a mesh object, not a null pointer, and it has nothing to draw.
        return std::make_shared<Mesh>("ArcWall", std::vector<Vertex>{}, std::vector<std::uint32_t>{});
    }
    // More than one turn would lay faces over each other: 30 to 500 becomes 30 to 390.
    endDegrees = std::min(endDegrees, startDegrees + 360.f);
    MeshBuilder b;
    arcWallInto(b, innerRadius, outerRadius, thickness, startDegrees, endDegrees, std::max(segments, 1));
    return b.build("ArcWall");
}

MeshPtr ringWall(float innerRadius, float outerRadius, float thickness, float openingDegrees, int segments) {
    openingDegrees = std::clamp(openingDegrees, 0.f, 359.f);
    const float half = openingDegrees * 0.5f;
    // `segments` counts a whole circle, so the arc gets its share and facets stay about the same
    // size for any opening. 48 segments with a 90 degree opening give 36, spread from 45 to 315
    // degrees.
    const int covered =
        std::max(1, static_cast<int>(std::round(static_cast<float>(segments) * (360.f - openingDegrees) / 360.f)));
    auto mesh = arcWall(innerRadius, outerRadius, thickness, half, 360.f - half, covered);
    return mesh;
}

MeshPtr coin(float radius, float thickness, int sides) {
    sides = std::max(sides, 6);
    MeshBuilder b;
    const float h = thickness * 0.5f;
    const float rim = radius * 0.78f;
    // Each face sinks by a quarter of the thickness, leaving half of it between them: at 0.12 the
    // rim is at ±0.06 and the faces at ±0.03.
    const float inset = thickness * 0.25f;
    // Rim ring on both faces, a slightly sunken face inside it, the rim's
    // inner wall and the outer edge.
    annulus(b, rim, radius, -h, 0.f, 360.f, sides, -1.f);
    annulus(b, rim, radius, h, 0.f, 360.f, sides, 1.f);
    disc(b, rim, -h + inset, sides, -1.f);
    disc(b, rim, h - inset, sides, 1.f);
    cylinderSurface(b, rim, -h, -h + inset, 0.f, 360.f, sides, true);
    cylinderSurface(b, rim, h - inset, h, 0.f, 360.f, sides, true);
    cylinderSurface(b, radius, -h, h, 0.f, 360.f, sides, false);
    return b.build("Coin");
}

MeshPtr gatePanel(float width, float height, float thickness) {
    MeshBuilder b;
    // Taken from the shorter side so the frame is equally wide all round; 2.4 by 1.6 gives 0.128.
    // The pane is one bar smaller than the panel, so its edges end in the middle of the bars and
    // leave no gap.
    const float bar = std::min(width, height) * 0.08f;
    // The pane, then a frame a little thicker than it.
    b.box({0.f, 0.f, 0.f}, {width - bar, height - bar, thickness});
    const float t = thickness * 1.8f;
    b.box({0.f, (height - bar) * 0.5f, 0.f}, {width, bar, t});
    b.box({0.f, -(height - bar) * 0.5f, 0.f}, {width, bar, t});
    // Shortened by both horizontal bars so that the four meet at the corners without overlapping.
    b.box({(width - bar) * 0.5f, 0.f, 0.f}, {bar, height - 2.f * bar, t});
    b.box({-(width - bar) * 0.5f, 0.f, 0.f}, {bar, height - 2.f * bar, t});
    return b.build("GatePanel");
}

MeshPtr key() {
    MeshBuilder b;
    // arcWallInto builds around the origin, so the ring gets its own builder and append lifts it
    // into place.
    MeshBuilder bow;
    arcWallInto(bow, 0.14f, 0.3f, 0.12f, 0.f, 360.f, 28);
    b.append(bow, glm::translate(glm::mat4(1.f), {0.f, 0.42f, 0.f}));
    // Reaches from y = -0.48 to 0.28, which is the lower edge of the ring's hole (0.42 - 0.14), so
    // the shaft passes through the ring's band without showing in the hole.
    b.box({0.f, -0.1f, 0.f}, {0.1f, 0.76f, 0.1f});
    b.box({0.1f, -0.38f, 0.f}, {0.14f, 0.08f, 0.1f});
    b.box({0.08f, -0.24f, 0.f}, {0.1f, 0.07f, 0.1f});
    return b.build("Key");
}

ChestMeshes chest(float width, float depth, float height) {
    ChestMeshes out;
    MeshBuilder body;
    body.box({0.f, height * 0.5f, 0.f}, {width, height, depth});
    // Metal bands stand out of the body a little.
    body.box({0.f, height * 0.5f, 0.f}, {width * 1.02f, height * 0.16f, depth * 1.02f});
    out.body = body.build("ChestBody");

    // Lid: a half cylinder about x on top of the body, origin at the back hinge.
    MeshBuilder lid;
    const float r = depth * 0.5f;
    const int sides = 16;
    MeshBuilder shell;
    // Cylinder about z spanning 90..270 degrees is the upper half; turn it to lie along x.
    cylinderSurface(shell, r, -width * 0.5f, width * 0.5f, 90.f, 270.f, sides, false);
    annulus(shell, 0.f, r, -width * 0.5f, 90.f, 270.f, sides, -1.f);
    annulus(shell, 0.f, r, width * 0.5f, 90.f, 270.f, sides, 1.f);
    // A quarter turn about y takes +z to +x, so the shell's length becomes the chest's width while
    // its upper half stays up.
    const glm::mat4 toX = glm::rotate(glm::mat4(1.f), glm::half_pi<float>(), glm::vec3(0, 1, 0));
    // The turn applies first, then the shift by -r, so the lid covers z from -2r to 0 and its back
    // edge is on the x axis it turns about. Placed at lidHinge, it spans -r to r, the depth of the
    // body.
    lid.append(shell, glm::translate(glm::mat4(1.f), {0.f, 0.f, -r}) * toX);
    out.lid = lid.build("ChestLid");
    out.lidHinge = {0.f, height, r};
    return out;
}

}  // namespace engine::meshes
