/*
 * Builds the game's world objects in code: tube segments, obstacles, coins, finishes, the player,
 * the camera and the skin objects. Most builders return a Template, a name with a lambda that
 * creates a fresh object tree on each call, while the meshes and most materials it captures are
 * made beforehand and shared. The Assign methods hand templates and skins to the controllers. Tube
 * skins and skin objects go through Prepared holders, which PrepareContent can start early and
 * AssignTube and RegisterSkinObjects later read. BuildPlayer has to come before BuildCamera and
 * BuildPlayerScoreDisplay, since both take the player it returns.
 */
#include "game/world/WorldTemplates.h"

#include "engine/physics/ArcCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/SkinPattern.h"
#include "engine/ui/WorldText.h"
#include "game/flow/Rotator.h"
#include "game/world/CameraController.h"
#include "game/world/CoinTriggerArea.h"
#include "game/world/FinishLineMultiplier.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelTables.h"
#include "game/world/ObstacleCircular.h"
#include "game/world/ObstacleCubes.h"
#include "game/world/ObstacleTriggerArea.h"
#include "game/world/ParticlesOnEnable.h"
#include "game/world/PlayerController.h"
#include "game/world/PlayerScoreDisplay.h"
#include "game/world/SafeAreaFraming.h"
#include "game/world/SkinObjectLibrary.h"
#include "game/world/TubeController.h"

#include <glm/trigonometric.hpp>

using namespace engine;

