/*
 * Turns the cameras, renderers, glyph runs, trails and particles found in the render registry into
 * one flat DrawList per frame, and hands it to the active device. Graphics::renderFrame drives it:
 * it remembers the screen size, has buildDrawList fill the list camera by camera, executes the
 * list and then runs the overlays on top. Each camera pass refers to its batches by start index
 * and count in vectors shared by all passes, so the helpers must only append, and one pass must be
 * finished before the next begins. Device, scratch vectors, statistics and overlays live in a
 * single state object with no locking, so calls must not overlap.
 */
#include "engine/render/Graphics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphRun.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// One visible mesh for the camera being built. It holds plain pointers to the mesh and texture, as
// do the batches made from it, so both must stay alive until the device has executed the list.
struct Item {
    const Mesh* mesh;
    DrawState state;
    float distance;  // along the view, for transparent ordering
    InstanceData instance;
};

// A glyph run placed for one camera: where its local origin lands and the world vectors of one local unit
// along its x and y.
struct GlyphItem {
    const GlyphRun* run;
    glm::vec3 origin;
    glm::vec3 axisX;
    glm::vec3 axisY;
    float distance;  // along the view, for ordering among the transparent items
};

// Everything that survives between frames. The vectors are scratch space that is cleared and
// refilled instead of recreated, so their memory is reused.
struct GraphicsState {
    NullDevice nullDevice;
    RenderDevice* device = nullptr;
    DrawList list;
    std::vector<Camera*> cameras;
    std::vector<Item> items;
    // Indices into `items`: the opaque ones first, then the blended ones.
    std::vector<std::uint32_t> order;
    std::vector<GlyphItem> glyphs;
    FrameStats stats;
    // Size given to the last renderFrame, zero before the first; saveScreenshot depends on it.
    int screenW = 0;
    int screenH = 0;
    struct OverlayEntry {
        int id;
        int order;
        Graphics::Overlay draw;
    };
    // Kept sorted by ascending `order`, which is also the drawing order.
    std::vector<OverlayEntry> overlays;
    int lastOverlayId = 0;
};

// Built on first use, so code that runs during static initialisation can already reach it.
GraphicsState& g() {
    static GraphicsState s;
    return s;
}

using Planes = std::array<glm::vec4, 6>;

// A point is inside the view when its clip coordinates satisfy -w <= x, y, z <= w. Each of those
// six tests is a sum or difference of two matrix rows, giving planes whose positive side faces
// inwards. They are not normalised, so only the sign of a plane test means anything, not its size.
Planes frustumPlanes(const glm::mat4& m) {
    // glm stores columns, so a row is gathered across the four of them.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

// Tests only the box corner that lies farthest along each plane's normal: if even that one is
// behind the plane, the whole box is. For the plane x + 5 >= 0, a box from x = -8 to -6 gives -6 +
// 5 = -1 and is dropped, while one reaching -4 gives 1 and stays. A box near a frustum edge may be
// kept although it is not visible, which costs a draw but loses nothing.
bool outside(const Planes& planes, const Bounds& b) {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        const glm::vec3 far(n.x >= 0.f ? b.max.x : b.min.x, n.y >= 0.f ? b.max.y : b.min.y,
                            n.z >= 0.f ? b.max.z : b.min.z);
        if (glm::dot(n, far) + p.w < 0.f) return true;
    }
    return false;
}

// The material's colour is left out on purpose: it travels with each instance, so objects that
// differ only in colour still share a draw.
DrawState stateOf(const Material& m) {
    DrawState s;
    s.shader = m.shader;
    s.texture = m.texture.get();
    s.blend = m.blend;
    s.doubleSided = m.doubleSided;
    s.fog = m.fog;
    s.specular = m.specular;
    s.glossiness = m.glossiness;
    s.rim = m.rim;
    s.emission = m.emission;
    s.uvTransform = {m.textureScale, m.textureOffset};
    return s;
}

