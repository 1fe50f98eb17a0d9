#pragma once

#include "engine/render/Mesh.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

/// Collects vertices and triangles, then makes a Mesh. Procedural meshes and
/// combined shapes (a key from a ring and boxes) are built with it.
class MeshBuilder {
public:
    /// Adds a vertex and returns its index.
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    /// Adds triangle a, b, c (cross(b - a, c - a) faces the viewer).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds triangle a, b, c wound to face the side its vertex normals point to;
    /// degenerate triangles are dropped.
    void facingTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Adds a flat quad a, b, c, d in order around its edge, seen from the side
    /// its normal points to, with uvs (0,0) (0,1) (1,1) (1,0).
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    /// Adds a box of `size` centred on `center`, faces pointing out.
    void box(glm::vec3 center, glm::vec3 size);
    /// Adds `other`'s triangles moved by `matrix`.
    void append(const MeshBuilder& other, const glm::mat4& matrix);
    /// Vertices added so far.
    std::size_t vertexCount() const { return vertices.size(); }
    /// Makes the mesh.
    MeshPtr build(std::string name) const;

    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

}  // namespace engine
