/*
 * Builds the chest room's objects in code: sprites, reward data, and templates whose factories
 * create the panel, a chest, a room key and the two reveals. PanelTemplate is the outermost: it
 * lays out the screen, hands the chest and key templates to their areas, and links the adapter,
 * the view and the buttons. ChestTemplate in turn gives its chest the two reveal templates. Motion
 * is stored as named clips on a TweenAnimator, and the chest's "Open" clip calls back into the
 * game through ChestAnimationTrigger. A factory leaves pictures and texts blank where they depend
 * on the reward, to be filled in at run time.
 */
#include "game/chestroom/ChestRoomBuilder.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiTweens.h"
#include "game/chestroom/BestRewardArea.h"
#include "game/chestroom/Chest.h"
#include "game/chestroom/ChestAnimationTrigger.h"
#include "game/chestroom/ChestArea.h"
#include "game/chestroom/ChestHidder.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/ChestRoomView.h"
#include "game/chestroom/ChestVisual.h"
#include "game/chestroom/CoinBalance.h"
#include "game/chestroom/KeyArea.h"
#include "game/chestroom/KeyVisual.h"
#include "game/chestroom/RVLoadingSprite.h"
#include "game/chestroom/Shine.h"
#include "game/chestroom/TweenAnimator.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace Pelkin::Meta::RVModules::ChestRoomBuilder {