namespace {

// The tube's axis is the local origin of the objects built here, so -R is the lowest point of the
// wall and an offset such as -R + 0.8 puts something just above it.
constexpr float R = WorldTemplates::TubeRadius;

// Six hues that stay apart for colour-blind players: blue, orange, magenta, teal, yellow, violet.
constexpr glm::vec4 kPalette[] = {rgb(0x2F7CF6), rgb(0xFF8A1F), rgb(0xE63E9B),
                                  rgb(0x12B5A5), rgb(0xFFC928), rgb(0x8A5CF6)};
// Shared by the coin, the plain finish gate and the colour that confetti fades to, so a change
// here shows in all three.
constexpr glm::vec4 kGold = rgb(0xFFC53A);
constexpr glm::vec4 kCoinBand = rgb(0x7E4308);

// Mesh angles run from straight down towards +x; collider arcs from +x towards +y.
constexpr float ArcAngle(float meshDegrees) { return meshDegrees - 90.f; }

MaterialPtr Solid(const char* name) {
    auto m = Material::make(name, ShaderKind::Lit, glm::vec4(1.f));
    m->specular = 0.35f;
    m->glossiness = 32.f;
    m->rim = 0.3f;
    return m;
}

// Makes a new material on each call, with its opacity taken from color's alpha. Both sides are
// drawn, so a pane is still there when seen from behind.
MaterialPtr Glass(const char* name, glm::vec4 color) {
    auto m = Material::make(name, ShaderKind::Lit, color);
    m->blend = BlendMode::Transparent;
    m->doubleSided = true;
    m->specular = 0.6f;
    m->rim = 0.5f;
    return m;
}

// The base colour is white, so TubeController::FogColorFor, which multiplies the picture's mean by
// it, gets its tint from a and b alone. No specular and no rim keep the wall matt. count goes to
// whichever pattern checks selects.
MaterialPtr TubeSkin(const char* name, glm::vec4 a, glm::vec4 b, bool checks, int count) {
    auto m = Material::make(name, ShaderKind::Lit, glm::vec4(1.f));
    m->texture =
        checks ? skins::checks(a, b, count, 4, 0.1f) : skins::stripes(a, b, count, skins::Direction::Along, 0.12f);
    m->specular = 0.f;
    m->rim = 0.f;
    return m;
}

// The heavy cut of the UI's sans, read from far down the tube; the bold one when it is missing.
FontPtr WorldFont() {
    FontPtr font = Font::load("Inter-Black");
    return font ? font : Font::load("Inter-Bold");
}

// Sets the type only. The caller must link the returned area to its owner, through _obstacle or
// _finishLineMultiplier, or a hit has nothing to report to.
ObstacleTriggerArea& AddTrigger(GameObject& o, ObstacleTriggerArea::CollisionType type) {
    auto& area = o.addComponent<ObstacleTriggerArea>();
    area.Type = type;
    return area;
}

// Takes the same angles as the meshes and converts both ends, so callers can use one set of
// numbers for what is seen and what is hit. A start of 35 and an end of 325 become -55 and 235.
ArcCollider& AddArc(GameObject& o, float inner, float outer, float thickness, float startMesh, float endMesh) {
    auto& arc = o.addComponent<ArcCollider>();
    arc.setRadii(inner, outer);
    arc.setThickness(thickness);
    arc.setAngles(ArcAngle(startMesh), ArcAngle(endMesh));
    return arc;
}

// One gate: a translucent wall with an opening below, a glass panel in the opening (with the multiplier on it when
// `labelled`), confetti.
FinishLineMultiplier& BuildGate(Transform& parent, float z, int multiplier, bool final, bool rotate,
                                float openingDegrees, glm::vec4 color, const MeshPtr& wall, const MeshPtr& panel,
                                bool labelled = true) {
    GameObject& gate = GameObject::create(fmt::format("Gate x{0}", multiplier), &parent);
    gate.transform().setLocalPosition({0.f, 0.f, z});
    auto& multiplierGate = gate.addComponent<FinishLineMultiplier>();
    multiplierGate.ScoreMultiplier = multiplier;
    multiplierGate.IsFinalMultiplier = final;
    multiplierGate._rotate = rotate;

    // Wall and opening go under the container and the confetti directly under the gate, so hiding
    // or turning the container leaves the confetti alone.
    GameObject& container = GameObject::create("Container", &gate.transform());
    multiplierGate._container = &container;
    const float half = openingDegrees * 0.5f;
    // A null wall gives a gate with no impact trigger at all, only the pass trigger; the plain
    // finish is built that way.
    if (wall) {
        GameObject& solid = GameObject::create("Solid", &container.transform());
        solid.addComponent<MeshRenderer>(wall, Glass("GateWall", glm::vec4(glm::vec3(color), 0.55f)));
        // The wall covers what the opening leaves: for 100 degrees half is 50, so the wall runs
        // from 50 to 310 and the opening from -50 to 50, and the two arcs meet without
        // overlapping.
        AddArc(solid, 0.f, R, 0.3f, half, 360.f - half);
        AddTrigger(solid, ObstacleTriggerArea::CollisionType::IMPACT)._finishLineMultiplier = &multiplierGate;
    }
    GameObject& opening = GameObject::create("Opening", &container.transform());
    // An opening of 360 or more becomes exactly one turn; the other branch would make an arc
    // longer than a full circle for anything larger.
    if (openingDegrees >= 360.f)
        AddArc(opening, 0.f, R, 0.3f, 0.f, 360.f);
    else
        AddArc(opening, 0.f, R, 0.3f, -half, half);
    AddTrigger(opening, ObstacleTriggerArea::CollisionType::PASS)._finishLineMultiplier = &multiplierGate;
    // The panel is a child of the opening, so it follows any movement of the pass arc that it
    // marks.
    GameObject& glass = GameObject::create("Panel", &opening.transform());
    glass.transform().setLocalPosition({0.f, -R + 1.1f, 0.f});
    glass.addComponent<MeshRenderer>(panel, Glass("GatePanel", glm::vec4(glm::vec3(color), 0.35f)));
    // The multiplier on the panel, a little in front of it (and of the simple finish's rim). It swings with the
    // panel but stays upright to the approaching camera, so it reads at every point of the swing; white on a
    // dark rim of the gate's colour reads through the glass and over the stripes behind.
    if (labelled) {
        GameObject& label = GameObject::create("Label", &glass.transform());
        label.transform().setLocalPosition({0.f, 0.f, -0.3f});
        auto& text = label.addComponent<WorldText>();
        text.font = WorldFont();
        text.size = 1.5f;
        text.billboard = true;
        text.outline = true;
        text.outlineColor = glm::vec4(glm::vec3(color) * 0.35f, 1.f);
        text.outlineWidth = 0.07f;
        // Set only for a labelled gate. On the plain finish _multiplierText stays empty, so code
        // that uses it has to allow for that.
        multiplierGate._multiplierText = &text;
    }

    GameObject& confetti = GameObject::create("Confetti", &gate.transform());
    confetti.transform().setLocalPosition({0.f, -R + 0.5f, 0.f});
    auto& particles = confetti.addComponent<ParticleSystem>();
    particles.settings.burstCount = 60;
    particles.settings.spreadDegrees = 60.f;
    particles.settings.speed = 9.f;
    particles.settings.gravity = 9.f;
    particles.settings.lifetime = 1.2f;
    particles.settings.startSize = 0.22f;
    particles.settings.endSize = 0.1f;
    // Only the hue of color is used: the alpha is forced to 1 at birth and to 0 at the end, which
    // with transparent blending makes the pieces fade out instead of vanishing.
    particles.settings.startColor = glm::vec4(glm::vec3(color), 1.f);
    particles.settings.endColor = glm::vec4(glm::vec3(kGold), 0.f);
    particles.settings.blend = BlendMode::Transparent;
    particles.settings.round = false;
    confetti.addComponent<ParticlesOnEnable>();
    multiplierGate._particleContainer = &confetti;
    return multiplierGate;
}

}  // namespace

