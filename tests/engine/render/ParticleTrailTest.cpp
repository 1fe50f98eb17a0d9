/*
 * Steps particle systems and trails through simulated time and checks both their live state and
 * the vertices they add to a draw list. Time moves only through `step`, given a number of frames
 * and the seconds per frame, so ages and counts can be worked out exactly. Drawing tests build the
 * list after stepping, and building it again does not advance the simulation.
 */
#include "EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

class ParticleTrailTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject& cam = GameObject::create("Camera");
        // Moved back along z so that objects at the origin lie in front of the camera.
        cam.transform().setPosition({0.f, 0.f, -10.f});
        cam.addComponent<Camera>();
    }

    // With a variation of 0.2, lifetimes range from 0.8 to 1.2 s. Drag is zero so that gravity
    // alone changes the velocity. Settings are adjusted before `play`, which emits the burst.
    ParticleSystem& system(glm::vec3 at = glm::vec3(0.f)) {
        GameObject& o = GameObject::create("Burst");
        o.transform().setPosition(at);
        ParticleSystem& ps = o.addComponent<ParticleSystem>();
        ps.settings.burstCount = 20;
        ps.settings.lifetime = 1.f;
        ps.settings.lifetimeVariation = 0.2f;
        ps.settings.drag = 0.f;
        return ps;
    }
};

}  // namespace

TEST_F(ParticleTrailTest, ABurstLivesItsLifetimeUnderGravity) {
    ParticleSystem& ps = system();
    ps.settings.gravity = 10.f;
    ps.settings.spreadDegrees = 0.f;  // straight up
    ps.settings.speed = 5.f;
    ps.settings.speedVariation = 0.f;
    ps.play();
    // The burst exists as soon as `play` returns, before any step.
    EXPECT_EQ(ps.particles().size(), 20u);
    step(1, 0.1f);
    for (const auto& p : ps.particles()) {
        EXPECT_NEAR(p.velocity.x, 0.f, 1e-4f);
        EXPECT_NEAR(p.velocity.y, 5.f - 1.f, 1e-4f);  // one second's pull is 10; a tenth of it
    }
    step(6, 0.1f);  // 0.7 s: none is past its shortest life (0.8 s)
    EXPECT_EQ(ps.particles().size(), 20u);
    step(6, 0.1f);  // 1.3 s: every one is past its longest (1.2 s)
    EXPECT_TRUE(ps.particles().empty());
    // Playing ends by itself once emission is over and the last particle is gone; `stop` was not
    // called.
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleTrailTest, StopKeepsLivingParticlesAndClearDropsThem) {
    ParticleSystem& ps = system();
    ps.settings.rate = 50.f;
    ps.settings.duration = 1.f;
    ps.play();
    step(2, 0.1f);
    EXPECT_EQ(ps.particles().size(), 20u + 10u);  // burst + 0.2 s of the rate
    ps.stop();
    // Had emission gone on, this step would add 50 * 0.1 = 5 particles. Only 0.3 s have passed,
    // less than the shortest life of 0.8 s, so none has expired either and the count stays at 30.
    step(1, 0.1f);
    EXPECT_EQ(ps.particles().size(), 30u);
    ps.clear();
    EXPECT_TRUE(ps.particles().empty());
}

TEST_F(ParticleTrailTest, AllSystemsOfABlendShareOneBatchAndFadeOverLife) {
    ParticleSystem& a = system({-1.f, 0.f, 0.f});
    ParticleSystem& b = system({1.f, 0.f, 0.f});
    for (ParticleSystem* ps : {&a, &b}) {
        // Without variation every particle is exactly halfway through its 1 s life after the 0.5 s
        // step, so alpha is midway between 1 and 0.
        ps->settings.lifetimeVariation = 0.f;
        ps->settings.startColor = {1.f, 1.f, 1.f, 1.f};
        ps->settings.endColor = {1.f, 1.f, 1.f, 0.f};
        ps->settings.startSize = 0.5f;
        ps->settings.endSize = 0.5f;
        ps->play();
    }
    step(1, 0.5f);
    DrawList list;
    Graphics::buildDrawList(540, 960, list);
    ASSERT_EQ(list.dynamicBatches.size(), 1u);
    // Two systems of 20 particles, each drawn as two triangles: 40 * 6 = 240 vertices.
    EXPECT_EQ(list.dynamicBatches[0].vertexCount, 40u * 6u);
    EXPECT_EQ(list.dynamicBatches[0].shape, DynamicShape::RoundDot);
    for (const DynamicVertex& v : list.dynamicVertices) EXPECT_NEAR(v.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(Graphics::lastFrameStats().particles, 40);

    // Hard-edged debris keeps its square shape in a batch of its own.
    ParticleSystem& debris = system();
    debris.settings.round = false;
    debris.play();
    // The same list is filled again; two batches, not three, show that a build replaces the old
    // contents.
    Graphics::buildDrawList(540, 960, list);
    ASSERT_EQ(list.dynamicBatches.size(), 2u);
    EXPECT_EQ(list.dynamicBatches[0].shape, DynamicShape::Square);
    EXPECT_EQ(list.dynamicBatches[1].shape, DynamicShape::RoundDot);
}

TEST_F(ParticleTrailTest, TrailPointsExpireAndTaperTowardsTheTail) {
    GameObject& ball = GameObject::create("Ball");
    TrailRenderer& trail = ball.addComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.startWidth = 1.f;
    trail.endWidth = 0.f;
    trail.minVertexDistance = 0.1f;
    // Each move of 1 unit exceeds the minimum distance of 0.1, so every frame adds one point.
    for (int i = 1; i <= 4; ++i) {
        ball.transform().setPosition({static_cast<float>(i), 0.f, 0.f});  // across the view
        step(1, 0.1f);
    }
    EXPECT_EQ(trail.trailPoints().size(), 4u);
    // The first point is now about 0.4 s old, still under the 0.5 s limit, so an unchanged count
    // means that none was added and none expired.
    step(1, 0.1f);  // standing still: no new point
    EXPECT_EQ(trail.trailPoints().size(), 4u);

    DrawList list;
    Graphics::buildDrawList(540, 960, list);
    ASSERT_EQ(list.dynamicBatches.size(), 1u);
    EXPECT_EQ(list.dynamicBatches[0].shape, DynamicShape::Ribbon);
    // Width across the ribbon: the head's quad edge is wider than the tail's.
    const auto& v = list.dynamicVertices;
    // At least two quads of six vertices are needed, so that head and tail are read from different
    // ones.
    ASSERT_GE(v.size(), 12u);
    const float head = glm::distance(v[0].position, v[5].position);
    // These are the second and third vertices of the last quad, the two sides of the ribbon at its
    // tail end.
    const float tail = glm::distance(v[v.size() - 5].position, v[v.size() - 4].position);
    EXPECT_GT(head, tail);
    EXPECT_GT(v[0].color.a, v[v.size() - 4].color.a);

    step(3, 0.1f);  // the oldest point is 0.7 s old by now
    EXPECT_LT(trail.trailPoints().size(), 4u);
    trail.clear();
    EXPECT_TRUE(trail.trailPoints().empty());
    // The ball and its trail component still exist; a trail without points simply adds no batch.
    Graphics::buildDrawList(540, 960, list);
    EXPECT_TRUE(list.dynamicBatches.empty());
}