namespace {

using engine::rgb;

// The palette works in pairs: a face colour and a darker one for the edge beneath it (kPurple over
// kPurpleEdge, kGold over kGoldDark, kWood and kLid over kWoodDark). Change both halves of a pair
// together, or the raised look goes.
const glm::vec4 kNight = rgb(0x1C1238);
const glm::vec4 kPurple = rgb(0x8A5CF6);
const glm::vec4 kPurpleEdge = rgb(0x6234D6);
const glm::vec4 kGold = rgb(0xFFC531);
const glm::vec4 kGoldDark = rgb(0xE59A0B);
const glm::vec4 kWood = rgb(0xD9803A);
const glm::vec4 kWoodDark = rgb(0x9A4E1C);
const glm::vec4 kLid = rgb(0xE8944A);
const glm::vec4 kInside = rgb(0x3A1B0C);
constexpr glm::vec4 kWhite{1.f};
// Feeds both the view's keysMax and the "+3" on the video button, so the promise on the button and
// the size of a set cannot drift apart.
constexpr int kKeysPerSet = 3;
// Must match the reward list: eight ordinary rewards plus the best one make nine. With more chests
// than rewards, CollectReward logs a warning and grants nothing for the surplus. Nine also fills
// the three-column grid evenly, and takes three sets of three keys to open completely.
constexpr int kChests = 9;

// Loaded at the first call and kept in a static, so later labels share one font. Inter-Bold stands
// in when Inter-Black does not load; the outcome of that first call, even a null one, stays for
// the rest of the run.
engine::FontPtr heavyFont() {
    static engine::FontPtr font = [] {
        engine::FontPtr f = engine::Font::load("Inter-Black");
        return f ? f : engine::Font::load("Inter-Bold");
    }();
    return font;
}

// The position is that of the pivot, measured from the anchors, which are left as create made
// them. Another pivot therefore shifts the rectangle without moving the given point, which
// chestLid uses for its hinge.
engine::RectTransform& rect(engine::Transform& parent, const char* name, glm::vec2 position, glm::vec2 size,
                            glm::vec2 pivot = glm::vec2(0.5f)) {
    engine::RectTransform& r = engine::RectTransform::create(name, &parent);
    r.setPivot(pivot);
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
    return r;
}

// Placed from the top centre of the parent: x from the centre, y down from the top edge.
engine::RectTransform& fromTop(engine::Transform& parent, const char* name, float x, float top, glm::vec2 size) {
    engine::RectTransform& r = engine::RectTransform::create(name, &parent);
    r.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    // With the pivot on the top edge, `top` is where the element begins and top + size.y is where
    // it ends: the title at 140 with a height of 110 ends at 250. Upwards is positive, hence the
    // minus sign below.
    r.setPivot({0.5f, 1.f});
    r.setSizeDelta(size);
    r.setAnchoredPosition({x, -top});
    return r;
}

// Touches are off unless asked for, so that decoration laid over a button does not catch the tap
// meant for it. The callers that pass true are the tap surfaces and the backdrop.
engine::Image& image(engine::RectTransform& r, engine::SpritePtr sprite, glm::vec4 color, bool target = false) {
    engine::Image& i = r.gameObject().addComponent<engine::Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    i.raycastTarget = target;
    return i;
}

// Gives the room's texts one look. The label is returned so that a caller can depart from it
// afterwards, as the balance does with its alignment and the hint with its shadow.
engine::Label& label(engine::RectTransform& r, const std::string& text, float size, glm::vec4 color) {
    engine::Label& l = r.gameObject().addComponent<engine::Label>();
    l.font = heavyFont();
    l.fontSize = size;
    l.color = color;
    l.alignment = engine::TextAnchor::MiddleCenter;
    l.raycastTarget = false;
    l.shadow = true;
    l.shadowColor = glm::vec4(0.05f, 0.02f, 0.15f, 0.45f);
    l.shadowOffset = {0.f, -5.f};
    l.setText(text);
    return l;
}

// A pill with a darker bottom edge for depth; the face is child 0.
engine::Button& pill(engine::RectTransform& r, glm::vec4 face, glm::vec4 edge) {
    // Reads the height from sizeDelta, so `r` must already have its size and must not be stretched
    // vertically. A button 170 high gets a radius of about 56.7; PanelTemplate repeats that 170 /
    // 3 for the shine's clip.
    const float radius = r.sizeDelta().y / 3.f;
    image(r, engine::Sprite::roundedRect(radius), edge, true);
    // Keep this the first child created here: PanelTemplate fetches the face with child(0) and
    // hangs the button's contents on it.
    engine::RectTransform& f = engine::RectTransform::create("face", &r);
    f.stretchToParent();
    // Lifts the face's bottom by 12 units while its other sides stay flush with the parent, so a
    // 12-unit strip of the edge colour shows below.
    f.setOffsetMin({0.f, 12.f});
    image(f, engine::Sprite::roundedRect(radius), face);
    return r.gameObject().addComponent<engine::Button>();
}

// A wooden box with gold straps and a lock plate.
void chestBody(engine::RectTransform& visual) {
    // Centred at -42 and 122 high, the body covers y from -103 to 19 in the visual. The lid and
    // the dark inside are placed against that top edge, so moving the body means moving them too.
    engine::RectTransform& body = rect(visual, "body", {0.f, -42.f}, {220.f, 122.f});
    image(body, engine::Sprite::roundedRect(22.f), kWoodDark);
    engine::RectTransform& face = engine::RectTransform::create("face", &body);
    face.stretchToParent();
    face.setOffsetMin({0.f, 12.f});
    image(face, engine::Sprite::roundedRect(22.f), kWood);
    for (const float x : {-70.f, 70.f}) image(rect(body, "strap", {x, 0.f}, {26.f, 122.f}), nullptr, kGold);
    engine::RectTransform& lock = rect(body, "lock", {0.f, 34.f}, {58.f, 66.f});
    image(lock, engine::Sprite::roundedRect(16.f), kGoldDark);
    engine::RectTransform& plate = rect(lock, "plate", {0.f, 3.f}, {50.f, 58.f});
    image(plate, engine::Sprite::roundedRect(14.f), kGold);
    image(rect(plate, "keyhole", {0.f, 6.f}, {16.f, 16.f}), engine::Sprite::circle(), kInside);
    image(rect(plate, "slot", {0.f, -8.f}, {7.f, 18.f}), engine::Sprite::roundedRect(3.f), kInside);
}

// The lid hinges at its bottom edge, which sits on the body's top.
engine::RectTransform& chestLid(engine::RectTransform& visual) {
    // The pivot {0.5, 0} makes 16 the height of the lid's bottom edge, 3 units below the body's
    // top at 19, so no gap shows between them. It also keeps that edge in place when the "Open"
    // clip squashes the lid.
    engine::RectTransform& lid = rect(visual, "lid", {0.f, 16.f}, {236.f, 84.f}, {0.5f, 0.f});
    image(lid, engine::Sprite::roundedRect(30.f), kWoodDark);
    engine::RectTransform& face = engine::RectTransform::create("face", &lid);
    face.stretchToParent();
    face.setOffsetMin({0.f, 14.f});
    image(face, engine::Sprite::roundedRect(30.f), kLid);
    image(rect(face, "highlight", {0.f, 20.f}, {190.f, 12.f}), engine::Sprite::roundedRect(6.f),
          glm::vec4(1.f, 1.f, 1.f, 0.28f));
    for (const float x : {-70.f, 70.f}) image(rect(lid, "strap", {x, 0.f}, {26.f, 84.f}), nullptr, kGold);
    // Sits flush with the lid's lower edge: the lid is 84 high, so its bottom lies 42 below its
    // centre, and -34 minus half of 16 is -42.
    image(rect(lid, "rim", {0.f, -34.f}, {236.f, 16.f}), engine::Sprite::roundedRect(8.f), kGoldDark);
    return lid;
}

}  // namespace