Template<Tube> WorldTemplates::TubeSegment() {
    // Meshes and pictures are made once per run and shared by every scene load.
    static const Template<Tube> made = []() -> Template<Tube> {
        // The mesh is as long as SegmentLength, the same constant AssignTube gives the controller
        // as its spacing. If the two differed, segments would overlap or leave gaps.
        const MeshPtr mesh = meshes::tubeSegment(R, SegmentLength, 48, 4);
        return {"TubeSegment", [mesh](Transform* parent) -> Tube& {
                    GameObject& o = GameObject::create("Tube", parent);
                    auto& tube = o.addComponent<Tube>();
                    // The renderer starts without a material; TubeController::PositionTubes gives
                    // each new segment the current skin right after creating it.
                    tube.Renderer = &o.addComponent<MeshRenderer>(mesh, nullptr);
                    return tube;
                }};
    }();
    return made;
}

// MakeTubeSkins fills this by position. Swapping first and bonus would still compile, and the
// first level would then get the bonus skin.
struct WorldTemplates::TubeSkins {
    MaterialPtr first, bonus;
    std::vector<MaterialPtr> random;
};

// Skins are made once per run (on a worker when PrepareContent ran) and shared by every scene load.
engine::Prepared<WorldTemplates::TubeSkins>& WorldTemplates::PreparedTubeSkins() {
    // A local static, so the holder is created on the first call, and PrepareContent and
    // AssignTube reach the same one whichever of them runs first.
    static engine::Prepared<TubeSkins> skins(&MakeTubeSkins);
    return skins;
}

engine::Prepared<std::vector<Template<GameObject>>>& WorldTemplates::PreparedSkinObjects() {
    static engine::Prepared<std::vector<Template<GameObject>>> skins(&MakeSkinObjects);
    return skins;
}

// Starts both sets of skins ahead of their first use. The readers call get() on the same holders,
// so they need no other link to this method.
void WorldTemplates::PrepareContent() {
    PreparedSkinObjects().start();
    PreparedTubeSkins().start();
}

void WorldTemplates::AssignTube(TubeController& tube) {
    tube.TubeTemplate = TubeSegment();
    tube.TubeLength = SegmentLength;
    // A reference into the holder, which lives for the whole run. The lines below copy material
    // pointers, not materials, so each controller shares the same pictures but has its own list of
    // random skins.
    const TubeSkins& skins = PreparedTubeSkins().get();
    tube.FirstLevelSkin = skins.first;
    tube.BonusLevelTubeSkin = skins.bonus;
    tube.RandomTubeSkins = skins.random;
}

// The flag picks the pattern: in the random list Peach and Sky are checks and the others stripes.
// Adding an entry there is enough to bring a new skin into play, since ApplyRandomSkin draws from
// the whole list.
WorldTemplates::TubeSkins WorldTemplates::MakeTubeSkins() {
    return {TubeSkin("TubeCalm", {0.918f, 0.937f, 0.984f, 1.f}, {0.780f, 0.827f, 0.945f, 1.f}, false, 8),
            TubeSkin("TubeBonus", rgb(0xFFD766), rgb(0xA57CF2), false, 10),
            {
                TubeSkin("TubeMint", rgb(0xE3F6EF), rgb(0xC2E8DA), false, 8),
                TubeSkin("TubePeach", rgb(0xFCEBDD), rgb(0xF4D2B8), true, 12),
                TubeSkin("TubeLilac", rgb(0xEEE8FA), rgb(0xD6CCF2), false, 6),
                TubeSkin("TubeSky", rgb(0xE2EEFB), rgb(0xC5DBF4), true, 16),
                TubeSkin("TubeSand", rgb(0xF8F1E0), rgb(0xE9DCBC), false, 10),
            }};
}

// The usual opening of 70 degrees is built once and reused. A different value makes a new mesh and
// material on each call, so a caller that needs one often should keep the returned template. The
// exact float comparison is enough because a match is only meant for that very value.
Template<Obstacle> WorldTemplates::RingObstacle(float openingDegrees) {
    static const float defaultOpening = 70.f;
    static const Template<Obstacle> standard = MakeRingObstacle(defaultOpening);
    return openingDegrees == defaultOpening ? standard : MakeRingObstacle(openingDegrees);
}

