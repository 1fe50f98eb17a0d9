/*
 * Computes object poses and edits the parent and child links of the hierarchy. No world value is
 * stored: world getters recurse up the parent chain on each call, and world setters convert their
 * argument into local values through the parent. setParent ties these together by reading the
 * world pose, relinking, and writing the pose back if asked, before the scene and hierarchy
 * updates and the onParentChanged hook.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Brings an angle into [0, 360): 725 becomes 5, and -90 stays -90 after fmod, then becomes 270.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.f);
    if (wrapped < 0.f) wrapped += 360.f;
    // fmod of a value a hair below 360 can round up to exactly 360.
    return wrapped >= 360.f ? 0.f : wrapped;
}

}  // namespace

glm::quat eulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts on a vector first, so this order gives roll, then pitch, then yaw.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 quatToEuler(glm::quat q) {
    // R = Ry · Rx · Rz; m(row, col) below, glm stores columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-at(1, 2), -1.f, 1.f);
    float x = std::asin(sinX);
    float y = 0.f;
    float z = 0.f;
    // Near a pitch of 90 or -90 degrees its cosine nears 0, and with it both arguments of each
    // atan2 below, leaving yaw and roll undetermined.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: yaw and roll share an axis; put it all in yaw.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    const glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    return {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
}

void Transform::setLocalRotation(glm::quat rotation) { localRot = glm::normalize(rotation); }

glm::vec3 Transform::localEulerAngles() const { return quatToEuler(localRot); }

void Transform::setLocalEulerAngles(glm::vec3 degrees) { localRot = eulerToQuat(degrees); }

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPos) * glm::mat4_cast(localRot) *
                      glm::scale(glm::mat4(1.f), localScl);
    // The parent goes on the left, so a point passes through the local matrix first and then up
    // the chain.
    return parentTransform ? parentTransform->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    // Uses the parent's matrix alone, since an object's own rotation and scale do not move its
    // origin. The w of 1 lets the translation apply.
    return parentTransform ? glm::vec3(parentTransform->localToWorldMatrix() * glm::vec4(localPos, 1.f)) : localPos;
}

void Transform::setPosition(glm::vec3 position) {
    localPos = parentTransform ? glm::vec3(parentTransform->worldToLocalMatrix() * glm::vec4(position, 1.f))
                               : position;
}

glm::quat Transform::rotation() const {
    return parentTransform ? parentTransform->rotation() * localRot : localRot;
}

void Transform::setRotation(glm::quat rotation) {
    // The inverse goes on the left because rotation() puts the parent's rotation there, so the two
    // cancel.
    localRot = glm::normalize(parentTransform ? glm::inverse(parentTransform->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const { return quatToEuler(rotation()); }

void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(eulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
    return parentTransform ? parentTransform->lossyScale() * localScl : localScl;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// Multiplying on the right turns about the object's own axes; on the left it would turn about the
// parent's. Normalizing stops rounding drift from building up over repeated calls.
void Transform::rotate(glm::vec3 degrees) { localRot = glm::normalize(localRot * eulerToQuat(degrees)); }

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // Nothing happens for the current parent: the sibling order stays and onParentChanged is not
    // called.
    if (parent == parentTransform) return;
    // isChildOf counts the object itself, so this also refuses making it its own parent. A cycle
    // would make the walks up the chain endless.
    if (parent && parent->isChildOf(*this)) {
        Log::error("setParent: \"{}\" cannot become a child of its own descendant \"{}\"", gameObject().name(),
                   parent->gameObject().name());
        return;
    }
    // Must be read before relinking, as all three depend on the old parent chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    detachFromParent();
    parentTransform = parent;
    if (parent) parent->childList.push_back(this);
    detail::noteStructureChange();

    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.f);
        // World scale 6 under a parent scale of 2 gives a local 3. A parent axis scaled to 0 gives
        // 0 instead of dividing by zero.
        localScl = glm::vec3(parentScale.x != 0.f ? worldScale.x / parentScale.x : 0.f,
                             parentScale.y != 0.f ? worldScale.y / parentScale.y : 0.f,
                             parentScale.z != 0.f ? worldScale.z / parentScale.z : 0.f);
    }
    GameObject& object = gameObject();
    // Only a new parent can change the scene; an object made a root stays in the one it has.
    if (parent && &parent->gameObject().scene() != &object.scene())
        detail::Lifecycle::moveToScene(object, parent->gameObject().scene());
    detail::Lifecycle::refreshHierarchy(object);
    onParentChanged(keepWorldPose);
}

void Transform::detachFromParent() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->childList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
    detail::noteStructureChange();
}

int Transform::siblingIndex() const {
    if (!parentTransform) return 0;
    const auto& siblings = parentTransform->childList;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->childList;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places after this child is removed. In A, B, C, moving A to 1 gives B, A,
    // C; an index of 3 is clamped to 2 and gives B, C, A.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
    detail::noteStructureChange();
}

void Transform::setAsLastSibling() {
    // The full child count is one too many once this child is taken out, and the clamp turns it
    // into the last place.
    if (parentTransform) setSiblingIndex(static_cast<int>(parentTransform->childList.size()));
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* child : childList)
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return *t;
}

}  // namespace engine