// Draws a ring with a fading tail into a 96 x 96 texture. The work is done at the first call;
// later calls return the same shared sprite.
engine::SpritePtr LoadingSprite() {
    static const engine::SpritePtr sprite = [] {
        constexpr int n = 96;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4), 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps texel centres to the range -1 to 1. The added 0.5 keeps the ring symmetric:
                // column 0 gives about -0.99 and column 95 about 0.99.
                const float px = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
                const float py = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
                // The ring is opaque for r from 0.61 to 0.91 (0.76 plus or minus 0.15) and fades
                // out over one texel, 1/48 of a unit, on either side. At r = 0.92 the excess is
                // 0.01 * 48 = 0.48, which leaves an edge value of 0.52.
                const float r = std::sqrt(px * px + py * py);
                // Distance to the ring's middle, in texels, for a soft edge.
                const float edge = 1.f - std::clamp((std::abs(r - 0.76f) - 0.15f) * n * 0.5f, 0.f, 1.f);
                // Angle from the top, clockwise, 0..1: the arc fades in over three quarters of a turn.
                float a = std::atan2(px, py) / (2.f * glm::pi<float>());
                // atan2 returns the left half of the circle as negative angles; adding a full turn
                // makes them continue after the right half. For example, -0.25 becomes 0.75,
                // exactly where the tail has run out.
                if (a < 0.f) a += 1.f;
                // Full strength at a = 0, half at 0.375, nothing from 0.75 on. Just before a full
                // turn the value is still 0, so the bright head starts abruptly against the empty
                // quarter, which makes a rotation readable.
                const float tail = a < 0.75f ? 1.f - a / 0.75f : 0.f;
                const auto at = static_cast<std::size_t>((y * n + x) * 4);
                // The colour is white even where alpha is 0, so the shape lives in alpha alone and
                // smoothing between neighbouring texels brings no dark fringe to the edges. With
                // edge 1 and tail 0.5 the alpha is 255 * 0.5, rounded to 128.
                rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
                rgba[at + 3] = static_cast<std::uint8_t>(std::lround(255.f * edge * tail));
            }
        auto texture = std::make_shared<engine::Texture>("rv_loading", n, n, std::move(rgba));
        return engine::Sprite::fromTexture(std::move(texture));
    }();
    return sprite;
}

// Eight rewards, 575 coins in total. InitRewards adds the best reward to a copy of this list and
// shuffles it, so the order here has no meaning, but the count has to stay one below kChests.
std::vector<RewardInfo> DefaultRewards() {
    const engine::SpritePtr coin = engine::Sprite::iconSprite(engine::IconId::Coin);
    std::vector<RewardInfo> rewards;
    for (const int amount : {25, 25, 50, 50, 75, 100, 100, 150}) rewards.push_back({coin, amount});
    return rewards;
}

// The star is just the picture: CollectReward adds this amount to the coin balance as it does for
// the ordinary rewards, so the best chest pays 500 coins.
RewardInfo DefaultBestReward() { return {engine::Sprite::iconSprite(engine::IconId::Star), 500}; }

// The reveal with a number. A new one is invisible and blank; ChestHidder::Set has to fill in the
// picture and the amount before Open plays the clip that scales it up.
engine::Template<ChestHidder> RevealTextTemplate() {
    return {"ChestRevealText", [](engine::Transform* parent) -> ChestHidder& {
                engine::RectTransform& root = engine::RectTransform::create("RevealText", parent);
                root.setSizeDelta({230.f, 96.f});
                root.setAnchoredPosition({0.f, 40.f});
                // Starts at scale zero so that nothing flashes up between creation and the first
                // frame of the "Open" clip, which grows from the current scale.
                root.setLocalScale(glm::vec3(0.f));
                ChestHidder& hidder = root.gameObject().addComponent<ChestHidder>();
                TweenAnimator& animator = root.gameObject().addComponent<TweenAnimator>();
                hidder.animator = &animator;
                engine::RectTransform& bg = rect(root, "pill", {0.f, 0.f}, {230.f, 96.f});
                image(bg, engine::Sprite::roundedRect(32.f), kGoldDark);
                engine::RectTransform& face = engine::RectTransform::create("face", &bg);
                face.stretchToParent();
                face.setOffsetMin({0.f, 8.f});
                image(face, engine::Sprite::roundedRect(32.f), kGold);
                hidder.image = &image(rect(root, "picture", {-62.f, 4.f}, {70.f, 70.f}), nullptr, kWhite);
                hidder.text = &label(rect(root, "amount", {30.f, 4.f}, {130.f, 80.f}), "", 56.f, kWhite);
                // The clip stores this raw pointer. That holds because the animator owning the
                // clip sits on the very object pointed to and goes away with it.
                engine::RectTransform* r = &root;
                // The name must equal the one ChestHidder plays. The function runs when the clip
                // is played, so the height is read at that moment: the reveal rises 70 units from
                // wherever it then stands.
                animator.SetClip("Open", [r]() -> engine::TweenHandle {
                    engine::Sequence s = engine::Sequence::create(r);
                    s.append(engine::tweenLocalScale(*r, 1.f, 0.4f).setEase(engine::Ease::OutBack));
                    s.join(engine::tweenLocalPositionY(*r, r->localPosition().y + 70.f, 0.45f)
                               .setEase(engine::Ease::OutCubic));
                    // Unscaled time keeps the reveal moving when game time is slowed or stopped.
                    // The chest clips below and the panel's own fades run on the same clock, so
                    // they stay in step.
                    s.setUnscaledTime();
                    return s;
                });
                return hidder;
            }};
}

