#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"

#include <glm/glm.hpp>

namespace engine {

enum class Projection { Perspective, Orthographic };
/// What a camera does to its target before drawing.
enum class ClearMode { Color, DepthOnly, Nothing };

/// Looks along its object's +z (x right, y up) and draws every renderer it
/// sees, into the screen or into `targetTexture`. Cameras with a target draw
/// first; then by `depth`, lower first.
class Camera : public Component {
public:
    Projection projection = Projection::Perspective;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.f;
    /// Half the view's height in world units (orthographic).
    float orthographicSize = 5.f;
    float nearClip = 0.1f;
    float farClip = 250.f;
    ClearMode clearMode = ClearMode::Color;
    glm::vec4 clearColor{0.1f, 0.1f, 0.12f, 1.f};
    /// Drawing order among cameras of the same kind of target.
    int depth = 0;
    /// Where the picture goes; none means the screen.
    RenderTexturePtr targetTexture;
    /// Moves the picture across the target without turning the camera, in
    /// halves of the target's width and height (0.1 = 5% of the height up):
    /// keeps the view centred on the part of the screen nothing covers.
    glm::vec2 lensShift{0.f};

    /// World to view (camera space: x right, y up, +z ahead); ignores scale.
    glm::mat4 viewMatrix() const;
    /// View to GL clip space for a target of `aspect` = width / height.
    glm::mat4 projectionMatrix(float aspect) const;
    /// Pixel position of a world point in a target of `width` × `height`
    /// (origin bottom left), z = distance ahead of the camera.
    glm::vec3 worldToScreenPoint(glm::vec3 world, int width, int height) const;

    /// The screen camera with the lowest depth, or null.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

/// The one directional light: shines along its object's +z.
class Light : public Component {
public:
    glm::vec3 color{1.f, 0.98f, 0.94f};
    float intensity = 1.f;

    /// The first enabled light, or null (then the scene is lit by ambient only).
    static Light* main();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
