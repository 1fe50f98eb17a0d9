/*
 * Checks that a run of tube segments keeps up with a moving reference point and that a chosen skin
 * colours the segments, the fog and the camera's clear colour. The fixture wakes a configured
 * controller, which places its first segments at once. Tests then move the reference, step a frame
 * of zero length and compare the z positions of the active segments with an expected row spaced 25
 * apart. Segments are pooled: they are moved or hidden, and the pool grows when more are needed.
 * Skin tests call the controller directly and need no frame.
 */
#include "EngineTest.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/world/TubeController.h"
#include "game/world/WorldTemplates.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::GameObject;

/// A tube following a bare reference point.
class TubeTrack : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        reference = &GameObject::create("Reference").transform();
        GameObject& o = GameObject::create("Tube");
        o.setActive(false);  // configure before it wakes
        tube = &o.addComponent<TubeController>();
        WorldTemplates::AssignTube(*tube);
        // Set before waking, since a controller that wakes with no reference and no ball places
        // nothing.
        tube->ReferencePoint = reference;
        o.setActive(true);
    }
    /// z of the shown segments, lowest first.
    std::vector<float> Shown() const {
        std::vector<float> z;
        for (const auto& t : tube->PlacedTubes())
            if (t->gameObject().activeSelf()) z.push_back(t->transform().position().z);
        // Pool order need not follow z once segments have been moved, so the row is sorted before
        // comparing.
        std::sort(z.begin(), z.end());
        return z;
    }
    static std::vector<float> Range(float first, float last) {
        std::vector<float> z;
        // Both ends are included: -25 to 200 gives 10 values. Multiples of 25 are exact in float,
        // so the rows can be compared with ==.
        for (float p = first; p <= last; p += 25.f) z.push_back(p);
        return z;
    }
    void MoveTo(float z) {
        reference->setPosition({0.f, 0.f, z});
        // No time passes; the frame just lets the controller see the new position.
        step(1, 0.f);
    }
    engine::Transform* reference = nullptr;
    TubeController* tube = nullptr;
};

TEST_F(TubeTrack, SegmentsReachFromBehindToFarAheadAndMoveOnlyAtBoundaries) {
    EXPECT_EQ(Shown(), Range(-25.f, 200.f));
    EXPECT_EQ(tube->PlacedTubes().size(), 10u);
    struct Case {
        float z;
        float first;
        float last;
    };
    // The cases run in order, each from the last position. 24.9 has crossed no boundary since 0,
    // so the row stays. At 60 the row starts one step behind 50, at 25, and ends at 275, which
    // takes 11 segments. -5 still gives the row of 0, and -25 moves it back one step.
    for (const Case c : {Case{24.9f, -25.f, 200.f}, Case{25.f, 0.f, 225.f}, Case{60.f, 25.f, 275.f},
                         Case{-5.f, -25.f, 200.f}, Case{-25.f, -50.f, 175.f}, Case{1000.f, 975.f, 1200.f}}) {
        MoveTo(c.z);
        EXPECT_EQ(Shown(), Range(c.first, c.last)) << c.z;
    }
    EXPECT_EQ(tube->PlacedTubes().size(), 11u);  // the same objects, moved; one more for the unaligned 60
    for (const auto& t : tube->PlacedTubes()) {
        EXPECT_EQ(t->transform().position().x, 0.f);
        EXPECT_EQ(t->transform().position().y, 0.f);
    }
}

TEST_F(TubeTrack, ALongerReachGrowsThePoolAndAShorterOneHidesTheRest) {
    // A changed reach shows at the next placing, so each change is followed by a move over a
    // boundary.
    tube->ForwardDistance = 400.f;
    MoveTo(100.f);
    EXPECT_EQ(Shown(), Range(75.f, 450.f));
    EXPECT_EQ(tube->PlacedTubes().size(), 16u);
    tube->ForwardDistance = 100.f;
    MoveTo(150.f);
    // Four segments are shown and the other twelve stay in the pool, hidden.
    EXPECT_EQ(Shown(), Range(125.f, 200.f));
    EXPECT_EQ(tube->PlacedTubes().size(), 16u);
}

TEST_F(TubeTrack, SkinsReachEverySegmentShownOrHidden) {
    EXPECT_EQ(tube->CurrentSkin(), tube->FirstLevelSkin);
    tube->ForwardDistance = 100.f;
    MoveTo(25.f);  // some segments hidden now
    tube->ApplySkin(tube->BonusLevelTubeSkin);
    // Hidden segments must be dressed too, or they would come back later in the old skin.
    for (const auto& t : tube->PlacedTubes()) EXPECT_EQ(t->Renderer->sharedMaterial(), tube->BonusLevelTubeSkin);

    tube->ApplyRandomSkin();
    const auto& skins = tube->RandomTubeSkins;
    EXPECT_NE(std::find(skins.begin(), skins.end(), tube->CurrentSkin()), skins.end());

    const engine::MaterialPtr before = tube->CurrentSkin();
    // With no skins to choose from, the current one is kept.
    tube->RandomTubeSkins.clear();
    tube->ApplyRandomSkin();
    EXPECT_EQ(tube->CurrentSkin(), before);
}