// Orders opaque items so that equal meshes and states sit together.
bool opaqueBefore(const Item& a, const Item& b) {
    // Addresses serve merely as grouping keys; their order has no meaning. Blend mode is not
    // compared because only opaque items get here. State fields not compared here cannot cause a
    // wrong merge, since emitBatches checks the whole state; they can only split a batch.
    if (a.state.shader != b.state.shader) return a.state.shader < b.state.shader;
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.state.texture != b.state.texture) return a.state.texture < b.state.texture;
    if (a.state.doubleSided != b.state.doubleSided) return a.state.doubleSided < b.state.doubleSided;
    if (a.state.rim != b.state.rim) return a.state.rim < b.state.rim;
    if (a.state.specular != b.state.specular) return a.state.specular < b.state.specular;
    if (a.state.emission != b.state.emission) return a.state.emission < b.state.emission;
    return a.distance < b.distance;  // front to back saves fill on the rest
}

// Clamps first, because colours may lie outside 0..1, then adds a half so the conversion rounds:
// 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.5, cut to 255.
glm::u8vec4 toBytes(glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.f, 1.f) * 255.f + 0.5f); }

// Places a run for the camera; false when there is nothing to see: no glyphs, outside the frustum, or a
// run in its plane seen from behind (it would read mirrored).
bool placeGlyphRun(const GlyphRun& run, const Planes& planes, glm::vec3 cameraPosition, glm::vec3 forward,
                   glm::vec3 right, glm::vec3 up, GlyphItem& out) {
    if (!run.transform || !run.texture || run.quads.empty()) return false;
    const glm::mat4 model = run.transform->localToWorldMatrix();
    out.origin = glm::vec3(model[3]);
    // A billboard takes its directions from the camera but its size from the lengths of the
    // object's axes, so scaling the object works while its rotation has no effect.
    if (run.billboard) {
        out.axisX = right * glm::length(glm::vec3(model[0]));
        out.axisY = up * glm::length(glm::vec3(model[1]));
    } else {
        out.axisX = glm::vec3(model[0]);
        out.axisY = glm::vec3(model[1]);
        // The object's +z must point away from the camera. For an unrotated run at the origin, a
        // camera at z = -10 gives -10 and sees it; one at z = 10 gives 10 and does not. Exactly
        // edge-on gives 0 and is dropped too.
        if (glm::dot(cameraPosition - out.origin, glm::vec3(model[2])) >= 0.f) return false;
    }
    const glm::vec2 mid = (run.boundsMin + run.boundsMax) * 0.5f;
    const glm::vec2 half = (run.boundsMax - run.boundsMin) * 0.5f;
    const glm::vec3 centre = out.origin + out.axisX * mid.x + out.axisY * mid.y;
    // Absolute values turn the tilted rectangle into the half size of an axis-aligned box: an x
    // axis of (0.6, 0, 0.8) with half width 5 reaches 3 along world x and 4 along world z.
    const glm::vec3 extent = glm::abs(out.axisX) * half.x + glm::abs(out.axisY) * half.y;
    Bounds box;
    box.min = centre - extent;
    box.max = centre + extent;
    box.empty = false;
    if (outside(planes, box)) return false;
    out.run = &run;
    // Measured like the distance of mesh items, from the centre along the view, because
    // emitBatches compares the two.
    out.distance = glm::dot(centre - cameraPosition, forward);
    return true;
}