// The reveal without a number: `text` stays unset, which ChestHidder allows. Otherwise it follows
// the same contract as the text reveal, starting at scale zero and waiting for its "Open" clip,
// but it ends slightly enlarged at 1.1.
engine::Template<ChestHidder> RevealBigTemplate() {
    return {
        "ChestRevealBig", [](engine::Transform* parent) -> ChestHidder& {
            engine::RectTransform& root = engine::RectTransform::create("RevealBig", parent);
            root.setSizeDelta({200.f, 200.f});
            root.setAnchoredPosition({0.f, 40.f});
            root.setLocalScale(glm::vec3(0.f));
            ChestHidder& hidder = root.gameObject().addComponent<ChestHidder>();
            TweenAnimator& animator = root.gameObject().addComponent<TweenAnimator>();
            hidder.animator = &animator;
            image(rect(root, "glow", {0.f, 0.f}, {220.f, 220.f}), engine::Sprite::circle(),
                  glm::vec4(1.f, 0.85f, 0.3f, 0.45f));
            image(rect(root, "disc", {0.f, 0.f}, {150.f, 150.f}), engine::Sprite::circle(), kGold);
            hidder.image = &image(rect(root, "picture", {0.f, 0.f}, {120.f, 120.f}), nullptr, kWhite);
            engine::RectTransform* r = &root;
            animator.SetClip("Open", [r]() -> engine::TweenHandle {
                engine::Sequence s = engine::Sequence::create(r);
                s.append(engine::tweenLocalScale(*r, 1.1f, 0.45f).setEase(engine::Ease::OutBack));
                s.join(
                    engine::tweenLocalPositionY(*r, r->localPosition().y + 80.f, 0.5f).setEase(engine::Ease::OutCubic));
                s.setUnscaledTime();
                return s;
            });
            return hidder;
        }};
}

