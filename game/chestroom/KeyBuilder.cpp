/*
 * Builds the key pickup and the held-keys overlay in code, as templates whose functions assemble a
 * new object tree for each instance. The builders also wire the finished parts into KeyCollectable
 * and KeyCanvas, which later switch those parts on and off. What a pickup's instances can share is
 * made once, outside the function that builds each key.
 */
#include "game/chestroom/KeyBuilder.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/chestroom/ChestRoomKeysManager.h"
#include "game/chestroom/KeyCanvas.h"
#include "game/chestroom/KeyCollectable.h"
#include "game/chestroom/TweenAnimator.h"
#include "game/flow/Rotator.h"
#include "game/world/ParticlesOnEnable.h"

namespace Pelkin::Meta::RVModules::KeyBuilder {

namespace {

const glm::vec4 kGold = engine::rgb(0xFFC531);

engine::ParticleSettings glowSettings() {
    engine::ParticleSettings s;
    s.lifetime = 0.9f;
    s.speed = 0.7f;
    s.spreadDegrees = 180.f;
    s.gravity = -0.6f;  // the motes drift up
    s.drag = 0.5f;
    s.startSize = 0.2f;
    s.endSize = 0.f;
    s.startColor = {1.f, 0.9f, 0.45f, 0.9f};
    s.endColor = {1.f, 0.7f, 0.2f, 0.f};
    s.burstCount = 4;
    // At 14 motes a second, each living 0.9 s, the steady stream keeps about 13 in the air.
    s.rate = 14.f;
    s.duration = 1.f;
    s.loop = true;
    s.blend = engine::BlendMode::Additive;
    return s;
}

engine::ParticleSettings burstSettings() {
    engine::ParticleSettings s;
    s.lifetime = 0.6f;
    s.speed = 6.f;
    s.spreadDegrees = 180.f;
    s.gravity = 3.f;
    s.drag = 2.5f;
    // Sparks shrink to nothing while their alpha also falls to 0, so none vanishes abruptly at the
    // end of its life.
    s.startSize = 0.3f;
    s.endSize = 0.f;
    s.startColor = {1.f, 0.95f, 0.6f, 1.f};
    s.endColor = {1.f, 0.65f, 0.15f, 0.f};
    s.burstCount = 36;
    s.blend = engine::BlendMode::Transparent;
    return s;
}

// Each effect gets an object of its own, so KeyCollectable can show or hide it with setActive
// without touching the key's mesh or collider.
engine::GameObject& particles(const char* name, engine::Transform& parent, const engine::ParticleSettings& settings) {
    engine::GameObject& o = engine::GameObject::create(name, &parent);
    o.addComponent<engine::ParticleSystem>().settings = settings;
    o.addComponent<ParticlesOnEnable>();
    return o;
}

}  // namespace

engine::Template<KeyCollectable> KeyTemplate() {
    // Meshes and materials are made once per run and shared by every key.
    static const engine::Template<KeyCollectable> made = [] {
        const engine::MeshPtr keyMesh = engine::meshes::key();
        auto gold = engine::Material::make("Key", engine::ShaderKind::Lit, kGold);
        gold->specular = 0.9f;
        gold->glossiness = 48.f;
        gold->rim = 0.45f;
        gold->emission = 0.18f;
        const engine::MeshPtr shadowMesh = engine::meshes::coin(0.45f, 0.01f);
        auto shade = engine::Material::make("KeyShadow", engine::ShaderKind::Unlit, glm::vec4(0.f, 0.f, 0.05f, 0.28f));
        shade->blend = engine::BlendMode::Transparent;
        // The mesh and material handles are captured by copy. The locals above are gone by the
        // time a key is built, so capturing them by reference would leave the function with
        // dangling references.
        return engine::Template<KeyCollectable>{
            "Key", [=](engine::Transform* parent) -> KeyCollectable& {
                engine::GameObject& root = engine::GameObject::create("Key", parent);
                KeyCollectable& key = root.addComponent<KeyCollectable>();
                // The collider sits on the root, not on the visual, so neither the spin nor the
                // collect animation changes the volume that the ball touches.
                engine::SphereCollider& collider = root.addComponent<engine::SphereCollider>();
                collider.setRadius(0.8f);
                key.keyCollider = &collider;
                TweenAnimator& animator = root.addComponent<TweenAnimator>();
                key.anim = &animator;
                // Without this sound in the bank, collectSound stays null. The key stores only a
                // pointer, so the clip has to outlive it.
                if (engine::SoundBank::has("sparkle")) key.collectSound = &engine::SoundBank::clip("sparkle");

                // The mesh has its own child object because the spin and the shrinking act on that
                // transform. The shadow, glow and burst are its siblings and so neither turn nor
                // shrink with it.
                engine::GameObject& visual = engine::GameObject::create("Visual", &root.transform());
                visual.transform().setLocalScale(glm::vec3(0.8f));
                visual.addComponent<engine::MeshRenderer>(keyMesh, gold);
                Rotator& spin = visual.addComponent<Rotator>();
                spin.Rotate = true;
                spin.Rotation = {0.f, 140.f, 0.f};

                engine::GameObject& shadow = engine::GameObject::create("Shadow", &root.transform());
                shadow.transform().setLocalPosition({0.f, -0.75f, 0.f});
                // The squash is applied before the quarter turn about x, which carries local y
                // onto the root's z axis. The shadow therefore keeps its full width in x and is
                // 0.6 as deep in z.
                shadow.transform().setLocalScale({1.f, 0.6f, 1.f});
                shadow.transform().setLocalEulerAngles({90.f, 0.f, 0.f});
                shadow.addComponent<engine::MeshRenderer>(shadowMesh, shade);
                key._shadowProjector = &shadow;
                key.particleGlow = &particles("Glow", root.transform(), glowSettings());
                engine::GameObject& burst = particles("GetKey", root.transform(), burstSettings());
                // Starts switched off, while the glow is left on; the first contact swaps the two.
                burst.setActive(false);
                key.particleGetKey = &burst;

                // The clip keeps plain pointers to the visual and its rotator. Both belong to the
                // same key as the animator that plays the clip, so the Visual child must not be
                // destroyed separately while the clip can still run.
                engine::Transform* v = &visual.transform();
                Rotator* rotator = &spin;
                // The name must match the trigger that KeyCollectable sets. The steps run one
                // after another for 0.3 + 0.25 + 0.35 = 0.9 s, taking the scale from 0.8 to 0.5,
                // holding it there, then bringing it to 0. The faster spin is never set back,
                // since a key is collected only once.
                animator.SetClip("Collect", [v, rotator]() -> engine::TweenHandle {
                    // A quick whirl beside the ball, small enough to leave the track ahead in view (the overlay
                    // shows the key big), then the key shrinks away.
                    rotator->Rotation = {0.f, 900.f, 0.f};
                    engine::Sequence s = engine::Sequence::create(v);
                    s.append(engine::tweenLocalScale(*v, 0.5f, 0.3f).setEase(engine::Ease::OutBack));
                    s.appendInterval(0.25f);
                    s.append(engine::tweenLocalScale(*v, 0.f, 0.35f).setEase(engine::Ease::InBack));
                    return s;
                });
                return key;
            }};
    }();
    return made;
}

engine::Template<KeyCanvas> KeyCanvasTemplate(int slots) {
    // The slot count is captured by value, as the function runs after this call has returned.
    return {"KeyCanvas", [slots](engine::Transform* parent) -> KeyCanvas& {
                engine::RectTransform& canvasRect = engine::RectTransform::create("KeyCanvas", parent);
                canvasRect.gameObject().addComponent<engine::Canvas>().sortOrder = 30;
                KeyCanvas& overlay = canvasRect.gameObject().addComponent<KeyCanvas>();

                // Top left, in the row of the coin counter (top right) and above the level, its progress and
                // the score, so it covers none of them; it pops from its own centre.
                constexpr float kMargin = 48.f, kTop = 64.f, kHeight = 112.f, kSlot = 96.f, kGap = 10.f;
                engine::RectTransform& pill = engine::RectTransform::create("root", &canvasRect);
                pill.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
                pill.setPivot({0.5f, 0.5f});
                // There is one gap fewer than there are slots, hence the last subtraction. Three
                // slots give 36 + 3 * 106 - 10 = 344; with the row centred, the 36 leaves 18 free
                // at each end.
                const float width = 36.f + (kSlot + kGap) * static_cast<float>(slots) - kGap;
                pill.setSizeDelta({width, kHeight});
                // The anchor is the top centre and the pivot the pill's middle, so half the size
                // is added to each margin. For three slots this gives x = -540 + 48 + 172 = -320
                // and y = -64 - 56 = -120, which puts the left edge at -492, 48 in from -540.
                pill.setAnchoredPosition({-540.f + kMargin + width * 0.5f, -kTop - kHeight * 0.5f});
                engine::Image& bg = pill.gameObject().addComponent<engine::Image>();
                // A radius of half the height, 56, makes both ends full half circles.
                bg.sprite = engine::Sprite::roundedRect(kHeight * 0.5f);
                bg.color = glm::vec4(0.05f, 0.03f, 0.2f, 0.55f);
                // The overlay is only for looking at, so it must not take touches meant for what
                // lies under it.
                bg.raycastTarget = false;
                engine::HorizontalLayoutGroup& row = pill.gameObject().addComponent<engine::HorizontalLayoutGroup>();
                row.spacing = kGap;
                row.childAlignment = engine::TextAnchor::MiddleCenter;
                const engine::SpritePtr icon = engine::Sprite::iconSprite(engine::IconId::Key);
                for (int i = 0; i < slots; ++i) {
                    engine::RectTransform& slot = engine::RectTransform::create("slot", &pill);
                    slot.setSizeDelta({kSlot, kSlot});
                    // Both pictures fill the same slot, and OnKeyCollected shows one of them at a
                    // time. Adding one to each list per pass keeps index i pointing at the same
                    // slot in both.
                    for (const bool held : {false, true}) {
                        engine::RectTransform& r = engine::RectTransform::create(held ? "key" : "empty", &slot);
                        r.stretchToParent();
                        engine::Image& image = r.gameObject().addComponent<engine::Image>();
                        image.sprite = icon;
                        image.color = held ? kGold : glm::vec4(1.f, 1.f, 1.f, 0.28f);
                        image.raycastTarget = false;
                        (held ? overlay.enableKeys : overlay.disabledKeys).emplace_back(&r.gameObject());
                    }
                }
                overlay.root = &pill.gameObject();
                return overlay;
            }};
}

void AssignDefaults(ChestRoomKeysManager& manager) {
    // Both templates are overwritten, so a scene that wants its own must assign them after this
    // call.
    manager.keyTemplate = KeyTemplate();
    manager.chestRoomPanelTemplate = ChestRoomBuilder::PanelTemplate();
}

}  // namespace Pelkin::Meta::RVModules::KeyBuilder
