/*
 * Draws the interface icons as signed distance fields and packs them into the shared atlas.
 * SdfIcons::distance builds each icon from a few basic shapes, iconFields samples it into one byte
 * per texel, and iconUvs copies the cells into the atlas once and remembers where they went. Both
 * atlas and uvRect go through iconUvs, so whichever is called first does the packing.
 * prepareInBackground can be called earlier to start the sampling, since it works on the same
 * Prepared object that the packing reads.
 */
#include "engine/ui/SdfIcons.h"

#include "engine/async/Prepared.h"
#include "engine/ui/UiAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

using glm::vec2;

constexpr int kCell = 128;       // texels per icon side
constexpr float kSpread = 12;    // texels of distance kept either side of the edge
// The cell spans -1.2 to 1.2, so one icon unit is 64 / 1.2, about 53.3 texels, and the 0.2 left
// around the -1..1 range is about 10.7 texels.
constexpr float kMargin = 1.2f;  // cell half-width in icon units

float circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// Negative inside, zero on the edge, positive outside. The radius is taken off the straight core
// and added back at the end, so rounding the corners does not change the outer size given by half.
float box(vec2 p, vec2 c, vec2 half, float radius = 0.f) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

float capsule(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // Clamping the projection to the segment is what makes the ends round. The two end points must
    // differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
    return glm::length(pa - ba * h) - r;
}

// Distance to a closed outline, which may be concave as the star is. It keeps the smallest squared
// distance to an edge, takes one root at the end, and flips the sign for each edge crossed, so an
// odd count means inside. Neighbouring corners must differ, because each edge is divided by its
// squared length.
template <std::size_t N>
float polygon(vec2 p, const std::array<vec2, N>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const vec2 e = v[j] - v[i];
        const vec2 w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, glm::dot(b, b));
        // One end is tested with >= and the other with <, so a corner shared by two edges is not
        // counted twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Shapes combine by min and max of their distances: union, removal of b, and overlap. For a point
// 0.3 inside a and 0.1 inside b, cut gives max(-0.3, 0.1) = 0.1, which is outside. The sign and
// the edge stay right, though away from the edge the value may be smaller than the true distance.
float unite(float a, float b) { return std::min(a, b); }
float cut(float a, float b) { return std::max(a, -b); }
float both(float a, float b) { return std::max(a, b); }

// Turns the sample point backwards, which makes the shape measured with it appear turned
// counter-clockwise by the angle.
vec2 rotate(vec2 p, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

float speaker(vec2 p) {
    const float body = box(p, {-0.58f, 0.f}, {0.16f, 0.24f}, 0.04f);
    // The cone starts at x -0.46 while the body reaches -0.42, so the two overlap and leave no
    // seam.
    const float cone = polygon(
        p, std::array<vec2, 4>{vec2(-0.46f, -0.24f), vec2(-0.02f, -0.62f), vec2(-0.02f, 0.62f), vec2(-0.46f, 0.24f)});
    return unite(body, cone);
}

// A stroke of half-width thickness, centred on the +x direction and reaching halfAngle radians to
// each side; the absolute angle folds the lower half onto the upper one.
float arc(vec2 p, vec2 c, float r, float thickness, float halfAngle) {
    const vec2 q = p - c;
    const float ring = std::abs(glm::length(q) - r) - thickness;
    const float angle = std::abs(std::atan2(q.y, q.x));
    if (angle <= halfAngle) return ring;
    // Past the ends: distance to the rounded end caps.
    const vec2 end(std::cos(halfAngle) * r, std::sin(halfAngle) * r * (q.y < 0.f ? -1.f : 1.f));
    return glm::length(q - end) - thickness;
}

float phone(vec2 p) {
    const float outer = box(p, {0.f, 0.f}, {0.3f, 0.58f}, 0.1f);
    const float screen = box(p, {0.f, 0.04f}, {0.19f, 0.4f}, 0.03f);
    return cut(outer, screen);
}

float star(vec2 p, float outer, float inner) {
    std::array<vec2, 10> v{};
    for (std::size_t i = 0; i < 10; ++i) {
        // Corners go round in steps of 36 degrees from straight up, with outer and inner radii
        // alternating, so one point faces upwards.
        const float a = std::numbers::pi_v<float> * 0.5f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.f;
        const float r = i % 2 == 0 ? outer : inner;
        v[i] = vec2(std::cos(a), std::sin(a)) * r;
    }
    return polygon(p, v);
}

}  // namespace

