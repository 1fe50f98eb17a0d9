/*
 * Factories that each build a sprite of one kind and return it as a pointer to const, so sprites
 * can be shared without being altered. Fields that a kind does not use keep their defaults.
 */
#include "engine/ui/Sprite.h"

namespace engine {

SpritePtr Sprite::fromTexture(TexturePtr texture, glm::vec4 uv) {
    auto s = std::make_shared<Sprite>();
    s->kind = SpriteKind::Texture;
    // Read before the move below empties the pointer. A 256 × 128 texture with uv (0, 0, 0.5, 1)
    // gets size 128 × 128; a null texture leaves 1 × 1.
    if (texture)
        s->size = {static_cast<float>(texture->width()) * (uv.z - uv.x),
                   static_cast<float>(texture->height()) * (uv.w - uv.y)};
    s->texture = std::move(texture);
    s->uv = uv;
    return s;
}

SpritePtr Sprite::roundedRect(float cornerRadius) {
    auto s = std::make_shared<Sprite>();
    s->kind = SpriteKind::RoundedRect;
    s->cornerRadius = cornerRadius;
    return s;
}

SpritePtr Sprite::circle() {
    auto s = std::make_shared<Sprite>();
    s->kind = SpriteKind::Circle;
    return s;
}

SpritePtr Sprite::ring(float thickness) {
    auto s = std::make_shared<Sprite>();
    s->kind = SpriteKind::Ring;
    s->thickness = thickness;
    return s;
}

SpritePtr Sprite::iconSprite(IconId icon) {
    auto s = std::make_shared<Sprite>();
    s->kind = SpriteKind::Icon;
    s->icon = icon;
    s->uv = SdfIcons::uvRect(icon);
    s->size = glm::vec2(1.f);
    return s;
}

}  // namespace engine