// Appends a placed run's quads (shadow layer first) to the glyph batch drawn before mesh batch `beforeBatch`.
void appendGlyphs(DrawList& list, CameraPass& pass, const GlyphItem& item, std::uint32_t beforeBatch) {
    const GlyphRun& run = *item.run;
    const Texture* texture = run.texture.get();
    // Looks only at batches of this pass. Without the check against firstGlyph, the first run of a
    // camera could be added to the previous camera's last batch.
    const GlyphBatch* last = list.glyphBatches.size() > pass.firstGlyph ? &list.glyphBatches.back() : nullptr;
    const bool extend = last && last->beforeBatch == beforeBatch && last->texture == texture && last->fog == run.fog &&
                        last->depthTest == run.depthTest;
    if (!extend) {
        list.glyphBatches.push_back(
            {static_cast<std::uint32_t>(list.glyphVertices.size()), 0u, texture, run.fog, run.depthTest, beforeBatch});
        ++pass.glyphCount;
    }
    const auto first = list.glyphVertices.size();
    // The field keeps a margin of a little under half its range around each glyph; wider would cut the quads.
    const float outline = std::clamp(run.outlineWidth, 0.f, 0.45f);
    // Writes all the run's quads once, moved by `offset`. A whole layer is finished before the
    // next starts, so the shadow of one letter never covers its neighbour. The shadow's softness
    // gets only what the outline leaves of 0.45: an outline of 0.3 allows at most 0.15.
    const auto layer = [&](glm::vec2 offset, glm::u8vec4 fill, glm::u8vec4 edge, glm::vec2 params) {
        const auto at = [&](float x, float y) { return item.origin + item.axisX * x + item.axisY * y; };
        for (const GlyphQuad& q : run.quads) {
            const glm::vec2 lo = q.min + offset, hi = q.max + offset;
            const GlyphVertex a{at(lo.x, lo.y), {q.uv.x, q.uv.y}, fill, edge, params};
            const GlyphVertex b{at(lo.x, hi.y), {q.uv.x, q.uv.w}, fill, edge, params};
            const GlyphVertex c{at(hi.x, hi.y), {q.uv.z, q.uv.w}, fill, edge, params};
            const GlyphVertex d{at(hi.x, lo.y), {q.uv.z, q.uv.y}, fill, edge, params};
            // Two triangles, a b c and a c d, without an index buffer: ten glyphs with a shadow
            // make 10 * 6 * 2 = 120 vertices.
            list.glyphVertices.push_back(a);
            list.glyphVertices.push_back(b);
            list.glyphVertices.push_back(c);
            list.glyphVertices.push_back(a);
            list.glyphVertices.push_back(c);
            list.glyphVertices.push_back(d);
        }
    };
    // The shadow is the outlined shape in one colour: a clear fill over an edge of the shadow's colour.
    if (run.shadow)
        layer(run.shadowOffset, glm::u8vec4(0), toBytes(run.shadowColor),
              {outline, std::clamp(run.shadowSoftness, 0.f, 0.45f - outline)});
    layer({0.f, 0.f}, toBytes(run.color), toBytes(outline > 0.f ? run.outlineColor : glm::vec4(0.f)), {outline, 0.f});
    // Added at the end so that it counts both layers, whether the batch is new or extended.
    list.glyphBatches.back().vertexCount += static_cast<std::uint32_t>(list.glyphVertices.size() - first);
}

// Mesh batches of the ordered items; the glyph runs (back to front) go among the transparent ones, each
// before the first item nearer than itself, so a nearer glass panel tints a farther label.
void emitBatches(DrawList& list, CameraPass& pass, const std::vector<Item>& items,
                 const std::vector<std::uint32_t>& order, std::size_t opaqueCount,
                 const std::vector<GlyphItem>& glyphs) {
    // Both sequences run from far to near, so one cursor is enough to merge them. With blended
    // items at 20 and 10 and a label at 15, the label is passed over at 20 and placed before the
    // item at 10.
    std::size_t nextGlyph = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const Item& it = items[order[k]];
        // Set when a glyph batch was placed just before this item. The item must then open a new
        // mesh batch even if it matches the last one: joining that batch would draw it before the
        // label that lies behind it.
        bool split = false;
        // Glyphs are held back until the opaque items are through, as they blend over what is
        // already drawn. Runs without depth test are sorted last, so the first one stops the
        // cursor here.
        while (k >= opaqueCount && nextGlyph < glyphs.size() && glyphs[nextGlyph].run->depthTest &&
               glyphs[nextGlyph].distance > it.distance) {
            appendGlyphs(list, pass, glyphs[nextGlyph++], static_cast<std::uint32_t>(list.batches.size()));
            split = true;
        }
        // Only the latest batch of this pass can grow, so equal items share a draw only when they
        // are neighbours in `order`.
        const bool extend = !split && list.batches.size() > pass.firstBatch && list.batches.back().mesh == it.mesh &&
                            list.batches.back().state == it.state;
        if (!extend) {
            MeshBatch b;
            b.mesh = it.mesh;
            b.state = it.state;
            // Instances are appended in the same order as the batches, which keeps each batch's
            // instances in one contiguous range.
            b.firstInstance = static_cast<std::uint32_t>(list.instances.size());
            list.batches.push_back(b);
        }
        list.instances.push_back(it.instance);
        ++list.batches.back().instanceCount;
    }
    // What remains is nearer than every blended item, or is drawn over the world. The former get
    // the index just past the pass's last batch, meaning its end; this also covers a pass without
    // any meshes.
    for (; nextGlyph < glyphs.size(); ++nextGlyph)
        appendGlyphs(list, pass, glyphs[nextGlyph],
                     glyphs[nextGlyph].run->depthTest ? static_cast<std::uint32_t>(list.batches.size())
                                                      : GlyphBatch::kOverTheWorld);
}