Template<Obstacle> WorldTemplates::MakeRingObstacle(float openingDegrees) {
    // The ring stops 0.02 short of the tube's radius, which keeps its outer rim from lying in the
    // same surface as the wall, where the two would flicker.
    const MeshPtr ring = meshes::ringWall(1.2f, R - 0.02f, 0.6f, openingDegrees);
    const MaterialPtr material = Solid("Ring");
    // For an opening of 70 half is 35, so the solid part runs from 35 to 325 in mesh angles, with
    // the gap centred on straight down.
    const float half = openingDegrees * 0.5f;
    return {"RingObstacle", [=](Transform* parent) -> Obstacle& {
                GameObject& root = GameObject::create("ObstacleCircular", parent);
                auto& obstacle = root.addComponent<ObstacleCircular>();
                GameObject& container = GameObject::create("Container", &root.transform());
                obstacle._container = &container.transform();
                GameObject& wall = GameObject::create("Ring", &container.transform());
                // Each ring made from this template gets the same mesh and material pointers; only
                // the objects and components are new.
                obstacle._mesh = &wall.addComponent<MeshRenderer>(ring, material);
                AddArc(wall, 1.2f, R, 0.6f, half, 360.f - half);
                AddTrigger(wall, ObstacleTriggerArea::CollisionType::IMPACT)._obstacle = &obstacle;
                // The pass arc is a child of the ring and so follows it. It is a full disc, so it
                // catches the ball at any angle, and it sits 0.9 further along z, beyond the
                // ring's 0.6 thickness, so that the ball meets the wall first.
                GameObject& pass = GameObject::create("Pass", &wall.transform());
                pass.transform().setLocalPosition({0.f, 0.f, 0.9f});
                AddArc(pass, 0.f, R, 0.3f, 0.f, 360.f);
                AddTrigger(pass, ObstacleTriggerArea::CollisionType::PASS)._obstacle = &obstacle;
                return obstacle;
            }};
}

Template<Obstacle> WorldTemplates::CubesObstacle() {
    // Meshes and pictures are made once per run and shared by every scene load.
    static const Template<Obstacle> made = []() -> Template<Obstacle> {
        const glm::vec3 size{1.05f, 1.5f, 1.05f};
        const MeshPtr cube = meshes::cube(size);
        const MaterialPtr material = Solid("Cube");
        return {"CubesObstacle", [=](Transform* parent) -> Obstacle& {
                    GameObject& root = GameObject::create("ObstacleCubes", parent);
                    auto& obstacle = root.addComponent<ObstacleCubes>();
                    GameObject& container = GameObject::create("Container", &root.transform());
                    obstacle._container = &container.transform();
                    // Sixteen slots of 22.5 degrees make one full turn. Changing the count means
                    // changing the step as well, or the cubes would overlap or leave a gap.
                    for (int i = 0; i < 16; ++i) {
                        GameObject& slot = GameObject::create(fmt::format("Slot{0}", i), &container.transform());
                        // The turn is on the slot, not on the cube, so a cube slides in and out
                        // along its slot's own y axis whatever its place on the ring. Slot 4, for
                        // example, is turned by 90 degrees.
                        slot.transform().setLocalEulerAngles({0.f, 0.f, 22.5f * static_cast<float>(i)});
                        auto& part = slot.addComponent<ObstacleCubePart>();
                        GameObject& body = GameObject::create("Cube", &slot.transform());
                        part._container = &body.transform();
                        part._mesh = &body.addComponent<MeshRenderer>(cube, material);
                        // Mesh and collider take the same size, so what can be hit matches what is
                        // seen.
                        body.addComponent<BoxCollider>().setSize(size);
                        auto& area = AddTrigger(body, ObstacleTriggerArea::CollisionType::IMPACT);
                        area._obstacle = &obstacle;
                        part._triggerArea = &area;
                        // The cube starts at the part's own hidden position, so the freshly built
                        // obstacle agrees with the state that ObstacleCubePart works from.
                        body.transform().setLocalPosition({0.f, part._positionHidden, 0.f});
                        // Parts are added in slot order, so an index in _cubeList times 22.5 gives
                        // that cube's angle.
                        obstacle._cubeList.emplace_back(&part);
                    }
                    GameObject& pass = GameObject::create("Pass", &root.transform());
                    // At 1.3 the disc lies beyond the cubes' depth of 1.05, so an impact comes
                    // before a pass. It hangs on the root, so turning the container does not move
                    // it.
                    pass.transform().setLocalPosition({0.f, 0.f, 1.3f});
                    AddArc(pass, 0.f, R, 0.2f, 0.f, 360.f);
                    AddTrigger(pass, ObstacleTriggerArea::CollisionType::PASS)._obstacle = &obstacle;
                    return obstacle;
                }};
    }();
    return made;
}