// Builds one closed chest. The root carries the components and the tap area, while the artwork
// hangs below it in "visual". The grid layout positions the root, so the clips move, turn and
// scale the child and do not fight the layout.
engine::Template<Chest> ChestTemplate() {
    return {
        "Chest", [](engine::Transform* parent) -> Chest& {
            engine::RectTransform& root = engine::RectTransform::create("Chest", parent);
            root.setSizeDelta({300.f, 270.f});
            image(root, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.f), true);  // the tap area
            root.gameObject().addComponent<engine::Button>().pressedScale = 0.95f;
            TweenAnimator& animator = root.gameObject().addComponent<TweenAnimator>();
            ChestVisual& visual = root.gameObject().addComponent<ChestVisual>();
            visual.animator = &animator;
            ChestAnimationTrigger& trigger = root.gameObject().addComponent<ChestAnimationTrigger>();
            Chest& chest = root.gameObject().addComponent<Chest>();
            chest.chestVisual = &visual;
            // These are recipes, not objects: a reveal comes into being when the chest
            // instantiates one of them.
            chest.chestHidderBig = RevealBigTemplate();
            chest.chestHidderText = RevealTextTemplate();
            // Closes the loop from animation to game: the "Open" clip calls the trigger, and the
            // trigger passes the moment on to this chest.
            trigger.chest = &chest;

            engine::RectTransform& pose = rect(root, "visual", {0.f, -10.f}, {260.f, 240.f});
            // A halo of stacked faint discs, faded in as a whole.
            engine::RectTransform& halo = rect(pose, "glow", {0.f, 10.f}, {300.f, 300.f});
            // The group's alpha multiplies that of the discs, so a single tween fades the whole
            // halo while the discs keep their own 0.09. Where the four overlap, the light adds up
            // to about 0.31 (1 - 0.91^4); the outermost ring stays at 0.09.
            engine::CanvasGroup& glow = halo.gameObject().addComponent<engine::CanvasGroup>();
            glow.alpha = 0.f;
            glow.blocksRaycasts = false;
            for (const float d : {300.f, 250.f, 200.f, 150.f})
                image(rect(halo, "disc", {0.f, 0.f}, {d, d}), engine::Sprite::circle(),
                      glm::vec4(1.f, 0.8f, 0.25f, 0.09f));
            image(rect(pose, "shadow", {0.f, -104.f}, {240.f, 44.f}), engine::Sprite::circle(),
                  glm::vec4(0.f, 0.f, 0.05f, 0.22f));
            chestBody(pose);
            // Made after the body and before the lid, which puts it between the two. It covers y
            // from -1 to 29, and the closed lid begins at 16, so its lower part would show on the
            // chest's front; that is why it stays inactive until the lid lifts.
            engine::RectTransform& inside = rect(pose, "inside", {0.f, 14.f}, {204.f, 30.f});
            image(inside, engine::Sprite::roundedRect(12.f), kInside);
            image(rect(inside, "gleam", {0.f, 0.f}, {150.f, 14.f}), engine::Sprite::roundedRect(7.f),
                  glm::vec4(1.f, 0.8f, 0.3f, 0.8f));
            inside.gameObject().setActive(false);
            engine::RectTransform& lid = chestLid(pose);
            // The closed position, copied into the clips by value. "Show" returns to it and "Open"
            // aims at a fixed offset from it, so repeated or interrupted plays cannot make the lid
            // drift.
            const glm::vec3 lidRest = lid.localPosition();

            // Pointers are needed because the clips capture with [=]: capturing a reference by
            // copy would copy the object it refers to. The targets are the root and its
            // descendants, and the animator holding the clips is on the root, so they share one
            // lifetime.
            engine::RectTransform* rootPtr = &root;
            engine::RectTransform* posePtr = &pose;
            engine::RectTransform* lidPtr = &lid;
            engine::GameObject* insidePtr = &inside.gameObject();
            engine::CanvasGroup* glowPtr = &glow;
            ChestAnimationTrigger* triggerPtr = &trigger;
            // Resets the chest in full before it pops in, since the previous clip may have ended
            // open or been cut off midway. The resets take effect as soon as the clip is
            // requested; the returned tween covers just the growth from 0.6 to 1.
            animator.SetClip("Show", [=]() -> engine::TweenHandle {
                // A closed chest again: the reveal of the last visit goes, the lid shuts.
                std::vector<ChestHidder*> reveals;
                rootPtr->gameObject().getComponentsInChildren(reveals, true);
                // The reveals are gathered into a list first, so destroying them does not disturb
                // a walk through the children. ChestHidder sits on the root of its reveal, so
                // glow, picture and text go with it.
                for (ChestHidder* reveal : reveals) engine::Destroy(reveal->gameObject());
                lidPtr->setLocalPosition(lidRest);
                lidPtr->setLocalScale(glm::vec3(1.f));
                lidPtr->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
                insidePtr->setActive(false);
                glowPtr->alpha = 0.f;
                glowPtr->transform().setLocalScale(glm::vec3(0.6f));
                posePtr->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
                posePtr->setLocalScale(glm::vec3(0.6f));
                return engine::tweenLocalScale(*posePtr, 1.f, 0.4f).setEase(engine::Ease::OutBack).setUnscaledTime();
            });
            // One wiggle of 0.6 s, with the lid's hop of 0.45 s inside it. Punch tweens swing
            // around the starting value and end on it, so a completed wiggle leaves the chest as
            // it was; an interrupted one may not.
            animator.SetClip("Giggle", [=]() -> engine::TweenHandle {
                engine::Sequence s = engine::Sequence::create(rootPtr);
                s.append(engine::punchRotation(*posePtr, {0.f, 0.f, 8.f}, 0.6f, 7, 0.6f));
                s.join(engine::punchPosition(*lidPtr, {0.f, 9.f, 0.f}, 0.45f, 6, 0.5f));
                s.setUnscaledTime();
                return s;
            });
            // Timeline in seconds: squash 0 to 0.12, spring back to 0.47, lid up from 0.12 to
            // 0.40, inside visible at 0.18, ChestOpened at 0.3, halo fading in until 0.6 and
            // growing until 0.9. The reward depends on the callback at 0.3: stopping the clip
            // earlier means that ChestOpened is not called from here.
            animator.SetClip("Open", [=]() -> engine::TweenHandle {
                engine::Sequence s = engine::Sequence::create(rootPtr);
                // A wiggle cut short by the tap can leave the pose tilted, and nothing later in
                // this clip turns it back. The lid needs no such reset, because its tween ends at
                // an absolute position.
                posePtr->setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
                s.append(engine::tweenLocalScale(*posePtr, glm::vec3(1.12f, 0.86f, 1.f), 0.12f)
                             .setEase(engine::Ease::OutQuad));
                s.append(engine::tweenLocalScale(*posePtr, glm::vec3(1.f), 0.35f).setEase(engine::Ease::OutBack));
                // insert places a tween at a fixed time without moving the appended ones, so the
                // lid starts exactly when the squash ends and rises during the spring back.
                // Changing the 0.12 s squash means changing these start times as well.
                s.insert(0.12f, engine::tweenLocalPosition(*lidPtr, lidRest + glm::vec3(0.f, 58.f, 0.f), 0.28f)
                                    .setEase(engine::Ease::OutBack));
                s.insert(0.12f, engine::tweenLocalScale(*lidPtr, glm::vec3(1.04f, 0.5f, 1.f), 0.28f)
                                    .setEase(engine::Ease::OutBack));
                s.insertCallback(0.18f, [insidePtr] { insidePtr->setActive(true); });
                // The lid stands open here: the reward comes out.
                s.insertCallback(0.3f, [triggerPtr] { triggerPtr->ChestOpened(); });
                s.insert(0.3f, engine::tweenAlpha(*glowPtr, 1.f, 0.3f));
                s.insert(0.3f, engine::tweenLocalScale(glowPtr->transform(), 1.1f, 0.6f));
                s.setUnscaledTime();
                return s;
            });
            return chest;
        }};
}

