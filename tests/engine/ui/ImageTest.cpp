// Filled images: which part of the rectangle a fill amount covers.

#include "UiTestScene.h"

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiMeshBuilder.h"

#include <cmath>

using namespace engine;

namespace {

// Checks filled images at two levels: the raw triangles from fillTriangles, and the vertices
// UiSystem::buildDrawList emits for an Image on a canvas. Both levels add up triangle areas with
// triangleArea, whose absolute value makes the winding of a triangle irrelevant. The raw check
// also compares bounds, because an area alone cannot tell a left half from a right half. The last
// test uses the bounds of the drawn vertices to check how an image is fitted when its aspect is
// preserved.
float triangleArea(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

}  // namespace

TEST(FillGeometry, CoversTheFractionOfTheRectangleFromItsOrigin) {
    struct Case {
        const char* name;
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        float area;          // fraction of the rectangle
        glm::vec2 min, max;  // bounds of what is covered
    };
    // Centred on the origin, so x runs from -100 to 100 and y from -50 to 50, and half fills split
    // at 0. Its area of 20000 is the divisor in the sliver case: 0.5 * 100 * 100 * tan(0.36°) is
    // about 31.4, which leaves 0.99843 covered and not 0.999.
    const UiRect r{-100, -50, 200, 100};
    const Case cases[] = {
        {"horizontal 0", FillMethod::Horizontal, FillOrigin::Left, true, 0.f, 0.f, {}, {}},
        {"horizontal 0.5 from left", FillMethod::Horizontal, FillOrigin::Left, true, 0.5f, 0.5f, {-100, -50}, {0, 50}},
        {"horizontal 0.5 from right", FillMethod::Horizontal, FillOrigin::Right, true, 0.5f, 0.5f, {0, -50}, {100, 50}},
        {"horizontal 1", FillMethod::Horizontal, FillOrigin::Left, true, 1.f, 1.f, {-100, -50}, {100, 50}},
        {"vertical 0", FillMethod::Vertical, FillOrigin::Bottom, true, 0.f, 0.f, {}, {}},
        {"vertical 0.5 from bottom", FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, 0.5f, {-100, -50}, {100, 0}},
        {"vertical 0.5 from top", FillMethod::Vertical, FillOrigin::Top, true, 0.5f, 0.5f, {-100, 0}, {100, 50}},
        {"vertical 1", FillMethod::Vertical, FillOrigin::Top, true, 1.f, 1.f, {-100, -50}, {100, 50}},
        {"radial 0", FillMethod::Radial360, FillOrigin::Bottom, true, 0.f, 0.f, {}, {}},
        {"radial 0.5 clockwise from bottom",
         FillMethod::Radial360,
         FillOrigin::Bottom,
         true,
         0.5f,
         0.5f,
         {-100, -50},
         {0, 50}},
        {"radial 0.5 counter-clockwise",
         FillMethod::Radial360,
         FillOrigin::Bottom,
         false,
         0.5f,
         0.5f,
         {0, -50},
         {100, 50}},
        {"radial quarter from top", FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 0.25f, {0, 0}, {100, 50}},
        // The amount is a share of the turn: the missing 0.36 degrees at the left
        // edge are a thin triangle over a half width of 100.
        {"radial 0.999 leaves a sliver",
         FillMethod::Radial360,
         FillOrigin::Left,
         true,
         0.999f,
         1.f - 0.5f * 100.f * 100.f * std::tan(glm::radians(0.36f)) / 20000.f,
         {-100, -50},
         {100, 50}},
        {"radial 1", FillMethod::Radial360, FillOrigin::Right, true, 1.f, 1.f, {-100, -50}, {100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FillTriangles t = fillTriangles(r, c.method, c.origin, c.amount, c.clockwise);
        float area = 0.f;
        // Seeded inside out so that the first point replaces both. With no triangles they stay
        // that way, which is why the bounds are compared only for non-empty fills.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < t.count; ++i)
            for (const glm::vec2& p : t.triangles[static_cast<std::size_t>(i)]) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        for (int i = 0; i < t.count; ++i) {
            const auto& tri = t.triangles[static_cast<std::size_t>(i)];
            // Unsigned areas simply add up, so overlapping triangles would push the sum above the
            // expected share and gaps would pull it below.
            area += triangleArea(tri[0], tri[1], tri[2]);
        }
        // The tolerance is a share of the rectangle, small enough to tell the sliver's 0.99843
        // from a plain 0.999.
        EXPECT_NEAR(area / (r.width * r.height), c.area, 1e-4f);
        // The exact comparison works because the empty cases store a literal zero. An empty fill
        // must give no triangles at all, not degenerate ones whose area happens to be zero; its
        // bounds in the table are placeholders.
        if (c.area == 0.f) {
            EXPECT_EQ(t.count, 0);
            continue;
        }
        EXPECT_NEAR(lo.x, c.min.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.min.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
    }
}

TEST_F(UiTest, FilledImageDrawsItsFillOnScreenAndClampsTheAmount) {
    Canvas& canvas = makeCanvas({540, 960});  // scale 0.5: the 200 × 200 ring covers 100 × 100 pixels
    Image& ring = box("ring", canvas.transform(), {0, 0}, {200, 200});
    ring.sprite = Sprite::ring(24);
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = FillOrigin::Top;
    // Builds a new list on each call, so it sees the fill amount set just before. Vertices are
    // read as consecutive triples, and i + 2 < size() avoids the unsigned wrap that size() - 2
    // would give on an empty list. The result measures geometry, so transparent parts of the
    // sprite count too.
    auto drawnArea = [] {
        UiDrawList list;
        UiSystem::buildDrawList(list);
        float area = 0.f;
        for (std::size_t i = 0; i + 2 < list.vertices.size(); i += 3)
            area +=
                triangleArea(list.vertices[i].position, list.vertices[i + 1].position, list.vertices[i + 2].position);
        return area;
    };
    // Amounts outside 0 to 1 read back as the nearer end. NaN is listed separately because it
    // compares false with both ends, so a plain clamp would let it through; it must read as 0 and
    // draw nothing.
    const struct {
        float set, read, area;
    } cases[] = {{0.f, 0.f, 0.f},      {0.5f, 0.5f, 5000.f}, {1.f, 1.f, 10000.f},
                 {1.5f, 1.f, 10000.f}, {-2.f, 0.f, 0.f},     {std::nanf(""), 0.f, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        ring.setFillAmount(c.set);
        EXPECT_EQ(ring.fillAmount(), c.read);
        EXPECT_NEAR(drawnArea(), c.area, 0.5f);
    }
}

TEST_F(UiTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    Canvas& canvas = makeCanvas({1080, 1920});
    Image& image = box("picture", canvas.transform(), {0, 0}, {300, 300});
    // Two pixels of four bytes each make the 8 bytes, giving a sprite with a 2:1 aspect.
    image.sprite = Sprite::fromTexture(std::make_shared<Texture>("wide", 2, 1, std::vector<std::uint8_t>(8, 255)));
    for (const bool preserve : {false, true}) {
        SCOPED_TRACE(preserve);
        image.preserveAspect = preserve;
        UiDrawList list;
        UiSystem::buildDrawList(list);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const UiVertex& v : list.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        EXPECT_NEAR(hi.x - lo.x, 300.f, 0.01f);
        // Fitting 2:1 into 300 × 300 keeps the full width and halves the height; without the flag
        // the sprite is stretched over the whole square.
        EXPECT_NEAR(hi.y - lo.y, preserve ? 150.f : 300.f, 0.01f);
        // Holds in both modes: the fitted strip runs from 885 to 1035, around the same middle as
        // the full square.
        EXPECT_NEAR((lo.y + hi.y) * 0.5f, 960.f, 0.01f) << "centred";
        // Fatal, because the next line indexes the first batch.
        ASSERT_FALSE(list.batches.empty());
        EXPECT_EQ(list.batches[0].texture, image.sprite->texture.get());
    }
}