void quadVertices(DrawList& list, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 ca, glm::vec4 cb,
                  glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
    // Triangles a b c and a c d; a, d carry colour ca, b, c colour cb.
    list.dynamicVertices.push_back({a, ua, ca});
    list.dynamicVertices.push_back({b, ub, cb});
    list.dynamicVertices.push_back({c, uc, cb});
    list.dynamicVertices.push_back({a, ua, ca});
    list.dynamicVertices.push_back({c, uc, cb});
    list.dynamicVertices.push_back({d, ud, ca});
}

// Gathers all systems with this blend mode and shape into at most one batch and returns the number
// of quads written. Particles are not sorted by distance; they follow the registry's order.
int addParticles(DrawList& list, CameraPass& pass, glm::vec3 right, glm::vec3 up, BlendMode blend, bool round) {
    const auto first = static_cast<std::uint32_t>(list.dynamicVertices.size());
    int count = 0;
    for (ParticleSystem* ps : detail::renderRegistry().particleSystems) {
        const ParticleSettings& s = ps->settings;
        if (s.blend != blend || s.round != round) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
            // Half the size, because the quad extends both ways from its centre: shrinking from
            // 0.4 to 0, a particle at half its life has size 0.2 and reaches 0.1 to each side.
            const float half = 0.5f * glm::mix(s.startSize, s.endSize, t);
            if (half <= 0.f) continue;
            const glm::vec4 color = glm::mix(s.startColor, s.endColor, t);
            const glm::vec3 r = right * half, u = up * half;
            quadVertices(list, p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u, color,
                         color, {0, 0}, {0, 1}, {1, 1}, {1, 0});
            ++count;
        }
    }
    const auto n = static_cast<std::uint32_t>(list.dynamicVertices.size()) - first;
    if (n > 0) {
        list.dynamicBatches.push_back({first, n, blend, round ? DynamicShape::RoundDot : DynamicShape::Square});
        ++pass.dynamicCount;
    }
    return count;
}

