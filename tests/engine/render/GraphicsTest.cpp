/*
 * Checks how a scene becomes a draw list: which renderers are culled, how the rest are grouped
 * into instanced draws, and in what order batches and camera passes come. Each test places objects
 * in front of the fixture's camera, builds a list for a 540 by 960 screen and inspects the list or
 * the frame statistics. No GL context is opened here, as the list is plain data.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"

#include <string>

using namespace engine;

namespace {

class GraphicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Camera& cam = GameObject::create("Camera").addComponent<Camera>();
        cam.fieldOfView = 60.f;
        cam.farClip = 100.f;
        camera = &cam;
    }

    MeshRenderer& put(const MeshPtr& mesh, const MaterialPtr& material, glm::vec3 at) {
        GameObject& o = GameObject::create("Thing");
        o.transform().setPosition(at);
        return o.addComponent<MeshRenderer>(mesh, material);
    }

    // The statistics describe the most recent build, so a test calls this before it reads
    // `lastFrameStats`.
    DrawList frame() {
        DrawList list;
        Graphics::buildDrawList(540, 960, list);
        return list;
    }

    Camera* camera = nullptr;
};

}  // namespace

TEST_F(GraphicsTest, RenderersOutsideTheFrustumAreCulled) {
    const MeshPtr cube = meshes::cube();
    const auto material = Material::make("m", ShaderKind::Lit, glm::vec4(1.f));
    // The field of view is vertical: at z = 10 half the height is 10 * tan(30°) = 5.77, and half
    // the width is 5.77 * 540 / 960 = 3.25. The cube at x = -3.4 therefore has its centre outside
    // and is visible only through its extent, as is the one at z = 100.3 with the far plane at
    // 100. Culling by centre would fail both cases.
    const struct {
        std::string where;
        glm::vec3 position;
        bool visible;
    } cases[] = {
        {"ahead", {0.f, 0.f, 10.f}, true},
        {"behind", {0.f, 0.f, -10.f}, false},
        {"beyond the far plane", {0.f, 0.f, 102.f}, false},
        {"straddling the far plane", {0.f, 0.f, 100.3f}, true},
        {"far to the right", {30.f, 0.f, 10.f}, false},
        {"just inside the left edge", {-3.4f, 0.f, 10.f}, true},
        {"above the top", {0.f, 8.f, 10.f}, false},
        {"straddling the near plane", {0.f, 0.f, 0.2f}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        GameObject& o = put(cube, material, c.position).gameObject();
        frame();
        EXPECT_EQ(Graphics::lastFrameStats().visibleRenderers, c.visible ? 1 : 0);
        EXPECT_EQ(Graphics::lastFrameStats().culledRenderers, c.visible ? 0 : 1);
        // Takes the cube out of the scene, so the next case again counts exactly one renderer.
        o.setActive(false);
    }
}

TEST_F(GraphicsTest, AFullLevelBatchesIntoFewDrawCalls) {
    // 10 tube segments, 30 rings of 16 cubes in six colours, 100 coins.
    const MeshPtr tube = meshes::tubeSegment();
    const MeshPtr cube = meshes::cube();
    const MeshPtr coin = meshes::coin();
    const auto skin = Material::make("skin", ShaderKind::Lit, glm::vec4(1.f));
    const auto walls = Material::make("walls", ShaderKind::Lit, glm::vec4(1.f));
    const auto gold = Material::make("gold", ShaderKind::Lit, glm::vec4(1.f, 0.8f, 0.2f, 1.f));
    // The farthest ring lies at 5 + 8 * 29 = 237, beyond the fixture's far plane of 100; at 300
    // nothing is culled and the counts below are exact.
    camera->farClip = 300.f;
    for (int i = 0; i < 10; ++i) put(tube, skin, {0.f, 0.f, 25.f * static_cast<float>(i)});
    int colour = 0;
    // Each ring is a 4 by 4 grid centred on the axis: k = 6 gives column 2 and row 1, so x = 0.5
    // and y = -0.5.
    for (int o = 0; o < 30; ++o)
        for (int k = 0; k < 16; ++k)
            put(cube, walls,
                {static_cast<float>(k % 4) - 1.5f, static_cast<float>(k / 4) - 1.5f, 5.f + 8.f * static_cast<float>(o)})
                .material()
                .color = glm::vec4(static_cast<float>(colour++ % 6) / 6.f, 0.5f, 0.5f, 1.f);
    for (int c = 0; c < 100; ++c) put(coin, gold, {0.f, -3.f, 8.f + 2.f * static_cast<float>(c)});
    const DrawList list = frame();
    // Colour is per instance: one draw per mesh.
    EXPECT_EQ(list.drawCalls(), 3);
    EXPECT_EQ(list.instances.size(), 10u + 480u + 100u);
    EXPECT_EQ(Graphics::lastFrameStats().visibleRenderers, 590);
    // A second material state (texture or blend) needs its own draw.
    auto glass = Material::make("glass", ShaderKind::Lit, glm::vec4(1.f, 1.f, 1.f, 0.5f));
    glass->blend = BlendMode::Transparent;
    // Uses the cube mesh again, so the extra draw comes from the blend state and not from new
    // geometry.
    put(cube, glass, {0.f, 0.f, 20.f});
    EXPECT_EQ(frame().drawCalls(), 4);
}

TEST_F(GraphicsTest, TransparentRenderersComeAfterOpaqueOnesBackToFront) {
    const MeshPtr cube = meshes::cube();
    auto glass = Material::make("glass", ShaderKind::Unlit, glm::vec4(1.f, 1.f, 1.f, 0.5f));
    glass->blend = BlendMode::Transparent;
    const auto solid = Material::make("solid", ShaderKind::Lit, glm::vec4(1.f));
    // Created near pane, solid, far pane, so creation order cannot produce the expected result by
    // accident.
    put(cube, glass, {0.f, 0.f, 5.f});
    put(cube, solid, {0.f, 0.f, 30.f});
    put(cube, glass, {0.f, 0.f, 20.f});
    const DrawList list = frame();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(list.batches[0].state.blend, BlendMode::Opaque);
    // Both panes share a draw whose instances run from the far one to the near one.
    const MeshBatch& glassBatch = list.batches[1];
    ASSERT_EQ(glassBatch.instanceCount, 2u);
    // Column 3 of the model matrix holds the translation, so its z is the position given to `put`.
    EXPECT_FLOAT_EQ(list.instances[glassBatch.firstInstance].model[3].z, 20.f);
    EXPECT_FLOAT_EQ(list.instances[glassBatch.firstInstance + 1].model[3].z, 5.f);
}

TEST_F(GraphicsTest, ACameraWithATargetDrawsFirstAtTheTargetsSize) {
    GameObject& preview = GameObject::create("Preview");
    Camera& shop = preview.addComponent<Camera>();
    shop.targetTexture = std::make_shared<RenderTexture>("preview", 256, 128);
    // The highest depth of the three, yet its pass must come first: the target decides before
    // depth does, so the texture is ready when a screen camera uses it.
    shop.depth = 5;
    Camera& overlay = GameObject::create("Overlay").addComponent<Camera>();
    overlay.depth = 1;
    overlay.clearMode = ClearMode::DepthOnly;
    camera->depth = 2;  // screen cameras go by depth, whatever their order of creation
    const DrawList list = frame();
    ASSERT_EQ(list.passes.size(), 3u);
    EXPECT_EQ(list.passes[0].target, shop.targetTexture.get());
    EXPECT_EQ(list.passes[0].width, 256);
    // A null target means the screen. The overlay, with depth 1, precedes the fixture's camera
    // with depth 2.
    EXPECT_EQ(list.passes[1].target, nullptr);
    EXPECT_EQ(list.passes[1].clearMode, ClearMode::DepthOnly);
    EXPECT_EQ(list.passes[2].height, 960);
    // The preview was created before the overlay but renders to a texture; of the two screen
    // cameras, the one with the lower depth is main.
    EXPECT_EQ(Camera::main(), &overlay);
}