TEST_F(TubeTrack, EachSkinTintsTheFogAndTheClearColour) {
    engine::Camera& camera = GameObject::create("Camera").addComponent<engine::Camera>();
    // The first two places matter: the checks at the end read fogs[0] as the first level's haze
    // and fogs[1] as the bonus level's.
    std::vector<engine::MaterialPtr> skins{tube->FirstLevelSkin, tube->BonusLevelTubeSkin};
    skins.insert(skins.end(), tube->RandomTubeSkins.begin(), tube->RandomTubeSkins.end());
    std::vector<glm::vec3> fogs;
    for (const engine::MaterialPtr& skin : skins) {
        SCOPED_TRACE(skin->name);
        tube->ApplySkin(skin);
        const glm::vec3 fog = engine::RenderSettings::current().fogColor;
        EXPECT_EQ(fog, TubeController::FogColorFor(*skin));
        EXPECT_EQ(camera.clearColor, glm::vec4(fog, 1.f)) << "beyond the haze, the same colour";
        // Compared with each earlier fog, so every pair of skins is covered.
        for (const glm::vec3& other : fogs) EXPECT_GT(glm::distance(fog, other), 0.01f) << "each skin its own haze";
        fogs.push_back(fog);
    }
    // The calm first skin keeps its pale blue haze; the gold and purple bonus skin leaves blue behind.
    EXPECT_GT(fogs[0].b, fogs[0].r + 0.05f);
    EXPECT_GT(fogs[1].r, fogs[1].b);
    EXPECT_GT(glm::distance(fogs[0], fogs[1]), 0.15f);
}

TEST_F(TubeTrack, TheFogFollowsTheSkinsPictureAndColour) {
    struct Case {
        const char* what;
        glm::vec4 texel;  // the whole picture; alpha 0 means no picture
        glm::vec4 color;
        glm::vec3 hue;  // the channel order the fog must keep
    };
    // Picture and colour multiply: (0, 1, 1) times (0, 0, 1) leaves only blue. Teal has no
    // picture, so its colour counts alone, and its 0.7 channels must come out brighter than 0.7.
    for (const Case c :
         {Case{"red picture", {1.f, 0.f, 0.f, 1.f}, glm::vec4(1.f), {1.f, 0.f, 0.f}},
          Case{"green picture, blue colour", {0.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}, {0.f, 0.f, 1.f}},
          Case{"no picture, teal colour", {0.f, 0.f, 0.f, 0.f}, {0.f, 0.7f, 0.7f, 1.f}, {0.f, 1.f, 1.f}}}) {
        SCOPED_TRACE(c.what);
        auto skin = engine::Material::make("Plain", engine::ShaderKind::Lit, c.color);
        if (c.texel.a > 0.f) {
            std::vector<std::uint8_t> rgba;
            // Four equal texels, so the picture has the same colour however it is sampled or
            // averaged.
            for (int i = 0; i < 4; ++i)
                for (const float v : {c.texel.r, c.texel.g, c.texel.b, 1.f})
                    rgba.push_back(static_cast<std::uint8_t>(v * 255.f));
            skin->texture = std::make_shared<engine::Texture>("plain", 2, 2, std::move(rgba));
        }
        tube->ApplySkin(skin);
        const glm::vec3 fog = engine::RenderSettings::current().fogColor;
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_LE(fog[ch], 1.f);
            if (c.hue[ch] > 0.f)
                EXPECT_GT(fog[ch], 0.7f) << ch;
            else
                EXPECT_LT(fog[ch], 0.3f) << ch << ": lifted towards white, but still the skin's hue";
        }
    }
}

TEST_F(TubeTrack, ASkinChosenBeforeAnySegmentExistsDressesTheFirstOnes) {
    GameObject& o = GameObject::create("LateTube");
    o.setActive(false);
    TubeController& late = o.addComponent<TubeController>();
    WorldTemplates::AssignTube(late);
    o.setActive(true);  // no reference point and no ball: nothing placed
    EXPECT_TRUE(late.PlacedTubes().empty());
    // With no segments to dress, the controller has to remember the skin for those placed later.
    late.ApplySkin(late.BonusLevelTubeSkin);
    late.ReferencePoint = reference;
    // Called directly, so the first segments are placed without waiting for a frame.
    late.PositionTubes();
    ASSERT_FALSE(late.PlacedTubes().empty());
    for (const auto& t : late.PlacedTubes()) EXPECT_EQ(t->Renderer->sharedMaterial(), late.BonusLevelTubeSkin);
}

}  // namespace