// Builds each trail as a strip of quads turned towards the camera, so it has to be rebuilt for
// every pass. Separate triangles let all trails of one blend mode share a batch without being
// joined to each other.
void addTrails(DrawList& list, CameraPass& pass, glm::vec3 cameraPos, BlendMode blend) {
    const auto first = static_cast<std::uint32_t>(list.dynamicVertices.size());
    const float now = static_cast<float>(Time::time());
    for (TrailRenderer* tr : detail::renderRegistry().trails) {
        if (tr->blend != blend) continue;
        const auto& pts = tr->trailPoints();
        if (pts.empty()) continue;
        // The lower bound keeps a trail time of zero from causing a division by zero below.
        const float life = std::max(tr->time, 1e-3f);
        // Starts at the object's present position instead of the newest stored point, so the
        // ribbon stays attached to the object.
        const glm::vec3 head = tr->transform().position();
        // Walk from the head (newest) to the tail (oldest).
        glm::vec3 prev = head;
        float prevT = 0.f;
        // The test happens before the decrement, so the unsigned index visits size - 1 down to 0
        // and then ends.
        for (std::size_t k = pts.size(); k-- > 0;) {
            const glm::vec3 cur = pts[k].position;
            const float curT = std::clamp((now - pts[k].birth) / life, 0.f, 1.f);
            const glm::vec3 seg = cur - prev;
            // Segments shorter than 1e-4 units have no dependable direction. `prev` stays where it
            // is, so a row of tiny steps adds up until it is long enough to draw.
            if (glm::dot(seg, seg) < 1e-8f) {
                prevT = std::max(prevT, 0.f);
                continue;
            }
            const glm::vec3 mid = (cur + prev) * 0.5f;
            // Perpendicular to both the segment and the line to the camera, so the ribbon shows
            // its full width.
            glm::vec3 side = glm::cross(seg, cameraPos - mid);
            const float len = glm::length(side);
            // The segment points straight at the camera and has no usable side, so dividing by
            // `len` would blow up. Here `prev` does move on, leaving out just this segment.
            if (len < 1e-6f) {
                prev = cur;
                prevT = curT;
                continue;
            }
            side /= len;
            const float w0 = 0.5f * glm::mix(tr->startWidth, tr->endWidth, prevT);
            const float w1 = 0.5f * glm::mix(tr->startWidth, tr->endWidth, curT);
            const glm::vec4 c0 = glm::mix(tr->startColor, tr->endColor, prevT);
            const glm::vec4 c1 = glm::mix(tr->startColor, tr->endColor, curT);
            // The first texture coordinate is the age fraction along the trail, the second runs
            // from 0 to 1 across it. Colours and widths at `prev` equal those at the end of the
            // segment before, so fading and tapering continue smoothly.
            quadVertices(list, prev - side * w0, cur - side * w1, cur + side * w1, prev + side * w0, c0, c1,
                         {prevT, 0.f}, {curT, 0.f}, {curT, 1.f}, {prevT, 1.f});
            prev = cur;
            prevT = curT;
        }
    }
    const auto n = static_cast<std::uint32_t>(list.dynamicVertices.size()) - first;
    if (n > 0) {
        list.dynamicBatches.push_back({first, n, blend, DynamicShape::Ribbon});
        ++pass.dynamicCount;
    }
}

}  // namespace

// The device is not owned: it must outlive its use here, or be replaced first. Null switches back
// to the null device.
void Graphics::setDevice(RenderDevice* device) { g().device = device; }

RenderDevice& Graphics::device() { return g().device ? *g().device : g().nullDevice; }

