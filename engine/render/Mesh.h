#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One vertex of a mesh: position, unit normal and texture coordinate.
struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

/// Axis-aligned box; empty until a point is added.
struct Bounds {
    glm::vec3 min{0.f};
    glm::vec3 max{0.f};
    bool empty = true;

    /// Grows the box to hold `point`.
    void add(glm::vec3 point);
    /// Centre and half size of the box.
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    /// The box around this box moved by `matrix` (affine).
    Bounds transformed(const glm::mat4& matrix) const;
    /// Grows this box to hold `other`.
    void encapsulate(const Bounds& other);
};

/// Triangle geometry kept on the CPU; the GPU copy is made (and remade after a
/// lost context) by the device from this data. Triangles are wound so that
/// cross(b - a, c - a) points to the side they are seen from.
class Mesh {
public:
    /// Builds a mesh from vertices and triangle indices (three per triangle).
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return meshName; }
    const std::vector<Vertex>& vertices() const { return vertexList; }
    const std::vector<std::uint32_t>& indices() const { return indexList; }
    /// Local bounds of the vertices.
    const Bounds& bounds() const { return localBounds; }
    int triangleCount() const { return static_cast<int>(indexList.size() / 3); }

    /// Replaces the geometry; the GPU copy follows at the next draw.
    void setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    /// Unique for the process, never reused: the device's key for the GPU copy.
    std::uint64_t id() const { return meshId; }
    /// Changes whenever the geometry does.
    std::uint32_t version() const { return meshVersion; }

private:
    void validate();

    std::string meshName;
    std::vector<Vertex> vertexList;
    std::vector<std::uint32_t> indexList;
    Bounds localBounds;
    std::uint64_t meshId;
    std::uint32_t meshVersion = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