Template<Coin> WorldTemplates::CoinTemplate() {
    // Meshes and pictures are made once per run and shared by every scene load.
    static const Template<Coin> made = []() -> Template<Coin> {
        const MeshPtr mesh = meshes::coin(0.55f, 0.14f);
        auto material = Material::make("Coin", ShaderKind::Lit, kGold);
        material->specular = 0.9f;
        material->glossiness = 48.f;
        material->rim = 0.35f;
        material->emission = 0.12f;
        // A dark amber band round the face, wider than the coin and thinner, so it shows only as the coin's
        // outline: gold on the bonus level's gold stripes still reads as a coin. Edge on, it hides inside.
        const MeshPtr bandMesh = meshes::coin(0.66f, 0.07f);
        // The band has its own darker material without emission or rim light being set up as on
        // the coin, which keeps the outline distinct from the gold face.
        auto band = Material::make("CoinBand", ShaderKind::Lit, kCoinBand);
        band->specular = 0.4f;
        band->rim = 0.f;
        return {"Coin", [=](Transform* parent) -> Coin& {
                    GameObject& root = GameObject::create("Coin", parent);
                    auto& coin = root.addComponent<Coin>();
                    GameObject& container = GameObject::create("Container", &root.transform());
                    GameObject& visual = GameObject::create("Visual", &container.transform());
                    // The root stays on the tube's axis and only the visual is lowered, so turning
                    // a parent about z carries the coin round the wall at a constant height above
                    // it.
                    visual.transform().setLocalPosition({0.f, -R + 0.8f, 0.f});
                    coin.Container = &container;
                    coin.Visual = &visual;
                    // The centre is 0.8 above the lowest point of the wall, so a sphere of 0.6
                    // ends 0.2 above it. The collider sits on the visual rather than on the
                    // spinning disc, so the spin does not touch it.
                    visual.addComponent<SphereCollider>().setRadius(0.6f);
                    visual.addComponent<CoinTriggerArea>()._coin = &coin;
                    GameObject& disc = GameObject::create("Disc", &visual.transform());
                    disc.addComponent<MeshRenderer>(mesh, material);
                    // The band is a child of the disc, so the two turn together and the outline
                    // stays round the face.
                    GameObject::create("Band", &disc.transform()).addComponent<MeshRenderer>(bandMesh, band);
                    auto& spin = disc.addComponent<Rotator>();
                    spin.Rotate = true;
                    spin.StartWithRandomRotationOnY = true;
                    spin.Rotation = {0.f, 120.f, 0.f};
                    return coin;
                }};
    }();
    return made;
}

Template<FinishLine> WorldTemplates::FinishMultiplier() {
    // Meshes and pictures are made once per run and shared by every scene load.
    static const Template<FinishLine> made = []() -> Template<FinishLine> {
        const float opening = 100.f;
        const MeshPtr wall = meshes::ringWall(1.2f, R - 0.02f, 0.3f, opening);
        const MeshPtr panel = meshes::gatePanel(2.6f, 1.8f, 0.08f);
        return {"FinishMultiplier", [=](Transform* parent) -> FinishLine& {
                    GameObject& root = GameObject::create("FinishMultiplier", parent);
                    auto& finish = root.addComponent<FinishLine>();
                    // One colour for each gate, in order of approach: teal, blue, violet and
                    // magenta. The loop below indexes this array with k, so more gates need more
                    // colours.
                    const glm::vec4 colors[] = {kPalette[3], kPalette[0], kPalette[5], kPalette[2]};
                    // The gates stand at z = 0, 14, 28 and 42 and carry x2, x3, x4 and x5. Only
                    // the last, k == 3, is marked final. They share the wall and panel meshes,
                    // while BuildGate makes new glass for each.
                    for (int k = 0; k < 4; ++k)
                        BuildGate(root.transform(), 14.f * static_cast<float>(k), k + 2, k == 3, true, opening,
                                  colors[k], wall, panel);
                    return finish;
                }};
    }();
    return made;
}