float SdfIcons::distance(IconId icon, vec2 p) {
    switch (icon) {
        case IconId::Coin: {
            float d = circle(p, {0, 0}, 0.88f);
            // The absolute value turns the circle's edge into a ring, here a groove from radius
            // 0.605 to 0.715.
            d = cut(d, std::abs(circle(p, {0, 0}, 0.66f)) - 0.055f);
            return cut(d, star(p, 0.42f, 0.19f));
        }
        case IconId::Key: {
            float d = cut(circle(p, {-0.5f, 0.f}, 0.36f), circle(p, {-0.5f, 0.f}, 0.15f));
            // The shaft starts at x -0.3, beyond the hole's edge at -0.35, so adding it after the
            // cut does not fill the hole.
            d = unite(d, box(p, {0.2f, 0.f}, {0.5f, 0.09f}, 0.02f));
            d = unite(d, box(p, {0.5f, -0.2f}, {0.07f, 0.16f}, 0.02f));
            return unite(d, box(p, {0.72f, -0.16f}, {0.07f, 0.12f}, 0.02f));
        }
        case IconId::Chest: {
            float body = box(p, {0.f, -0.3f}, {0.85f, 0.45f}, 0.08f);
            float lid = box(p, {0.f, 0.38f}, {0.85f, 0.3f}, 0.22f);
            // Squares off the lid's lower corners, which the large radius has rounded along with
            // the upper ones.
            lid = unite(lid, box(p, {0.f, 0.2f}, {0.85f, 0.12f}));
            float d = cut(unite(body, lid), box(p, {0.f, 0.1f}, {0.9f, 0.035f}));
            // Order matters: the larger box first clears the space, then the smaller plate goes in
            // and leaves a gap of 0.06 around it. The keyhole has to be cut last.
            d = cut(d, box(p, {0.f, 0.08f}, {0.19f, 0.24f}, 0.05f));
            d = unite(d, box(p, {0.f, 0.08f}, {0.13f, 0.18f}, 0.04f));
            return cut(d, unite(circle(p, {0.f, 0.13f}, 0.045f), box(p, {0.f, 0.04f}, {0.02f, 0.06f})));
        }
        case IconId::Lock: {
            const float body = box(p, {0.f, -0.3f}, {0.62f, 0.48f}, 0.12f);
            float shackle = std::abs(circle(p, {0.f, 0.22f}, 0.38f)) - 0.1f;
            // Keeps the ring only above y 0.22; the two boxes below continue it as straight legs
            // down into the body.
            shackle = both(shackle, -(p.y - 0.22f));
            shackle = unite(shackle, box(p, {-0.38f, 0.12f}, {0.1f, 0.12f}));
            shackle = unite(shackle, box(p, {0.38f, 0.12f}, {0.1f, 0.12f}));
            float d = unite(body, shackle);
            return cut(d, unite(circle(p, {0.f, -0.2f}, 0.12f), box(p, {0.f, -0.4f}, {0.05f, 0.15f})));
        }
        case IconId::Play:
            // Subtracting a constant grows the outline by that much and rounds its corners.
            return polygon(p, std::array<vec2, 3>{vec2(-0.5f, -0.72f), vec2(-0.5f, 0.72f), vec2(0.78f, 0.f)}) - 0.06f;
        case IconId::Gear: {
            float d = circle(p, {0, 0}, 0.6f);
            for (int i = 0; i < 8; ++i) {
                // Each turn measures the same tooth at the top, giving eight teeth 45 degrees
                // apart; they start at 0.52, inside the 0.6 disc, so they join it.
                const vec2 q = rotate(p, static_cast<float>(i) * std::numbers::pi_v<float> / 4.f);
                d = unite(d, box(q, {0.f, 0.7f}, {0.14f, 0.18f}, 0.04f));
            }
            return cut(d, circle(p, {0, 0}, 0.26f));
        }
        case IconId::SoundOn: {
            float d = speaker(p);
            d = unite(d, arc(p, {-0.02f, 0.f}, 0.38f, 0.07f, 0.85f));
            return unite(d, arc(p, {-0.02f, 0.f}, 0.7f, 0.07f, 0.85f));
        }
        case IconId::SoundOff: {
            float d = speaker(p);
            d = unite(d, capsule(p, {0.28f, -0.26f}, {0.8f, 0.26f}, 0.075f));
            return unite(d, capsule(p, {0.28f, 0.26f}, {0.8f, -0.26f}, 0.075f));
        }
        case IconId::VibrationOn: {
            float d = phone(p);
            for (float side : {-1.f, 1.f}) {
                d = unite(d, capsule(p, {side * 0.52f, -0.3f}, {side * 0.52f, 0.3f}, 0.06f));
                d = unite(d, capsule(p, {side * 0.76f, -0.18f}, {side * 0.76f, 0.18f}, 0.06f));
            }
            return d;
        }
        case IconId::VibrationOff: {
            float d = phone(p);
            for (float side : {-1.f, 1.f}) d = unite(d, capsule(p, {side * 0.52f, -0.3f}, {side * 0.52f, 0.3f}, 0.06f));
            // The wider cut comes before the thinner slash, which leaves a clear gap of 0.09 on
            // each side of the stroke.
            d = cut(d, capsule(p, {-0.78f, 0.78f}, {0.78f, -0.78f}, 0.16f));
            return unite(d, capsule(p, {-0.72f, 0.72f}, {0.72f, -0.72f}, 0.07f));
        }
        case IconId::ShoppingCart: {
            float d = polygon(p, std::array<vec2, 4>{vec2(-0.55f, 0.45f), vec2(0.85f, 0.45f), vec2(0.65f, -0.15f),
                                                     vec2(-0.4f, -0.15f)}) -
                      0.03f;
            // Consecutive strokes share their end points, so the round caps form smooth joints.
            d = unite(d, capsule(p, {-0.92f, 0.66f}, {-0.66f, 0.66f}, 0.07f));
            d = unite(d, capsule(p, {-0.66f, 0.66f}, {-0.42f, -0.32f}, 0.07f));
            d = unite(d, capsule(p, {-0.42f, -0.32f}, {0.7f, -0.32f}, 0.07f));
            d = unite(d, circle(p, {-0.28f, -0.6f}, 0.14f));
            return unite(d, circle(p, {0.52f, -0.6f}, 0.14f));
        }
        case IconId::VideoCamera: {
            const float body = box(p, {-0.2f, 0.f}, {0.55f, 0.42f}, 0.12f);
            const float lens = polygon(p, std::array<vec2, 4>{vec2(0.38f, -0.12f), vec2(0.9f, -0.42f),
                                                              vec2(0.9f, 0.42f), vec2(0.38f, 0.12f)}) -
                               0.03f;
            return unite(body, lens);
        }
        case IconId::CheckMark:
            // Both strokes meet at (-0.2, -0.42), where their equal radii make a round corner.
            return unite(capsule(p, {-0.62f, 0.02f}, {-0.2f, -0.42f}, 0.13f),
                         capsule(p, {-0.2f, -0.42f}, {0.66f, 0.5f}, 0.13f));
        case IconId::Close:
            return unite(capsule(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.13f),
                         capsule(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.13f));
        case IconId::Arrow: {
            const float shaft = capsule(p, {-0.72f, 0.f}, {0.3f, 0.f}, 0.12f);
            const float head =
                polygon(p, std::array<vec2, 3>{vec2(0.1f, 0.55f), vec2(0.82f, 0.f), vec2(0.1f, -0.55f)}) - 0.05f;
            return unite(shaft, head);
        }
        case IconId::Star:
            return star(p, 0.95f, 0.42f) - 0.04f;
        case IconId::Count:
            break;
    }
    // One unit is far outside any edge, so a value without a shape would sample as empty.
    return 1.f;
}