// Three layers from back to front: a glow, a faint slot and the gold key. The slot remains visible
// as the place of a missing key.
engine::Template<KeyVisual> KeyIconTemplate() {
    return {"RoomKey", [](engine::Transform* parent) -> KeyVisual& {
                engine::RectTransform& root = engine::RectTransform::create("RoomKey", parent);
                root.setSizeDelta({120.f, 120.f});
                KeyVisual& key = root.gameObject().addComponent<KeyVisual>();
                const engine::SpritePtr icon = engine::Sprite::iconSprite(engine::IconId::Key);
                // One icon serves both states; the colour tells them apart, gold for a key that is
                // there and white at 0.22 alpha for an empty slot.
                key.keyEnable = icon;
                key.keyDisable = icon;
                key.disableColor = glm::vec4(1.f, 1.f, 1.f, 0.22f);
                key.fadeLight = &image(rect(root, "glow", {0.f, 0.f}, {150.f, 150.f}), engine::Sprite::circle(),
                                       glm::vec4(1.f, 0.8f, 0.25f, 0.3f));
                key.disableImage = &image(rect(root, "slot", {0.f, 0.f}, {112.f, 112.f}), icon, key.disableColor);
                engine::RectTransform& gold = rect(root, "key", {0.f, 0.f}, {112.f, 112.f});
                // At scale zero the gold key is hidden, so a new icon looks empty until it is
                // scaled up.
                gold.setLocalScale(glm::vec3(0.f));
                key.enableImage = &image(gold, icon, kGold);
                return key;
            }};
}