// One gate with a multiplier of 1 that is final at once. Its opening is 360 degrees and its wall
// is null, so it can be passed at any angle and there is nothing to crash into; the checked rim is
// only for show.
Template<FinishLine> WorldTemplates::FinishSimple() {
    // Meshes and pictures are made once per run and shared by every scene load.
    static const Template<FinishLine> made = []() -> Template<FinishLine> {
        // An opening of 0 makes a closed ring, 0.68 wide, along the tube's wall.
        const MeshPtr rim = meshes::ringWall(R - 0.7f, R - 0.02f, 0.4f, 0.f);
        const MeshPtr panel = meshes::gatePanel(2.6f, 1.8f, 0.08f);
        auto rimMaterial = Material::make("FinishRim", ShaderKind::Lit, glm::vec4(1.f));
        rimMaterial->texture = skins::checks(rgb(0x1E1E28), rgb(0xFFFFFF), 24, 2, 0.02f);
        return {"FinishSimple", [=](Transform* parent) -> FinishLine& {
                    GameObject& root = GameObject::create("FinishSimple", parent);
                    auto& finish = root.addComponent<FinishLine>();
                    // A plain finish: nothing multiplies here, so its panel carries no "x1".
                    FinishLineMultiplier& gate =
                        BuildGate(root.transform(), 0.f, 1, true, false, 360.f, kGold, nullptr, panel, false);
                    // The rim goes into the gate's container, so it shows, hides and moves
                    // together with the panel.
                    GameObject& band = GameObject::create("Rim", &gate._container->transform());
                    band.addComponent<MeshRenderer>(rim, rimMaterial);
                    return finish;
                }};
    }();
    return made;
}

void WorldTemplates::AssignLevelData(LevelManager& level, const LevelTables& tables) {
    // Cleared first because the loop appends: a second call on the same manager would otherwise
    // double each shape. The other lists are assigned whole and need no clearing.
    level._obstacleList.clear();
    for (const LevelTables::Shape& shape : tables.obstacleShapes) {
        LevelManager::ObstacleShapeData data;
        // Only the exact name "ring" selects the ring; any other name gives the cubes, with no
        // message, so a new kind of shape needs its own case here.
        data.Template = shape.templateName == "ring" ? RingObstacle() : CubesObstacle();
        data.ObstacleType = shape.obstacleType;
        data.GenerationWeight = shape.weight;
        level._obstacleList.push_back(std::move(data));
    }
    level._gameplayList = tables.gameplayRows;
    level._obstacleColorList = tables.obstacleColors;
    level._coinGroupList = tables.coinGroups;
    level._bonusLevelCoinGroupList = tables.bonusCoinGroups;
    level._coinTemplate = CoinTemplate();
    level._finishMultiplier = FinishMultiplier();
    level._finishSimple = FinishSimple();
}

// The nesting gives each movement its own object: the root for the run along the tube, the axis
// for the turn round it, and the visual for the ball's place at the bottom. PlayerController gets
// a pointer to each part it drives, so these links must be set before it uses them.
PlayerController& WorldTemplates::BuildPlayer(Transform* parent) {
    GameObject& root = GameObject::create("Player", parent);
    auto& player = root.addComponent<PlayerController>();
    GameObject& axis = GameObject::create("RotationAxis", &root.transform());
    player._rotationAxis = &axis.transform();
    GameObject& visual = GameObject::create("Visual", &axis.transform());
    // With the centre at BallRadius + 0.02 above the lowest point of the wall, the ball clears the
    // surface by 0.02.
    visual.transform().setLocalPosition({0.f, -R + BallRadius + 0.02f, 0.f});
    player._visualParent = &visual.transform();
    // Ball, trail, collider and revive effect are siblings, so the rolling of the ball does not
    // spin the other three.
    GameObject& ball = GameObject::create("BallParent", &visual.transform());
    player._ballParent = &ball.transform();
    auto& roll = ball.addComponent<Rotator>();
    roll.Rotation = {720.f, 0.f, 0.f};
    player._ballRotator = &roll;
    GameObject& trail = GameObject::create("TrailParent", &visual.transform());
    player._trailParent = &trail.transform();
    GameObject& collider = GameObject::create("Collider", &visual.transform());
    auto& sphere = collider.addComponent<SphereCollider>();
    sphere.setRadius(BallRadius);
    // The only collider built in these templates that is marked as moving; obstacles, gates and
    // coins leave the flag alone.
    sphere.setMoving(true);
    player._collider = &collider.transform();
    GameObject& revive = GameObject::create("ReviveFX", &visual.transform());
    auto& sparkle = revive.addComponent<ParticleSystem>();
    sparkle.settings.burstCount = 36;
    // A spread of 180 degrees with no gravity sends the sparks out to all sides in straight lines,
    // unlike the gates' confetti, which falls.
    sparkle.settings.spreadDegrees = 180.f;
    sparkle.settings.speed = 4.f;
    sparkle.settings.gravity = 0.f;
    sparkle.settings.lifetime = 0.7f;
    sparkle.settings.startColor = rgb(0xBFF6FF, 1.f);
    sparkle.settings.endColor = rgb(0x5AC8FA, 0.f);
    player.reviveFX = &sparkle;
    // Static, so the picture is made once and not for each scene load. Name, colours and pattern
    // repeat the ball_classic entry in MakeSkinObjects; change both together, or the default ball
    // and the registered one will look different.
    static const Template<GameObject> ballSkin = BallSkin("ball_classic", rgb(0xFF6A2B), rgb(0xFFF4E8), true);
    player.DefaultBallSkin = ballSkin;
    // No trail until the player owns one: every trail is a shop item, so a default streak would look like one
    // of them (an orange one is the comet's) and buying that one would change nothing on screen.
    return player;
}

