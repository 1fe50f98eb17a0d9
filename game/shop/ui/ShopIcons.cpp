/*
 * Draws the shop's item icons in code, texel by texel: shaded balls, streaking trails and a
 * padlocked ball for locked items. Find and Locked look first in a cache of sprites already handed
 * out, then in the set that Prepare starts ahead of time, and otherwise draw the one icon asked
 * for. Each drawing is wrapped as a recipe that holds its own parameters, so the texture can
 * repeat it later. The same look tables feed the full set and the single draws, so both routes
 * give the same picture for a name.
 */
#include "game/shop/ui/ShopIcons.h"

#include "engine/async/Prepared.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/SdfIcons.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace Pelkin::Shop::UI {

namespace {

constexpr int Size = 160;
constexpr float Pi = 3.14159265f;

enum class Pattern { Stripes, Checks };

// Colour b shows where the pattern's wave is positive, a where it is negative.
struct BallLook {
    const char* name;
    std::uint32_t a, b;
    Pattern pattern;
};
struct TrailLook {
    const char* name;
    std::uint32_t head, tail;
};

// The same colours as the ball's skin objects, so a tile matches what the ball wears.
constexpr BallLook Balls[] = {
    {"ball_classic", 0xFF6A2B, 0xFFF4E8, Pattern::Checks}, {"ball_checker", 0x1E1E28, 0xFFFFFF, Pattern::Checks},
    {"ball_candy", 0xFF5FA2, 0xFFF0F6, Pattern::Stripes},  {"ball_ember", 0xE2401C, 0xFFB347, Pattern::Stripes},
    {"ball_galaxy", 0x3B2A8C, 0x9B6BFF, Pattern::Checks},  {"ball_gold", 0xFFC53A, 0xFFF1B8, Pattern::Stripes},
    {"ball_grape", 0x7A3FC8, 0xD9C2FF, Pattern::Checks},   {"ball_lava", 0xB81D0E, 0xFF8A1F, Pattern::Checks},
    {"ball_mint", 0x12B5A5, 0xDFFAF4, Pattern::Stripes},   {"ball_ocean", 0x2F7CF6, 0xBFE3FF, Pattern::Stripes},
    {"ball_sunny", 0xFFC928, 0xFF8A1F, Pattern::Checks},   {"ball_zebra", 0x141414, 0xF4F4F4, Pattern::Stripes},
};
constexpr TrailLook Trails[] = {
    {"trail_comet", 0xFF7A33, 0xFFB070},   {"trail_flame", 0xFF3B1F, 0xFFC928}, {"trail_frost", 0x9FE7FF, 0xFFFFFF},
    {"trail_ghost", 0xFFFFFF, 0xC8C8D8},   {"trail_leaf", 0x3CC464, 0xC8F2A8},  {"trail_neon", 0xE63E9B, 0x2F7CF6},
    {"trail_rainbow", 0xFF5F5F, 0x8A5CF6}, {"trail_spark", 0xFFE27A, 0xFFFFFF},
};

// Eases from 0 at edge0 to 1 at edge1 with flat ends: a quarter of the way gives about 0.156. The
// edges must differ, as their difference is the divisor; falling edges are written as 1 - smooth.
float smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// Four bytes per texel, row by row: x = 2, y = 1 starts at byte 648. Clamping matters because
// highlights can exceed 1; adding 0.5 rounds to the nearest byte.
void put(std::vector<std::uint8_t>& rgba, int x, int y, glm::vec4 c) {
    const std::size_t at = (static_cast<std::size_t>(y) * Size + static_cast<std::size_t>(x)) * 4;
    for (int i = 0; i < 4; ++i) rgba[at + i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.f, 1.f) * 255.f + 0.5f);
}

// Drawn now (on the worker that draws them all), and kept as a recipe: once the shop has shown an icon, its
// texels are dropped and drawn again only if the GL context is lost.
engine::SpritePtr sprite(const std::string& name, engine::Texture::Recipe draw) {
    auto texture =
        std::make_shared<engine::Texture>("icon_" + name, Size, Size, engine::TextureFormat::Rgba8, std::move(draw));
    (void)texture->pixels();
    return engine::Sprite::fromTexture(std::move(texture));
}

