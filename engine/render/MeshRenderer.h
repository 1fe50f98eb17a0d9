#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Draws a mesh with a material at its object's transform while active and
/// enabled. Renderers of the same mesh whose materials differ only in colour
/// are drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    /// A renderer of `mesh` with the shared material `material`.
    MeshRenderer(MeshPtr mesh, MaterialPtr material) : meshData(std::move(mesh)), shared(std::move(material)) {}

    const MeshPtr& mesh() const { return meshData; }
    void setMesh(MeshPtr mesh) { meshData = std::move(mesh); }
    /// The material as shared with other renderers (a skin).
    const MaterialPtr& sharedMaterial() const { return shared; }
    /// Replaces the shared material; a private copy made earlier is dropped.
    void setSharedMaterial(MaterialPtr material) {
        shared = std::move(material);
        ownCopy = false;
    }
    /// This renderer's own material: the first call copies the shared one, so
    /// a colour change here touches no other renderer.
    Material& material();

    /// World-space bounds of the mesh at the object's current pose.
    Bounds worldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    MeshPtr meshData;
    MaterialPtr shared;
    bool ownCopy = false;
};

}  // namespace engine
