#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/SdfIcons.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {

/// What a sprite is drawn from.
enum class SpriteKind {
    Texture,      ///< a region of a texture
    Icon,         ///< a distance-field icon, sharp at any size
    RoundedRect,  ///< an analytic rounded rectangle
    Circle,       ///< an analytic disc (a stadium in a non-square rectangle)
    Ring,         ///< an analytic ring of `thickness`
};

/// A picture an Image shows. Shared and immutable: swapping an image's look
/// is swapping its sprite pointer.
struct Sprite {
    SpriteKind kind = SpriteKind::Texture;
    /// The picture of a Texture sprite (icons and shapes use the shared UI atlas).
    TexturePtr texture;
    /// Texture region (u0, v0, u1, v1); v = 0 is the bottom row.
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};
    /// Natural size in pixels (aspect for preserveAspect).
    glm::vec2 size{1.f};
    IconId icon = IconId::Coin;
    /// Corner radius of a rounded rectangle in canvas units.
    float cornerRadius = 0.f;
    /// Ring thickness in canvas units.
    float thickness = 0.f;

    /// The whole texture (or a region of it).
    static std::shared_ptr<const Sprite> fromTexture(TexturePtr texture, glm::vec4 uv = {0.f, 0.f, 1.f, 1.f});
    static std::shared_ptr<const Sprite> roundedRect(float cornerRadius);
    static std::shared_ptr<const Sprite> circle();
    static std::shared_ptr<const Sprite> ring(float thickness);
    static std::shared_ptr<const Sprite> iconSprite(IconId icon);
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