PlayerScoreDisplay& WorldTemplates::BuildPlayerScoreDisplay(PlayerController& player) {
    // Created without a parent, so it does not turn with the ball or the camera. No position is
    // set here; the display gets the player to work from.
    GameObject& root = GameObject::create("PlayerScoreDisplay");
    auto& display = root.addComponent<PlayerScoreDisplay>();
    display.Player = &player;
    // Gold figures with a dark rim, standing on the point above the ball and facing the camera. Over the
    // world: the obstacle just passed is still between the camera and the ball while the figure is up.
    auto& figure = root.addComponent<WorldText>();
    figure.font = WorldFont();
    figure.size = 0.6f;
    figure.alignment = TextAnchor::LowerCenter;
    figure.billboard = true;
    figure.fog = false;
    figure.depthTest = false;
    figure.color = rgb(0xFFD54A);
    figure.outline = true;
    figure.outlineColor = rgb(0x2B1D05);
    figure.outlineWidth = 0.04f;
    display.Text = &figure;
    // Switched off last, once the player and the text are linked, so the figure stays hidden until
    // something activates the object.
    root.setActive(false);
    return display;
}

// Needs a player from BuildPlayer, because the camera becomes a child of its rotation axis. It
// therefore also goes away with the player's object.
CameraController& WorldTemplates::BuildCamera(PlayerController& player) {
    // The camera turns with the ball, so the ball stays at the bottom of the picture and the tube turns.
    GameObject& cameraObject = GameObject::create("Main Camera", player._rotationAxis.get());
    // This puts the camera 3.1 above the lowest point of the wall and 8 behind the ball.
    cameraObject.transform().setLocalPosition({0.f, -R + 3.1f, -8.f});
    cameraObject.transform().setLocalEulerAngles({5.f, 0.f, 0.f});
    auto& camera = cameraObject.addComponent<Camera>();
    camera.fieldOfView = 62.f;
    camera.nearClip = 0.2f;
    // From 8 behind the ball the view ends about 152 ahead of it. That is well within
    // TubeController's default ForwardDistance of 250, so the open end of the last segment stays
    // out of sight; raise one only with the other in mind.
    camera.farClip = 160.f;
    // A starting colour only: when this is the main camera, TubeController::ApplySkin replaces it
    // with the fog colour of the skin.
    camera.clearColor = glm::vec4(0.86f, 0.89f, 0.97f, 1.f);
    cameraObject.addComponent<SafeAreaFraming>().Camera = &camera;
    // The controller lives on its own object without a parent, so the turning axis moves the
    // camera but not the controller.
    GameObject& controllerObject = GameObject::create("CameraController");
    auto& controller = controllerObject.addComponent<CameraController>();
    controller.Camera = &camera;
    return controller;
}

Template<GameObject> WorldTemplates::BallSkin(const std::string& name, glm::vec4 a, glm::vec4 b, bool checks) {
    // MakeSkinObjects may run on a worker while BuildPlayer calls this too. C++ initialises a
    // local static once and makes other callers wait, so both get the same mesh.
    static const MeshPtr sphere = meshes::sphere(BallRadius, 32, 20);  // every ball is the same sphere
    auto material = Material::make(name, ShaderKind::Lit, glm::vec4(1.f));
    material->texture =
        checks ? skins::checks(a, b, 8, 4, 0.05f) : skins::stripes(a, b, 6, skins::Direction::Across, 0.06f);
    material->specular = 0.85f;
    material->glossiness = 64.f;
    material->rim = 0.25f;
    // A static cannot be captured by its plain name, so mesh = sphere gives the lambda its own
    // copy of the pointer.
    return {name, [name, mesh = sphere, material](Transform* parent) -> GameObject& {
                GameObject& o = GameObject::create(name, parent);
                o.addComponent<MeshRenderer>(mesh, material);
                return o;
            }};
}