namespace {

// Count has to stay the last enumerator: it sizes the field buffer and the table of atlas places.
constexpr std::size_t kIconCount = static_cast<std::size_t>(IconId::Count);

// Every icon's field, cell after cell (rows bottom up): pure arithmetic, so it may run on a worker.
std::vector<std::uint8_t> iconFields() {
    std::vector<std::uint8_t> fields(kIconCount * kCell * kCell);
    std::size_t at = 0;
    for (std::size_t i = 0; i < kIconCount; ++i)
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Icon space -1..1 spans the middle of the cell, leaving room
                // for the field outside the shapes' edges; texel centres sample it.
                const vec2 p = vec2((static_cast<float>(x) + 0.5f) / kCell * 2.f - 1.f,
                                    (static_cast<float>(y) + 0.5f) / kCell * 2.f - 1.f) *
                               kMargin;
                const float texels = SdfIcons::distance(static_cast<IconId>(i), p) * (kCell * 0.5f / kMargin);
                // The edge maps to 0.5 and 12 texels either way reach 0 outside or 1 inside. A
                // distance of 0.1 is about 5.3 texels, giving 0.278 and a byte of 71.
                const float v = std::clamp(0.5f - texels / (2.f * kSpread), 0.f, 1.f);
                fields[at++] = static_cast<std::uint8_t>(std::lround(v * 255.f));
            }
    return fields;
}

