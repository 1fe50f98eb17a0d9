/*
 * Keeps triangle geometry fit to draw: the constructor and setGeometry() both end in validate(),
 * which trims or clears bad indices and recomputes the local box. Ids come from one process-wide
 * counter, and a mesh's destructor reports its id to the registered listener, if there is one.
 * Boxes grow point by point, and the empty flag marks one whose corners mean nothing yet.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace detail {
GpuResourceListener*& gpuResourceListener() {
    static GpuResourceListener* listener = nullptr;
    return listener;
}
// Meshes and textures may be made on worker threads while a scene's content is prepared.
std::uint64_t nextResourceId() {
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}
}  // namespace detail

void Bounds::add(glm::vec3 point) {
    if (empty) {
        min = max = point;
        empty = false;
        return;
    }
    min = glm::min(min, point);
    max = glm::max(max, point);
}

Bounds Bounds::transformed(const glm::mat4& m) const {
    if (empty) return *this;
    // Arvo's method: the new half size is |M3| × old half size.
    const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.f));
    const glm::vec3 e = extents();
    glm::vec3 half{0.f};
    // glm indexes the column first, so m[col][row] is the share of old axis col in new axis row: a
    // quarter turn about z takes half sizes (1, 2, 3) to (2, 1, 3).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) half[row] += std::abs(m[col][row]) * e[col];
    Bounds out;
    out.add(c - half);
    out.add(c + half);
    return out;
}

void Bounds::encapsulate(const Bounds& other) {
    // An empty box still stores zero corners; adding them would stretch this box to the origin.
    if (other.empty) return;
    add(other.min);
    add(other.max);
}

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : meshName(std::move(name)),
      vertexList(std::move(vertices)),
      indexList(std::move(indices)),
      meshId(detail::nextResourceId()) {
    validate();
}

Mesh::~Mesh() {
    if (auto* listener = detail::gpuResourceListener()) listener->meshDestroyed(meshId);
}

void Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    vertexList = std::move(vertices);
    indexList = std::move(indices);
    ++meshVersion;
    validate();
}

void Mesh::validate() {
    if (indexList.size() % 3 != 0) {
        Log::error("Mesh \"{}\": {} indices is not a whole number of triangles; the last {} are dropped", meshName,
                   indexList.size(), indexList.size() % 3);
        indexList.resize(indexList.size() - indexList.size() % 3);
    }
    const auto count = static_cast<std::uint32_t>(vertexList.size());
    if (std::any_of(indexList.begin(), indexList.end(), [count](std::uint32_t i) { return i >= count; })) {
        Log::error("Mesh \"{}\": an index points past its {} vertices; the mesh is emptied", meshName, count);
        indexList.clear();
    }
    // Starts afresh so replaced geometry leaves no trace; vertices that no triangle uses count
    // too, even after the indices were cleared.
    localBounds = Bounds{};
    for (const Vertex& v : vertexList) localBounds.add(v.position);
}

}  // namespace engine