// A sphere lit from the upper left, its pattern wrapped by longitude and latitude.
std::vector<std::uint8_t> ballPixels(glm::vec3 a, glm::vec3 b, Pattern pattern, bool padlock) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Size) * Size * 4, 0);
    const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));
    const float radius = Size * 0.44f;
    // Rows count upwards, so the centre lies 4.8 texels above the middle. With a radius of 70.4
    // that leaves 14.4 texels below the ball for its shadow.
    const glm::vec2 centre(Size * 0.5f, Size * 0.53f);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const glm::vec2 p = (glm::vec2(x + 0.5f, y + 0.5f) - centre) / radius;
            const float d = glm::length(p);
            // Soft contact shadow under the ball.
            const glm::vec2 s = (glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(centre.x, centre.y - radius * 0.98f)) /
                                glm::vec2(radius * 0.8f, radius * 0.16f);
            const float shadow = (1.f - smooth(0.2f, 1.f, glm::length(s))) * 0.22f;
            // Ball coverage, 1 inside and 0 outside, softened over about two texels at the rim.
            const float cover = 1.f - smooth(0.985f, 1.015f, d);
            glm::vec4 out(0.1f, 0.12f, 0.25f, shadow);
            if (cover > 0.f) {
                // Surface normal of a unit sphere seen from the front. Rim texels may have d just
                // above 1, so it is capped to keep the square root real.
                const glm::vec3 n(p.x, p.y, std::sqrt(std::max(0.f, 1.f - std::min(d, 1.f) * std::min(d, 1.f))));
                // A slight tilt so stripes curve like on a turning ball.
                const glm::vec3 t(n.x * 0.94f + n.y * 0.34f, -n.x * 0.34f + n.y * 0.94f, n.z);
                const float u = std::atan2(t.x, t.z) / (2.f * Pi) + 0.5f;
                const float v = std::acos(std::clamp(t.y, -1.f, 1.f)) / Pi;
                float mixAB = 0.f;
                if (pattern == Pattern::Stripes) {
                    // Six bands from pole to pole, alternating between b and a; the narrow range
                    // around zero softens their borders.
                    mixAB = smooth(-0.08f, 0.08f, std::sin(v * Pi * 6.f));
                } else {
                    // Eight half-waves around and four from pole to pole. Where both have the same
                    // sign the product is positive and shows b, otherwise a, which makes the
                    // checks.
                    const float cu = std::sin(u * Pi * 8.f), cv = std::sin(v * Pi * 4.f);
                    mixAB = smooth(-0.1f, 0.1f, cu * cv);
                }
                const glm::vec3 albedo = glm::mix(a, b, mixAB);
                const float diffuse = std::max(0.f, glm::dot(n, light));
                const glm::vec3 h = glm::normalize(light + glm::vec3(0, 0, 1));
                const float spec = std::pow(std::max(0.f, glm::dot(n, h)), 60.f) * 0.85f;
                const float rim = std::pow(1.f - n.z, 3.f) * 0.25f;
                // Unlit parts keep 42% of their colour; the highlight and pale rim are added on
                // top.
                glm::vec3 c = albedo * (0.42f + 0.68f * diffuse) + glm::vec3(spec) + glm::vec3(rim * 0.6f);
                if (padlock) {
                    // A white padlock on the ball: locked, whatever the item is.
                    const float edge = engine::SdfIcons::distance(engine::IconId::Lock, p / 0.52f) * 0.52f * radius;
                    // The distance was scaled back to texels, so the padlock's edge fades over two
                    // of them at any ball size.
                    const float ink = 1.f - smooth(-1.f, 1.f, edge);
                    c = glm::mix(c, glm::vec3(1.f), ink * 0.92f);
                }
                // Blends colour and opacity together, so the rim passes smoothly into the shadow
                // or into transparency.
                out = glm::mix(out, glm::vec4(c, 1.f), cover);
                out.a = std::max(out.a, cover);
            }
            put(rgba, x, y, out);
        }
    return rgba;
}

engine::SpritePtr drawBall(const std::string& name, glm::vec3 a, glm::vec3 b, Pattern pattern, bool padlock = false) {
    // Captured by value, because the recipe can run again long after this call's arguments are
    // gone.
    return sprite(name, [=] { return ballPixels(a, b, pattern, padlock); });
}

// A streak from the lower left that widens towards a bright head at the upper right.
std::vector<std::uint8_t> trailPixels(glm::vec3 head, glm::vec3 tail) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(Size) * Size * 4, 0);
    const glm::vec2 from(Size * 0.12f, Size * 0.2f), to(Size * 0.74f, Size * 0.72f);
    const glm::vec2 axis = to - from;
    const float length = glm::length(axis);
    const glm::vec2 dir = axis / length;
    const float headRadius = Size * 0.15f;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const glm::vec2 p(x + 0.5f, y + 0.5f);
            // Position along the streak, 0 at the tail and 1 at the head's centre. It is left
            // unclamped so the fades below can cut off both ends.
            const float along = glm::dot(p - from, dir) / length;
            // The 2D cross product with a unit direction gives the distance from the streak's
            // centre line in texels.
            const float across = std::abs(dir.x * (p.y - from.y) - dir.y * (p.x - from.x));
            const float t = std::clamp(along, 0.f, 1.f);
            // Half the width grows from 3.6 texels at the tail to the head's full 24.
            const float half = headRadius * (0.15f + 0.85f * t);
            float body = (1.f - smooth(half - 1.5f, half + 1.5f, across)) * smooth(-0.02f, 0.08f, along) *
                         (1.f - smooth(0.98f, 1.02f, along));
            // Opacity rises from a quarter at the tail to full at the head.
            body *= 0.25f + 0.75f * t;
            const float headDistance = glm::length(p - to);
            const float ball = 1.f - smooth(headRadius - 1.5f, headRadius + 1.5f, headDistance);
            // A faint halo that fades out at twice the head's radius.
            const float glow = (1.f - smooth(headRadius, headRadius * 2.f, headDistance)) * 0.35f;
            glm::vec3 c = glm::mix(tail, head, t);
            float alpha = std::max(body, glow);
            if (ball > 0.f) {
                const glm::vec2 q = (p - to) / headRadius;
                const float lit = std::clamp(1.f - glm::length(q - glm::vec2(-0.35f, 0.35f)), 0.f, 1.f);
                // The head is always at least 35% white, rising to 85% at a spot on its upper
                // left.
                c = glm::mix(c, glm::mix(head, glm::vec3(1.f), 0.35f + 0.5f * lit), ball);
                alpha = std::max(alpha, ball);
            }
            put(rgba, x, y, glm::vec4(c, alpha));
        }
    return rgba;
}