Prepared<std::vector<std::uint8_t>>& preparedFields() {
    static Prepared<std::vector<std::uint8_t>> fields(&iconFields);
    return fields;
}

// Where each icon sits in the shared atlas; packed on first use.
const std::array<glm::vec4, kIconCount>& iconUvs() {
    // The static initializer runs the packing once, even if several threads arrive together.
    static const auto uvs = [] {
        std::array<glm::vec4, kIconCount> out{};
        const std::vector<std::uint8_t>& fields = preparedFields().get();
        for (std::size_t i = 0; i < out.size(); ++i) {
            glm::ivec2 at;
            // When the atlas has no room, this icon and the ones after it keep an all-zero
            // rectangle.
            if (!UiAtlas::allocate(kCell, kCell, at)) break;
            // The offset relies on iconFields writing icon by icon, then row by row.
            const std::uint8_t* cell = fields.data() + i * kCell * kCell;
            for (int y = 0; y < kCell; ++y)
                for (int x = 0; x < kCell; ++x) UiAtlas::set(at.x + x, at.y + y, cell[y * kCell + x]);
            out[i] = UiAtlas::uvOf(at, {kCell, kCell});
        }
        return out;
    }();
    return uvs;
}

}  // namespace

void SdfIcons::prepareInBackground() { preparedFields().start(); }

const TexturePtr& SdfIcons::atlas() {
    // Called for its effect: the cells must be packed before the texture is handed out.
    iconUvs();
    return UiAtlas::texture();
}

glm::vec4 SdfIcons::uvRect(IconId icon) {
    // Values outside the enumerators, Count included, are clamped to the first or last icon, so
    // the table is not read out of bounds.
    const int i = std::clamp(static_cast<int>(icon), 0, static_cast<int>(IconId::Count) - 1);
    return iconUvs()[static_cast<std::size_t>(i)];
}

}  // namespace engine
