/*
 * Grows a vertex list and an index list, where each three indices in a row make a triangle whose
 * visible side is the one cross(b - a, c - a) points to. facingTriangle reads stored vertices to
 * choose that order, so they must be added before it is called. quad and append add vertices and
 * triangles together, and box is made of quads. build leaves the lists as they are, so a builder
 * can be extended and built again.
 */
#include "engine/render/MeshBuilder.h"

namespace engine {

std::uint32_t MeshBuilder::vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices.push_back({position, normal, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshBuilder::facingTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3 pa = vertices[a].position;
    const glm::vec3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
    // The squared cross product is four times the squared area, so this drops triangles whose
    // points coincide or lie on one line; they have no direction to compare.
    if (glm::dot(face, face) < 1e-14f) return;
    const glm::vec3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
    if (glm::dot(face, normal) >= 0.f)
        triangle(a, b, c);
    else
        triangle(a, c, b);
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    // Only a, b and c give the normal, so they must not lie on one line, and d has to share their
    // plane for the quad to be flat.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const std::uint32_t i0 = vertex(a, n, {0, 0});
    const std::uint32_t i1 = vertex(b, n, {0, 1});
    const std::uint32_t i2 = vertex(c, n, {1, 1});
    const std::uint32_t i3 = vertex(d, n, {1, 0});
    triangle(i0, i1, i2);
    triangle(i0, i2, i3);
}

void MeshBuilder::box(glm::vec3 c, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    auto p = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Each face listed clockwise as seen from outside (left-handed view).
    quad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -z
    quad(p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1));      // +z
    quad(p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1));  // -x
    quad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
    quad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
    quad(p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1));  // -y
}

void MeshBuilder::append(const MeshBuilder& other, const glm::mat4& m) {
    // Taken before the loop adds vertices: with 4 already here, index 2 of `other` becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to their surfaces under uneven scaling;
    // it needs an invertible upper 3x3 part.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring matrix flips the winding; keep triangles facing out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.f;
    for (const Vertex& v : other.vertices)
        vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.f)), glm::normalize(normalMatrix * v.normal), v.uv});
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        if (mirrored)
            triangle(base + other.indices[i], base + other.indices[i + 2], base + other.indices[i + 1]);
        else
            triangle(base + other.indices[i], base + other.indices[i + 1], base + other.indices[i + 2]);
    }
}

MeshPtr MeshBuilder::build(std::string name) const {
    return std::make_shared<Mesh>(std::move(name), vertices, indices);
}

}  // namespace engine
