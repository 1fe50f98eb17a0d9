#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

/// Position, rotation and scale of an object relative to its parent; the
/// object hierarchy lives here. Axes: x right, y up, z forward. Euler angles
/// are degrees applied in the order z, x, y (roll, then pitch, then yaw).
class Transform : public Component {
public:
    Transform() = default;

    /// Position relative to the parent.
    glm::vec3 localPosition() const { return localPos; }
    void setLocalPosition(glm::vec3 position) { localPos = position; }
    /// Rotation relative to the parent.
    glm::quat localRotation() const { return localRot; }
    void setLocalRotation(glm::quat rotation);
    /// Scale relative to the parent.
    glm::vec3 localScale() const { return localScl; }
    void setLocalScale(glm::vec3 scale) { localScl = scale; }
    /// Local rotation as degrees in [0, 360).
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    /// World position.
    glm::vec3 position() const;
    void setPosition(glm::vec3 position);
    /// World rotation.
    glm::quat rotation() const;
    void setRotation(glm::quat rotation);
    /// World rotation as degrees in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    /// World scale, exact when no parent is rotated against a non-uniform scale.
    glm::vec3 lossyScale() const;

    /// Local to world matrix (translation × rotation × scale up the parent chain).
    glm::mat4 localToWorldMatrix() const;
    /// World to local matrix.
    glm::mat4 worldToLocalMatrix() const;
    /// World direction of the local +z, +x and +y axes.
    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    /// Turns by `degrees` about the object's own axes (z, x, y order).
    void rotate(glm::vec3 degrees);
    /// Moves by `offset` in world space.
    void translate(glm::vec3 offset) { setPosition(position() + offset); }

    /// The parent, or null for a root.
    Transform* parent() const { return parentTransform; }
    /// Moves under `parent` (null makes a root). With `keepWorldPose` the
    /// object stays where it is on screen; otherwise its local values are kept.
    /// Making an object its own descendant is refused with an error line.
    void setParent(Transform* parent, bool keepWorldPose = true);
    /// Children in sibling order.
    const std::vector<Transform*>& children() const { return childList; }
    int childCount() const { return static_cast<int>(childList.size()); }
    Transform* child(int index) const { return childList.at(static_cast<std::size_t>(index)); }
    /// Position among the parent's children (0 for roots).
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    /// The first direct child with this name, or null.
    Transform* find(std::string_view name) const;
    /// Whether this is `ancestor` or lies below it.
    bool isChildOf(const Transform& ancestor) const;
    /// The topmost ancestor (itself for a root).
    Transform& root();

protected:
    /// Called after the parent changed (`keptWorldPose`: setParent kept the
    /// screen place); RectTransform keeps its layout here.
    virtual void onParentChanged(bool keptWorldPose) { (void)keptWorldPose; }

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    void detachFromParent();

    glm::vec3 localPos{0.f};
    glm::quat localRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScl{1.f};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> childList;
};

/// Quaternion from Euler degrees applied z, then x, then y.
glm::quat eulerToQuat(glm::vec3 degrees);
/// Euler degrees in [0, 360) of a rotation, z-x-y order.
glm::vec3 quatToEuler(glm::quat rotation);

}  // namespace engine
