/*
 * Builds an image's triangles in local space. populate() fits the rectangle to the sprite's
 * aspect, picks the texture, shade and shape parameters from the sprite's kind, then emits the
 * geometry once for the fill and, for bordered shapes, again for the border. Both passes go
 * through the same code, so a partly filled shape has its border cut at the same place.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// NaN is tested first because clamp would let it through: its comparisons are all false.
void Image::setFillAmount(float amount) { fill = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

void Image::populate(UiMeshBuilder& b) {
    UiRect r = rectTransform().rect();
    const Sprite* s = sprite.get();
    // A square sprite in a 200 by 100 rectangle is wider than its aspect allows, so the width
    // becomes 100 and x moves in by 50. Zero sizes are excluded because both ratios divide by
    // them.
    if (preserveAspect && s && s->size.x > 0.f && s->size.y > 0.f && r.width > 0.f && r.height > 0.f) {
        const float aspect = s->size.x / s->size.y;
        const glm::vec2 c = r.center();
        if (r.width / r.height > aspect)
            r.width = r.height * aspect;
        else
            r.height = r.width / aspect;
        r.x = c.x - r.width * 0.5f;
        r.y = c.y - r.height * 0.5f;
    }
    // Besides saving work, this keeps the division by r.size() in the vertex code away from zero.
    if (r.width <= 0.f || r.height <= 0.f) return;

    UiShade shade = UiShade::Textured;
    // Everything but texture sprites draws from the shared atlas, so a screen
    // of shapes, icons, plain colours and text stays in one batch.
    const Texture* shared = UiAtlas::texture().get();
    const glm::vec2 white = UiAtlas::whiteUv();
    // Both corners are the same point, so without a sprite every vertex samples one white texel
    // and only the tint shows.
    glm::vec4 uv{white, white};
    glm::vec4 params{0.f};
    const glm::vec2 half = r.size() * 0.5f;
    if (s) {
        switch (s->kind) {
            case SpriteKind::Texture:
                uv = s->uv;
                b.setTexture(s->texture.get());
                break;
            case SpriteKind::Icon:
                uv = s->uv;
                shade = UiShade::Distance;
                b.setTexture(shared);
                break;
            case SpriteKind::RoundedRect:
                shade = UiShade::RoundRect;
                // Half size, corner radius, then line width, which stays 0 for a solid shape. The
                // radius is capped at the shorter half side, so a radius of 50 on a 200 by 60
                // rectangle becomes 30.
                params = {half, std::min(s->cornerRadius, std::min(half.x, half.y)), 0.f};
                b.setTexture(shared);
                break;
            case SpriteKind::Circle:
                shade = UiShade::RoundRect;
                params = {half, std::min(half.x, half.y), 0.f};
                b.setTexture(shared);
                break;
            case SpriteKind::Ring:
                shade = UiShade::RoundRect;
                // A ring is a circle whose line width is set, and never below 0.5.
                params = {half, std::min(half.x, half.y), std::max(s->thickness, 0.5f)};
                b.setTexture(shared);
                break;
        }
    } else {
        b.setTexture(shared);
    }

    const bool analytic = shade == UiShade::RoundRect;
    const glm::vec2 center = r.center();
    auto vertex = [&](glm::vec2 p, glm::vec4 prm) {
        UiVertex v;
        v.position = p;
        v.params = prm;
        v.shade = static_cast<float>(shade);
        if (analytic) {
            // Shapes are computed from the position relative to the centre, not sampled, so the
            // coordinates are in local units and range over plus or minus half the size.
            v.uv = p - center;
        } else {
            // Interpolating by position gives a partial fill the matching part of the sprite
            // instead of squeezing the whole of it in.
            const glm::vec2 t = (p - r.min()) / r.size();
            v.uv = glm::vec2(uv.x, uv.y) + t * glm::vec2(uv.z - uv.x, uv.w - uv.y);
        }
        return v;
    };
    auto emit = [&](glm::vec4 c, glm::vec4 prm) {
        if (type == ImageType::Filled) {
            const FillTriangles tris = fillTriangles(r, fillMethod, fillOrigin, fill, fillClockwise);
            for (int i = 0; i < tris.count; ++i) {
                const auto& t = tris.triangles[static_cast<std::size_t>(i)];
                b.triangle(vertex(t[0], prm), vertex(t[1], prm), vertex(t[2], prm), c);
            }
        } else {
            const glm::vec2 lo = r.min(), hi = r.max();
            const UiVertex a = vertex(lo, prm), z = vertex(hi, prm);
            b.quad(lo, hi, a.uv, z.uv, c, prm, shade);
        }
    };
    emit(color, params);
    // analytic implies a sprite, so s is not null here. Rings are left out since their line width
    // is already taken by the thickness.
    if (analytic && borderWidth > 0.f && s->kind != SpriteKind::Ring) {
        glm::vec4 border = borderColor;
        // Fading the image through its tint fades the border with it.
        border.a *= color.a;
        emit(border, {params.x, params.y, params.z, borderWidth});
    }
}

}  // namespace engine