// Needs no device, only the registry and the settings. Replaces the contents of `list` and resets
// the statistics, which then add up over all cameras: an object seen by two cameras counts twice.
void Graphics::buildDrawList(int screenWidth, int screenHeight, DrawList& list) {
    GraphicsState& s = g();
    auto& reg = detail::renderRegistry();
    list.clear();
    s.stats = FrameStats{};
    // Sorts a copy, leaving the registry's own order alone.
    s.cameras.assign(reg.cameras.begin(), reg.cameras.end());
    // Insertion sort: stable like std::stable_sort but without its scratch
    // buffer, which would be a heap allocation every frame; cameras are few.
    const auto before = [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        // Cameras that draw into a texture go first, so their pictures are complete when a screen
        // camera shows them.
        if (ta != tb) return ta;
        return a->depth < b->depth;
    };
    for (std::size_t i = 1; i < s.cameras.size(); ++i)
        for (std::size_t j = i; j > 0 && before(s.cameras[j], s.cameras[j - 1]); --j)
            std::swap(s.cameras[j], s.cameras[j - 1]);
    const RenderSettings& settings = RenderSettings::current();
    const Light* light = Light::main();

    for (Camera* cam : s.cameras) {
        CameraPass pass;
        pass.target = cam->targetTexture.get();
        pass.width = pass.target ? pass.target->width() : screenWidth;
        pass.height = pass.target ? pass.target->height() : screenHeight;
        // A target without area would also divide by zero in the aspect ratio; such a camera adds
        // no pass.
        if (pass.width <= 0 || pass.height <= 0) continue;
        pass.clearMode = cam->clearMode;
        pass.clearColor = cam->clearColor;
        const glm::mat4 view = cam->viewMatrix();
        pass.viewProjection =
            cam->projectionMatrix(static_cast<float>(pass.width) / static_cast<float>(pass.height)) * view;
        pass.cameraPosition = cam->transform().position();
        const glm::vec3 forward = cam->transform().forward();
        // Without a light the pass keeps its black default light colour, leaving ambient light
        // alone.
        if (light) {
            pass.lightDirection = glm::normalize(light->transform().forward());
            pass.lightColor = light->color * light->intensity;
        }
        pass.ambient = settings.ambient;
        pass.fogColor = settings.fogColor;
        // The end is kept at least 0.001 beyond the start so the range never has zero length.
        // Disabled fog starts so far away that no ordinary scene reaches it.
        pass.fogRange = settings.fogEnabled
                            ? glm::vec2(settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 1e-3f))
                            : glm::vec2(1e9f, 2e9f);
        // The three start indices must be taken before anything is appended for this camera. The
        // batch count is later found by subtraction, while the helpers count glyph and dynamic
        // batches themselves.
        pass.firstBatch = static_cast<std::uint32_t>(list.batches.size());
        pass.firstDynamic = static_cast<std::uint32_t>(list.dynamicBatches.size());
        pass.firstGlyph = static_cast<std::uint32_t>(list.glyphBatches.size());
        // Camera-facing axes for particles and billboards.
        const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
        const glm::vec3 up(view[0][1], view[1][1], view[2][1]);

        const Planes planes = frustumPlanes(pass.viewProjection);
        s.items.clear();
        for (MeshRenderer* r : reg.meshRenderers) {
            const MeshPtr& mesh = r->mesh();
            const MaterialPtr& material = r->sharedMaterial();
            // Renderers with nothing to draw appear in neither the visible nor the culled count.
            if (!mesh || !material || mesh->indices().empty()) continue;
            const glm::mat4 model = r->transform().localToWorldMatrix();
            const Bounds wb = mesh->bounds().transformed(model);
            if (outside(planes, wb)) {
                ++s.stats.culledRenderers;
                continue;
            }
            ++s.stats.visibleRenderers;
            s.items.push_back({mesh.get(),
                               stateOf(*material),
                               glm::dot(wb.center() - pass.cameraPosition, forward),
                               {model, material->color}});
        }
        // Opaque first (sorted for batching), then blended back to front.
        s.order.clear();
        // Sorting small indices avoids moving whole items, each of which carries a matrix and a
        // draw state.
        for (std::uint32_t i = 0; i < s.items.size(); ++i)
            if (s.items[i].state.blend == BlendMode::Opaque) s.order.push_back(i);
        std::sort(s.order.begin(), s.order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return opaqueBefore(s.items[a], s.items[b]); });
        const std::size_t opaqueCount = s.order.size();
        for (std::uint32_t i = 0; i < s.items.size(); ++i)
            if (s.items[i].state.blend != BlendMode::Opaque) s.order.push_back(i);
        // Starts after the opaque items, whose order is already settled.
        std::sort(s.order.begin() + static_cast<std::ptrdiff_t>(opaqueCount), s.order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return s.items[a].distance > s.items[b].distance; });
        s.glyphs.clear();
        for (detail::GlyphRunSource* source : reg.glyphRuns) {
            // The pointer is kept in `s.glyphs` until emitBatches has run, so a source must leave
            // its run in place while the other sources are being asked.
            const GlyphRun* run = source->currentGlyphRun();
            GlyphItem item{};
            if (!run || !placeGlyphRun(*run, planes, pass.cameraPosition, forward, right, up, item)) continue;
            s.glyphs.push_back(item);
            s.stats.glyphs += static_cast<int>(run->quads.size());
        }
        // Back to front, the ones drawn over the world after all the others.
        std::sort(s.glyphs.begin(), s.glyphs.end(), [](const GlyphItem& a, const GlyphItem& b) {
            // emitBatches relies on this: a run without depth test placed earlier would hold up
            // all the runs after it.
            if (a.run->depthTest != b.run->depthTest) return a.run->depthTest;
            return a.distance > b.distance;
        });
        emitBatches(list, pass, s.items, s.order, opaqueCount, s.glyphs);
        pass.batchCount = static_cast<std::uint32_t>(list.batches.size()) - pass.firstBatch;
        // Up to six dynamic batches per pass: two for trails, then four for particles, square ones
        // before round ones.
        addTrails(list, pass, pass.cameraPosition, BlendMode::Transparent);
        addTrails(list, pass, pass.cameraPosition, BlendMode::Additive);
        for (const bool round : {false, true}) {
            s.stats.particles += addParticles(list, pass, right, up, BlendMode::Transparent, round);
            s.stats.particles += addParticles(list, pass, right, up, BlendMode::Additive, round);
        }
        // The pass is copied into the list, so its counts must be final by now.
        list.passes.push_back(pass);
    }
    s.stats.drawCalls = list.drawCalls();
}