engine::SpritePtr drawTrail(const std::string& name, glm::vec3 head, glm::vec3 tail) {
    return sprite(name, [=] { return trailPixels(head, tail); });
}

// Holds the sprites handed out so far, so repeated lookups return the same one. The map has no
// lock, so Find, Locked and Clear must not run at the same time.
std::map<std::string, engine::SpritePtr>& cache() {
    static std::map<std::string, engine::SpritePtr> drawn;
    return drawn;
}

engine::SpritePtr drawLocked() {
    // The two greys are close together, so the stripes stay faint behind the padlock.
    return drawBall("locked", glm::vec3(engine::rgb(0xC6CDD9)), glm::vec3(engine::rgb(0xD3D9E3)), Pattern::Stripes,
                    true);
}

// Every item's icon and the locked one, drawn at once (on a worker when Prepare ran); pure pixel work.
std::map<std::string, engine::SpritePtr> drawAll() {
    std::map<std::string, engine::SpritePtr> all;
    for (const BallLook& look : Balls)
        all[look.name] =
            drawBall(look.name, glm::vec3(engine::rgb(look.a)), glm::vec3(engine::rgb(look.b)), look.pattern);
    for (const TrailLook& look : Trails)
        all[look.name] = drawTrail(look.name, glm::vec3(engine::rgb(look.head)), glm::vec3(engine::rgb(look.tail)));
    // No name in the look tables starts with '#', so this key cannot clash with an item.
    all["#locked"] = drawLocked();
    return all;
}

engine::Prepared<std::map<std::string, engine::SpritePtr>>& prepared() {
    static engine::Prepared<std::map<std::string, engine::SpritePtr>> icons(&drawAll);
    return icons;
}

// The icon under `key` from the prepared set, when Prepare ran; null otherwise.
engine::SpritePtr fromPrepared(const std::string& key) {
    // Without Prepare the full set is left alone, and callers draw just the icon they need.
    if (!prepared().started()) return nullptr;
    const auto& all = prepared().get();
    auto it = all.find(key);
    return it != all.end() ? it->second : nullptr;
}

}  // namespace

// Optional head start: lookups work without it but then draw each icon on the calling thread.
void ShopIcons::Prepare() { prepared().start(); }

engine::SpritePtr ShopIcons::Find(const std::string& name) {
    auto& drawn = cache();
    if (auto it = drawn.find(name); it != drawn.end()) return it->second;
    // An unknown name is not in the prepared set either, so it falls through to the tables and
    // then to the grey ball.
    if (engine::SpritePtr ready = fromPrepared(name)) return drawn.emplace(name, ready).first->second;
    engine::SpritePtr made;
    for (const BallLook& look : Balls)
        if (name == look.name)
            made = drawBall(name, glm::vec3(engine::rgb(look.a)), glm::vec3(engine::rgb(look.b)), look.pattern);
    for (const TrailLook& look : Trails)
        if (name == look.name)
            made = drawTrail(name, glm::vec3(engine::rgb(look.head)), glm::vec3(engine::rgb(look.tail)));
    // Unknown names get a plain grey striped ball, cached under that name like the others.
    if (!made)
        made = drawBall(name, glm::vec3(engine::rgb(0xB8BCC8)), glm::vec3(engine::rgb(0xE4E7EE)), Pattern::Stripes);
    drawn.emplace(name, made);
    return made;
}

engine::SpritePtr ShopIcons::Locked() {
    auto& drawn = cache();
    if (auto it = drawn.find("#locked"); it != drawn.end()) return it->second;
    engine::SpritePtr made = fromPrepared("#locked");
    if (!made) made = drawLocked();
    drawn.emplace("#locked", made);
    return made;
}

// Empties only the cache. If Prepare ran, its set remains, and the next lookup takes the sprite
// from there without a new drawing.
void ShopIcons::Clear() { cache().clear(); }

}  // namespace Pelkin::Shop::UI