// Lays the screen out from the top in fixed units, with the last element, the no-thanks button,
// ending at 1890. The bands are title 140 to 250, card 262 to 452, chests 500 to 1370, keys 1400
// to 1560 and video button 1600 to 1770; making one taller means moving those below it.
engine::Template<ChestRoomAdapter> PanelTemplate() {
    return {"ChestRoom", [](engine::Transform* parent) -> ChestRoomAdapter& {
                engine::RectTransform& root = engine::RectTransform::create("ChestRoom", parent);
                engine::Canvas& canvas = root.gameObject().addComponent<engine::Canvas>();
                canvas.sortOrder = 50;  // above every screen
                engine::CanvasGroup& group = root.gameObject().addComponent<engine::CanvasGroup>();
                ChestRoomAdapter& panel = root.gameObject().addComponent<ChestRoomAdapter>();
                panel.canvasGroup = &group;
                panel.defaultRewards = DefaultRewards();
                panel.defaultBestReward = DefaultBestReward();
                // Asking the bank first makes the sound optional: without a "gem" clip the pointer
                // stays null, and PlaySound returns at once on null.
                if (engine::SoundBank::has("gem")) panel.bigGemSound = &engine::SoundBank::clip("gem");

                // A deep night backdrop that takes every touch, lit from the top.
                engine::RectTransform& backdrop = engine::RectTransform::create("backdrop", &root);
                backdrop.stretchToParent();
                // Under the banner and into the cut-outs too: the room's controls keep out of them, its night not.
                backdrop.gameObject().addComponent<engine::SafeAreaFitter>().mode =
                    engine::SafeAreaFitter::Mode::FullScreen;
                image(backdrop, nullptr, glm::vec4(kNight.r, kNight.g, kNight.b, 0.96f), true);
                // Stacked faint discs read as one soft light without a visible edge.
                for (int i = 0; i < 6; ++i) {
                    // Diameters run from 1900 down to 600. The top edge at 200 - d / 2 gives the
                    // discs one common centre, 200 units below the screen's top.
                    const float d = 1900.f - 260.f * static_cast<float>(i);
                    image(fromTop(root, "light", 0.f, -d * 0.5f + 200.f, {d, d}), engine::Sprite::circle(),
                          glm::vec4(0.55f, 0.42f, 1.f, 0.035f));
                }
                // A second, warmer light centred at 935, the middle of the chest grid (500 + 870 /
                // 2). Move it along if the grid moves.
                for (int i = 0; i < 5; ++i) {
                    const float d = 1100.f - 180.f * static_cast<float>(i);
                    image(fromTop(root, "light", 0.f, 935.f - d * 0.5f, {d, d}), engine::Sprite::circle(),
                          glm::vec4(1.f, 0.78f, 0.35f, 0.02f));
                }

                // The coin balance, top right, counting up as each chest pays out.
                engine::RectTransform& balanceRect =
                    fromTop(root, "coinBalance", 540.f - 48.f - 150.f, 36.f, {300.f, 100.f});
                // The x of 540 - 48 - 150 = 342 is the pill's centre: 540 is half of the assumed
                // 1080-unit width, 150 is half of the pill, and 48 remains as the margin to the
                // right edge.
                image(balanceRect, engine::Sprite::roundedRect(50.f), glm::vec4(0.f, 0.f, 0.05f, 0.35f));
                engine::RectTransform& coinIcon = rect(balanceRect, "coinIcon", {-100.f, 0.f}, {84.f, 84.f});
                image(coinIcon, engine::Sprite::iconSprite(engine::IconId::Coin), kGold);
                engine::RectTransform& amount = rect(balanceRect, "amount", {40.f, 0.f}, {190.f, 90.f});
                engine::Label& amountLabel = label(amount, "0", 56.f, kWhite);
                // Left alignment fixes the first digit next to the coin, so a growing number
                // extends to the right. The text area begins at -55, just beyond the icon's right
                // side at -58.
                amountLabel.alignment = engine::TextAnchor::MiddleLeft;
                CoinBalance& balance = balanceRect.gameObject().addComponent<CoinBalance>();
                balance.label = &amountLabel;
                balance.icon = &coinIcon;

                // Below the balance, so the two never meet however wide the title is drawn.
                label(fromTop(root, "title", 0.f, 140.f, {900.f, 110.f}), "CHEST ROOM", 92.f, kWhite);

                // The best prize: a gold medallion on a soft card.
                engine::RectTransform& card = fromTop(root, "bestReward", 0.f, 262.f, {620.f, 190.f});
                image(card, engine::Sprite::roundedRect(56.f), glm::vec4(1.f, 1.f, 1.f, 0.1f));
                image(rect(card, "medalGlow", {-200.f, 0.f}, {200.f, 200.f}), engine::Sprite::circle(),
                      glm::vec4(1.f, 0.8f, 0.3f, 0.35f));
                // The dark disc is 10 units larger and sits 6 lower than the gold one, so its rim
                // shows mainly at the bottom, the same depth effect as on the buttons.
                image(rect(card, "medalEdge", {-200.f, -4.f}, {150.f, 150.f}), engine::Sprite::circle(), kGoldDark);
                image(rect(card, "medal", {-200.f, 2.f}, {140.f, 140.f}), engine::Sprite::circle(), kGold);
                BestRewardArea& best = card.gameObject().addComponent<BestRewardArea>();
                // No sprite yet: the picture depends on the visit's best reward and comes through
                // BestRewardArea::SetUp.
                best.image = &image(rect(card, "picture", {-200.f, 2.f}, {100.f, 100.f}), nullptr, kWhite);
                label(rect(card, "caption", {90.f, 28.f}, {380.f, 70.f}), "BEST PRIZE", 54.f, kGold);
                label(rect(card, "hint", {90.f, -38.f}, {380.f, 50.f}), "in one of the chests", 34.f,
                      glm::vec4(1.f, 1.f, 1.f, 0.7f))
                    .shadow = false;

                // The grid of chests.
                engine::RectTransform& gridRect = fromTop(root, "chests", 0.f, 500.f, {960.f, 870.f});
                engine::GridLayoutGroup& grid = gridRect.gameObject().addComponent<engine::GridLayoutGroup>();
                // The cell equals the size ChestTemplate gives a chest. Three columns and three
                // rows with 30 between them need 3 * 300 + 60 = 960 by 3 * 270 + 60 = 870, exactly
                // the grid's rectangle, so another chest count or cell size requires a new
                // rectangle.
                grid.cellSize = {300.f, 270.f};
                grid.spacing = {30.f, 30.f};
                grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
                grid.constraintCount = 3;
                grid.childAlignment = engine::TextAnchor::MiddleCenter;
                ChestArea& area = gridRect.gameObject().addComponent<ChestArea>();
                area.chestTemplate = ChestTemplate();
                area.chestGrid = &gridRect;

                // The room keys on a dark pill.
                engine::RectTransform& keysBg = fromTop(root, "keysBackground", 0.f, 1400.f, {500.f, 160.f});
                // The background is a separate object made before the key row, so it lies behind
                // the keys and is not arranged as one of them. Three keys take 3 * 120 + 2 * 24 =
                // 408 of the 500 units.
                image(keysBg, engine::Sprite::roundedRect(80.f), glm::vec4(0.f, 0.f, 0.05f, 0.35f));
                engine::RectTransform& keyRow = fromTop(root, "keys", 0.f, 1400.f, {500.f, 160.f});
                engine::HorizontalLayoutGroup& row = keyRow.gameObject().addComponent<engine::HorizontalLayoutGroup>();
                row.spacing = 24.f;
                row.childAlignment = engine::TextAnchor::MiddleCenter;
                KeyArea& keys = keyRow.gameObject().addComponent<KeyArea>();
                keys.keyTemplate = KeyIconTemplate();

                ChestRoomView& view = root.gameObject().addComponent<ChestRoomView>();
                view.chestArea = &area;
                view.keyArea = &keys;
                view.bestRewardArea = &best;
                view.keysMax = kKeysPerSet;
                view.chestsMax = kChests;
                if (engine::SoundBank::has("pop")) view.chestOpenSound = &engine::SoundBank::clip("pop");
                panel.chestRoomView = &view;

                // The offer of new room keys, with a light sweep and the loading look.
                engine::RectTransform& rvRect = fromTop(root, "rvButton", 0.f, 1600.f, {600.f, 170.f});
                engine::Button& rv = pill(rvRect, kPurple, kPurpleEdge);
                // Relies on pill having created the face as its first child; the static_cast
                // checks nothing. The contents go on the face, so they are centred on it and not
                // on the full button with its lower edge.
                engine::RectTransform& face = *static_cast<engine::RectTransform*>(rv.transform().child(0));
                engine::RectTransform& clip = engine::RectTransform::create("shineClip", &face);
                clip.stretchToParent();
                clip.gameObject().addComponent<engine::Mask>();
                // Gives the mask the pill's rounded corners, so the sweep does not spill over
                // them. The 170 is the button's height written out again; keep it equal to the
                // height passed for rvButton.
                image(clip, engine::Sprite::roundedRect(170.f / 3.f), glm::vec4(1.f, 1.f, 1.f, 0.f));
                // At 220 the strip is well above the face's 158, so even when tilted by 20 degrees
                // its ends stay outside the clip and it reads as a continuous beam.
                engine::RectTransform& sweep = rect(clip, "shine", {0.f, 0.f}, {90.f, 220.f});
                sweep.setLocalRotation(engine::eulerToQuat({0.f, 0.f, -20.f}));
                image(sweep, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.22f));
                Shine& shine = sweep.gameObject().addComponent<Shine>();
                shine.mainRectTransform = &clip;
                shine.timeOfTravel = 1.4f;
                engine::RectTransform& cameraIcon = rect(face, "videoIcon", {-170.f, 0.f}, {100.f, 100.f});
                engine::Image& camera =
                    image(cameraIcon, engine::Sprite::iconSprite(engine::IconId::VideoCamera), kWhite);
                label(rect(face, "amount", {10.f, 2.f}, {150.f, 120.f}), fmt::format("+{}", kKeysPerSet), 76.f, kWhite);
                image(rect(face, "keyIcon", {150.f, 0.f}, {110.f, 110.f}),
                      engine::Sprite::iconSprite(engine::IconId::Key), kGold);
                RVLoadingSprite& loading = rvRect.gameObject().addComponent<RVLoadingSprite>();
                loading.defaultImage = &camera;
                loading.buttonRV = &rv;
                loading.loadingSprite = LoadingSprite();
                loading.handleInteractivity = true;
                // The capture refers to the component itself, not to the local name, so it remains
                // valid after the factory returns. The button is a descendant of the panel's
                // object and is destroyed with it.
                rv.onClick.add([&panel] { panel.OnRVClicked(); });
                panel.rvButton = &rvRect.gameObject();

                engine::RectTransform& noRect = fromTop(root, "noThanksButton", 0.f, 1790.f, {420.f, 100.f});
                // The text does not take touches, so this fully transparent image provides the
                // button's tap area of 420 x 100.
                image(noRect, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.f), true);
                engine::Button& no = noRect.gameObject().addComponent<engine::Button>();
                engine::RectTransform& noText = engine::RectTransform::create("text", &noRect);
                noText.stretchToParent();
                label(noText, "No thanks", 46.f, rgb(0xB8BCC8)).shadow = false;
                no.onClick.add([&panel] { panel.OnNoThanksClicked(); });
                noRect.gameObject().addComponent<engine::BackButton>();  // once it shows
                // Both offer buttons are built active. Show switches them off, and ShowButtons
                // brings back the video offer at once and this one after 3 s; both functions reach
                // them through these two references.
                panel.noThanksButton = &noRect.gameObject();
                return panel;
            }};
}

}  // namespace Pelkin::Meta::RVModules::ChestRoomBuilder