void Graphics::renderFrame(int screenWidth, int screenHeight) {
    GraphicsState& s = g();
    s.screenW = screenWidth;
    s.screenH = screenHeight;
    buildDrawList(screenWidth, screenHeight, s.list);
    // Replaces the number estimated from the list with the one the device reports.
    s.stats.drawCalls = device().execute(s.list);
    // Overlays come after the 3D picture, lowest order first. A draw callback must not add or
    // remove overlays, since that would change the vector being walked.
    for (auto& overlay : s.overlays) overlay.draw(screenWidth, screenHeight);
}

int Graphics::addOverlay(int order, Overlay overlay) {
    GraphicsState& s = g();
    const int id = ++s.lastOverlayId;
    // Finds the first entry with a higher order, so equal orders keep the sequence in which they
    // were added: with 0, 10, 10 present, a new 5 goes second and a new 10 goes last.
    auto at = std::find_if(s.overlays.begin(), s.overlays.end(), [&](const auto& e) { return e.order > order; });
    s.overlays.insert(at, {id, order, std::move(overlay)});
    return id;
}

// Ids count up and are not handed out again on removal, so an id that is no longer present simply
// removes nothing.
void Graphics::removeOverlay(int id) {
    auto& list = g().overlays;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.id == id; }), list.end());
}

const FrameStats& Graphics::lastFrameStats() { return g().stats; }
int Graphics::screenWidth() { return g().screenW; }
int Graphics::screenHeight() { return g().screenH; }

bool Graphics::saveScreenshot(const std::string& path) {
    GraphicsState& s = g();
    std::vector<std::uint8_t> pixels;
    // Fails before the first renderFrame, when the size is still zero, and when the device cannot
    // supply pixels. The null target stands for the screen.
    if (s.screenW <= 0 || s.screenH <= 0 || !device().readPixels(nullptr, s.screenW, s.screenH, pixels)) {
        Log::error("Screenshot \"{}\": the {} device has no picture to read", path, device().description());
        return false;
    }
    return writePng(path, s.screenW, s.screenH, pixels);
}

bool Graphics::writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The sizes are widened before multiplying, so a large picture does not overflow int. Surplus
    // bytes are accepted and ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
        Log::error("writePng \"{}\": {} bytes do not make a {}x{} picture", path, rgba.size(), width, height);
        return false;
    }
    // Devices read bottom row first; PNG stores the top row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4u;
    std::vector<std::uint8_t> flipped(stride * static_cast<std::size_t>(height));
    // Row y is taken from row height - 1 - y: with three rows, the first one written is the last
    // one read.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + stride * static_cast<std::size_t>(height - 1 - y), stride,
                    flipped.data() + stride * static_cast<std::size_t>(y));
    if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride)) == 0) {
        Log::error("writePng: cannot write \"{}\"", path);
        return false;
    }
    return true;
}

}  // namespace engine