// Capturing by value copies the string behind the name reference as well, so the template stays
// valid after the caller's string is gone.
Template<GameObject> WorldTemplates::TrailSkin(const std::string& name, glm::vec4 head, glm::vec4 tail) {
    return {name, [=](Transform* parent) -> GameObject& {
                GameObject& o = GameObject::create(name, parent);
                auto& trail = o.addComponent<TrailRenderer>();
                trail.time = 0.12f;  // a short streak at running speed
                // 1.6 radii is 80 % of the ball's width, so the streak starts hidden behind the
                // ball and then narrows to 0.05.
                trail.startWidth = BallRadius * 1.6f;
                trail.endWidth = 0.05f;
                trail.startColor = head;
                trail.endColor = tail;
                // A new point is added only after 0.2 of travel. At a speed of 20, for example,
                // the 0.12 second streak is 2.4 long and needs about 12 points.
                trail.minVertexDistance = 0.2f;
                return o;
            }};
}

// Each template is registered under its own name, so a shop item finds its skin only if its
// SkinObject() is spelled exactly like the name in the tables of MakeSkinObjects.
void WorldTemplates::RegisterSkinObjects() {
    // Pictures are made once per run; later calls register the same templates again.
    for (const Template<GameObject>& skin : PreparedSkinObjects().get()) SkinObjectLibrary::Register(skin.name, skin);
}

// Makes pictures, materials and templates but no game objects; those appear only when a template
// is instantiated. That is what lets this run before any scene exists. Balls come first in the
// result, then trails.
std::vector<Template<GameObject>> WorldTemplates::MakeSkinObjects() {
    std::vector<Template<GameObject>> made;
    // One row of the ball table: checks chooses between a checked and a striped picture in a and
    // b. ball_zebra, for example, has false and so gets stripes.
    struct BallLook {
        const char* name;
        std::uint32_t a, b;
        bool checks;
    };
    // A new ball needs only a row here. The name must be unique, because registering a name twice
    // replaces the earlier template.
    static constexpr BallLook balls[] = {
        {"ball_classic", 0xFF6A2B, 0xFFF4E8, true}, {"ball_checker", 0x1E1E28, 0xFFFFFF, true},
        {"ball_candy", 0xFF5FA2, 0xFFF0F6, false},  {"ball_ember", 0xE2401C, 0xFFB347, false},
        {"ball_galaxy", 0x3B2A8C, 0x9B6BFF, true},  {"ball_gold", 0xFFC53A, 0xFFF1B8, false},
        {"ball_grape", 0x7A3FC8, 0xD9C2FF, true},   {"ball_lava", 0xB81D0E, 0xFF8A1F, true},
        {"ball_mint", 0x12B5A5, 0xDFFAF4, false},   {"ball_ocean", 0x2F7CF6, 0xBFE3FF, false},
        {"ball_sunny", 0xFFC928, 0xFF8A1F, true},   {"ball_zebra", 0x141414, 0xF4F4F4, false},
    };
    for (const BallLook& look : balls) made.push_back(BallSkin(look.name, rgb(look.a), rgb(look.b), look.checks));
    struct TrailLook {
        const char* name;
        std::uint32_t head, tail;
    };
    static constexpr TrailLook trails[] = {
        {"trail_comet", 0xFF7A33, 0xFFB070},   {"trail_flame", 0xFF3B1F, 0xFFC928}, {"trail_frost", 0x9FE7FF, 0xFFFFFF},
        {"trail_ghost", 0xFFFFFF, 0xC8C8D8},   {"trail_leaf", 0x3CC464, 0xC8F2A8},  {"trail_neon", 0xE63E9B, 0x2F7CF6},
        {"trail_rainbow", 0xFF5F5F, 0x8A5CF6}, {"trail_spark", 0xFFE27A, 0xFFFFFF},
    };
    // Both table colours carry no alpha of their own: the head gets 0.8 and the tail 0, so each
    // trail is slightly see-through at the ball and fades to nothing.
    for (const TrailLook& look : trails)
        made.push_back(TrailSkin(look.name, rgb(look.head, 0.8f), rgb(look.tail, 0.f)));
    return made;
}
