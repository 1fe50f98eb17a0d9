// Every widget once on a game-like screen, rendered with GLES 3 offscreen at
// two window sizes and written as PNGs for a look.

#include "UiTestScene.h"

#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMeshes.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"

#include <SDL.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace engine;

namespace {

// Mesa keeps driver allocations for the process; leak reports of what is
// allocated while a context lives say nothing about our code.
struct LeakCheckPause {
#if defined(__SANITIZE_ADDRESS__)
    // Counted by scope: disabling in the constructor and enabling in the destructor keeps the two
    // calls paired on every way out, an early return from a failed check included. In builds
    // without the address sanitizer the struct is empty, which is why its variables are marked
    // maybe_unused.
    LeakCheckPause() { __lsan_disable(); }
    ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// A GLES 3 context on SDL's offscreen driver (Mesa llvmpipe), no display needed.
struct OffscreenContext {
    // Null means not created yet. The destructor goes by that, so a half-finished open() still
    // cleans up just what it made.
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    // Stops at the first step that fails, with the reason in `error`, so that a test can skip with
    // a message instead of failing on machines without GLES 3.
    bool open(int w, int h) {
        // A driver already chosen in the environment wins.
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
#if defined(__SANITIZE_THREAD__)
        // llvmpipe's rasteriser threads race among themselves inside Mesa;
        // rendering on the calling thread keeps the report about our code.
        setenv("LP_NUM_THREADS", "0", 0);
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video");
        // The attributes come before SDL_CreateWindow because SDL picks the window's GL
        // configuration from them; set later, they would not reach this window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window = SDL_CreateWindow("ui gallery", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!window) return fail("window");
        context = SDL_GL_CreateContext(window);
        if (!context) return fail("GLES 3 context");
        SDL_GL_MakeCurrent(window, context);
        return true;
    }
    // Returns false so that open() can leave in one statement. SDL_GetError() is read at once,
    // before another SDL call can replace its text.
    bool fail(const char* what) {
        error = std::string(what) + ": " + SDL_GetError();
        return false;
    }
    // Reverse order of open(): the context goes before the window it was made for, and the video
    // subsystem last.
    ~OffscreenContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

constexpr glm::vec4 kWhite{1.f};
const glm::vec4 kInk = rgb(0x2B2D42);
const glm::vec4 kGreen = rgb(0x3DDC84);
const glm::vec4 kGreenEdge = rgb(0x23A45C);
const glm::vec4 kPurple = rgb(0x8A5CF6);
const glm::vec4 kPurpleEdge = rgb(0x6234D6);
const glm::vec4 kGold = rgb(0xFFC531);
const glm::vec4 kGoldDark = rgb(0xE59A0B);
const glm::vec4 kGrey = rgb(0xB8BCC8);
// The first test reads this colour back: its blue byte F0 is 240, the value expected behind the
// UI.
const glm::vec4 kSky = rgb(0x49B8F0);

// Builds the whole screen in units of a 1080 × 1920 reference, whatever the window size. The fonts
// must be set before build() or text(), and the tests fill them by position, so the order of the
// first two members matters.
struct Gallery {
    // text() picks between the two by its `heavy` flag; both may be the same font.
    FontPtr bold, black;
    // Not owned, and null until build() has made the field. The test needs it to start editing
    // again after a press elsewhere.
    InputField* field_ = nullptr;

    // A rectangle placed from the top centre of `parent`: x from the centre, y down from the top.
    static RectTransform& at(Transform& parent, const char* name, float x, float top, float w, float h) {
        RectTransform& r = RectTransform::create(name, &parent);
        // Anchor and pivot share the top centre, so the anchored position is the offset between
        // the parent's top middle and this rectangle's own. Its y axis points up, hence the minus
        // on `top`. The play button with x = -185 and w = 570 runs from 540 - 185 - 285 = 70 to
        // 640 on the 1080 wide screen.
        r.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
        r.setPivot({0.5f, 1.f});
        r.setSizeDelta({w, h});
        r.setAnchoredPosition({x, -top});
        return r;
    }
    // Images ignore the pointer unless `target` is set, so decoration such as icons and button
    // faces does not take a press meant for the widget beneath.
    static Image& image(RectTransform& r, SpritePtr sprite, glm::vec4 color, bool target = false) {
        Image& i = r.gameObject().addComponent<Image>();
        i.sprite = std::move(sprite);
        i.color = color;
        i.raycastTarget = target;
        return i;
    }
    // Sets no anchors or pivot, so `center` counts from where a new rectangle is anchored by
    // default.
    static Image& icon(Transform& parent, IconId id, glm::vec2 center, float size, glm::vec4 color) {
        RectTransform& r = RectTransform::create("icon", &parent);
        r.setSizeDelta({size, size});
        r.setAnchoredPosition(center);
        return image(r, Sprite::iconSprite(id), color);
    }
    // The label fills its parent, so the parent's rectangle is the text box and `align` works
    // inside it. Where text needs a margin, build() first makes an inset rectangle and passes that
    // as the parent.
    Label& text(Transform& parent, const std::string& s, float size, glm::vec4 color,
                TextAnchor align = TextAnchor::MiddleCenter, bool heavy = false) {
        RectTransform& r = RectTransform::create("text", &parent);
        r.stretchToParent();
        Label& l = r.gameObject().addComponent<Label>();
        l.font = heavy ? black : bold;
        l.fontSize = size;
        l.color = color;
        l.alignment = align;
        // A label lies over the button it names and must not catch the press.
        l.raycastTarget = false;
        l.setText(s);
        return l;
    }
    // A pill button with a darker bottom edge for depth.
    Button& button(Transform& parent, float x, float top, float w, float h, glm::vec4 face, glm::vec4 edge) {
        RectTransform& r = at(parent, "button", x, top, w, h);
        // The outer pill shows the edge colour and is the part that takes hits; the face on top of
        // it is only a picture.
        image(r, Sprite::roundedRect(h / 3.f), edge, true);
        RectTransform& f = RectTransform::create("face", &r);
        f.stretchToParent();
        // Lifts the face's bottom edge by 12 units, which leaves that much of the edge colour
        // visible. A button 170 high gets a face 158 high.
        f.setOffsetMin({0, 12});
        image(f, Sprite::roundedRect(h / 3.f), face);
        return r.gameObject().addComponent<Button>();
    }
    // Relies on button() creating the face before anything else under the button. Icons and
    // captions go into the face, so they centre on the visible surface and not on the pill with
    // its edge.
    static Transform& faceOf(Button& b) { return *b.transform().child(0); }

    // Creation order matters: later siblings are drawn over earlier ones, so backgrounds come
    // first within each parent. `preview` is only shown here; the caller's camera renders into it.
    void build(Canvas& canvas, const RenderTexturePtr& preview) {
        Transform& root = canvas.transform();
        // Soft light blobs over the sky for depth.
        image(at(root, "glow", -380, -200, 900, 900), Sprite::circle(), glm::vec4(1, 1, 1, 0.10f));
        // Both blobs reach past the screen on purpose. This one is centred at x = 1000 with a
        // radius of 350, so its right part lies beyond 1080.
        image(at(root, "glow", 460, 1250, 700, 700), Sprite::circle(), glm::vec4(1, 1, 1, 0.08f));

        // Top bar: coins, keys, settings.
        RectTransform& coins = at(root, "coins", -300, 48, 380, 110);
        // A radius of 55 is half the height of 110, which makes the ends half circles.
        image(coins, Sprite::roundedRect(55), glm::vec4(0.05f, 0.1f, 0.25f, 0.35f));
        icon(coins, IconId::Coin, {-130, 0}, 100, kGold);
        RectTransform& coinText = RectTransform::create("amount", &coins);
        coinText.stretchToParent();
        // Clears the coin: its centre is 130 left of the middle of a 380 wide pill and it is 100
        // wide, so it covers 10 to 110 from the left edge.
        coinText.setOffsetMin({128, 0});
        Label& amount = text(coinText, "1,250", 60, kWhite, TextAnchor::MiddleLeft, true);
        amount.transform().setParent(&coinText, false);
        RectTransform& keys = at(root, "keys", 120, 58, 240, 90);
        // Keys at -95, 0 and 95, two gold and the last a faint white, for a count of two out of
        // three.
        for (int i = 0; i < 3; ++i)
            icon(keys, IconId::Key, {-95.f + 95.f * static_cast<float>(i), 0}, 104,
                 i < 2 ? kGold : glm::vec4(1, 1, 1, 0.35f));
        Button& gear = button(root, 420, 44, 120, 120, kWhite, rgb(0xC9D6E8));
        icon(faceOf(gear), IconId::Gear, {0, 0}, 90, rgb(0x5A6B86));

        // Level and score, white with a soft shadow; the score with an outline.
        Label& level = text(at(root, "level", 0, 180, 900, 90), "LEVEL 12", 72, kWhite, TextAnchor::MiddleCenter, true);
        level.shadow = true;
        level.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.35f);
        Label& score = text(at(root, "score", 0, 262, 900, 150), "120", 120, kWhite, TextAnchor::MiddleCenter, true);
        score.outline = true;
        score.outlineColor = rgb(0x1D5FA8);
        score.outlineWidth = 6;
        score.shadow = true;
        score.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.4f);
        // Negative y moves the shadow down, since y points up.
        score.shadowOffset = {0, -8};

        // Progress over the level: a filled bar in a track.
        RectTransform& track = at(root, "track", 0, 420, 720, 40);
        image(track, Sprite::roundedRect(20), glm::vec4(0.05f, 0.1f, 0.25f, 0.3f));
        RectTransform& fill = RectTransform::create("fill", &track);
        // The inset of 6 leaves a bar 40 - 12 = 28 high, and the radius of 14 below is half of
        // that, so bar and track have matching round ends.
        fill.stretchToParent(6);
        Image& bar = image(fill, Sprite::roundedRect(14), kGold);
        bar.type = ImageType::Filled;
        bar.fillMethod = FillMethod::Horizontal;
        bar.setFillAmount(0.65f);

        // The icon set on a pill, laid out by a row.
        RectTransform& strip = at(root, "icons", 0, 482, 984, 84);
        image(strip, Sprite::roundedRect(42), glm::vec4(0.05f, 0.1f, 0.25f, 0.3f));
        // The row places the icons, so they get a size but no position. Padding leaves 984 - 36 =
        // 948 units across; fifteen icons of 56 with gaps of 4 take 896, a sixteenth would need
        // 956.
        HorizontalLayoutGroup& row = strip.gameObject().addComponent<HorizontalLayoutGroup>();
        row.spacing = 4;
        row.padding = {18, 18, 14, 14};
        row.childAlignment = TextAnchor::MiddleCenter;
        // Walks the enum by number, so a new icon placed before Count shows up here by itself.
        // This needs values that run from 0 without gaps.
        for (int i = 0; i < static_cast<int>(IconId::Count); ++i) {
            RectTransform& r = RectTransform::create("icon", &strip);
            r.setSizeDelta({56, 56});
            image(r, Sprite::iconSprite(static_cast<IconId>(i)), i == 0 ? kGold : kWhite);
        }

        // A white card: leaderboard in a masked scroll view, shop tiles in a
        // toggle group on a grid, a name field.
        RectTransform& card = at(root, "card", 0, 592, 984, 700);
        image(at(root, "cardShadow", 0, 604, 984, 700), Sprite::roundedRect(56), glm::vec4(0.05f, 0.1f, 0.3f, 0.18f));
        // The shadow was created after the card and would cover it; moving the card to the end
        // puts it back on top. The shadow sits 12 units lower, so only a rim shows at the bottom.
        card.setAsLastSibling();
        image(card, Sprite::roundedRect(56), kWhite, true);
        card.gameObject().addComponent<CanvasGroup>();
        text(at(card, "title", 0, 26, 900, 60), "LEADERBOARD", 46, kInk, TextAnchor::MiddleCenter, true);

        RectTransform& view = at(card, "view", 0, 96, 920, 300);
        // No sprite, just a plain backdrop. It is also the hit area for scrolling, because the
        // rows' images inside do not take the pointer.
        image(view, nullptr, rgb(0xEEF2F8), true);
        view.gameObject().addComponent<Mask>();
        ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
        scroll.horizontal = false;
        RectTransform& content = RectTransform::create("content", &view);
        // Anchored along the view's top edge with the pivot there too: the content takes the
        // view's width and grows downwards. Its height of 0 is a placeholder for the size fitter
        // to replace.
        content.setAnchors({0, 1}, {1, 1});
        content.setPivot({0.5f, 1});
        content.setSizeDelta({0, 0});
        VerticalLayoutGroup& list = content.gameObject().addComponent<VerticalLayoutGroup>();
        list.spacing = 10;
        list.padding = {12, 12, 12, 12};
        // The list sets the row widths, so rows can be created with width 0. They end up 920 - 24
        // = 896 wide and keep their own height of 84.
        list.childControlWidth = true;
        list.childForceExpandWidth = true;
        content.gameObject().addComponent<ContentSizeFitter>();
        scroll.content = &content;
        const char* names[] = {"Mila", "Kenji", "YOU", "Sofia", "Arjun", "Lena"};
        for (int i = 0; i < 6; ++i) {
            // The third row is the player's own and is picked out by warmer colours on row, badge
            // and score.
            const bool player = i == 2;
            RectTransform& r = RectTransform::create("row", &content);
            r.setSizeDelta({0, 84});
            image(r, Sprite::roundedRect(24), player ? rgb(0xFFE9A8) : kWhite);
            RectTransform& badge = RectTransform::create("rank", &r);
            badge.setAnchors({0, 0.5f}, {0, 0.5f});
            badge.setSizeDelta({120, 60});
            badge.setAnchoredPosition({80, 0});
            image(badge, Sprite::roundedRect(30), player ? kGoldDark : rgb(0x9AA5B8));
            // Ranks count up while scores fall by 930 a row, so the list reads as sorted. The
            // player's row, i = 2, shows #3142 and 13540.
            text(badge, fmt::format("#{}", 3140 + i), 34, kWhite, TextAnchor::MiddleCenter, true);
            RectTransform& name = RectTransform::create("name", &r);
            name.stretchToParent();
            // Starts the text to the right of the rank badge and, with the next line, keeps it 24
            // units from the row's right edge.
            name.setOffsetMin({170, 0});
            name.setOffsetMax({-24, 0});
            text(name, names[i], 40, kInk, TextAnchor::MiddleLeft);
            // Name and score share one rectangle and are aligned to opposite sides. Nothing keeps
            // them apart, so a very long name would run into the score.
            text(name, std::to_string(15400 - 930 * i), 40, player ? kGoldDark : rgb(0x6B7489), TextAnchor::MiddleRight,
                 true);
        }
        // The normalized scroll position is a fraction of the overflow, so the content needs its
        // real height first: 6 × 84 + 5 × 10 + 24 = 578 in a view of 300, which leaves 278 to
        // scroll. Without the rebuild the height would still be 0 here.
        LayoutRebuilder::forceRebuildLayoutImmediate(content);
        scroll.setNormalizedPosition({0, 0.6f});

        RectTransform& tiles = at(card, "tiles", 0, 420, 920, 170);
        // Has to be in place before the tiles are made, because each toggle looks for its group
        // among its parents.
        tiles.gameObject().addComponent<ToggleGroup>();
        GridLayoutGroup& grid = tiles.gameObject().addComponent<GridLayoutGroup>();
        // Four cells fill the row exactly: 4 × 215 + 3 × 20 = 920. A fifth tile would not fit
        // beside them.
        grid.cellSize = {215, 170};
        grid.spacing = {20, 20};
        const IconId tileIcons[] = {IconId::Chest, IconId::Star, IconId::Key, IconId::Lock};
        const glm::vec4 tileColors[] = {rgb(0xFF8A3D), kGold, rgb(0x2EC4B6), kGrey};
        for (int i = 0; i < 4; ++i) {
            RectTransform& t = RectTransform::create("tile", &tiles);
            Image& bg = image(t, Sprite::roundedRect(36), rgb(0xEEF2F8), true);
            // Set on every tile, but only the tile given a border width below shows it.
            bg.borderColor = kGreen;
            // Created before the icon, so the tint lies between the tile's background and the
            // icon.
            RectTransform& highlight = RectTransform::create("selected", &t);
            highlight.stretchToParent();
            Image& outline = image(highlight, Sprite::roundedRect(36), kGreen);
            outline.sprite = Sprite::roundedRect(36);
            outline.borderWidth = 0;
            // The same green as kGreen, at 18 % opacity so that the tile's background still shows
            // through.
            outline.color = glm::vec4(0.24f, 0.86f, 0.52f, 0.18f);
            icon(t, tileIcons[i], {0, 0}, 132, tileColors[i]);
            Toggle& toggle = t.gameObject().addComponent<Toggle>();
            // The highlight is what the toggle shows or hides with its state.
            toggle.graphic = &outline;
            toggle.joinGroupInParents();
            if (i == 3) toggle.setInteractable(false);  // locked: desaturated
            // Switched on after joining, so the group learns of the choice. The index must match
            // the child that gets the border after the loop.
            if (i == 1) toggle.setIsOn(true);
        }
        // The selected tile also gets a border drawn over its fill.
        tiles.child(1)->gameObject().getComponent<Image>()->borderWidth = 6;

        // Field and button share the card's last row: from the card's left edge the field covers
        // 42 to 682 and the button 712 to 932.
        RectTransform& field = at(card, "field", -130, 612, 640, 70);
        Image& fieldImage = image(field, Sprite::roundedRect(35), rgb(0xF4F6FA), true);
        fieldImage.borderColor = rgb(0xC9D3E3);
        fieldImage.borderWidth = 3;
        InputField& input = field.gameObject().addComponent<InputField>();
        RectTransform& fieldText = RectTransform::create("text", &field);
        fieldText.stretchToParent();
        fieldText.setOffsetMin({32, 0});
        Label& typed = text(fieldText, "", 40, kInk, TextAnchor::MiddleLeft);
        typed.transform().setParent(&fieldText, false);
        // The label starts empty and is handed over before the text is set, since the field writes
        // its text through it.
        input.textComponent = &typed;
        // A steady caret, so the picture does not depend on how many frames the test has stepped.
        input.caretBlinkRate = 0.f;
        input.setTextWithoutNotify("YOU");
        // Puts the field into its editing state for the picture. Only one press later the test has
        // to do this again, through `field_`.
        input.activate();
        field_ = &input;
        Button& ok = button(card, 330, 606, 220, 80, kGreen, kGreenEdge);
        text(faceOf(ok), "SAVE", 38, kWhite, TextAnchor::MiddleCenter, true);

        // Countdown ring, live 3D preview, sound and vibration switches.
        RectTransform& countdown = at(root, "countdown", -330, 1322, 230, 230);
        image(countdown, Sprite::circle(), glm::vec4(0.05f, 0.1f, 0.25f, 0.3f));
        Image& ring = image(countdown, Sprite::ring(22), kWhite);
        ring.gameObject().setName("ring");
        // The gold arc is a child, so it lies over the white ring of the same thickness and covers
        // 0.66 × 360 = 238 degrees of it, starting at the top.
        RectTransform& ringFill = RectTransform::create("fill", &countdown);
        ringFill.stretchToParent();
        Image& sweep = image(ringFill, Sprite::ring(22), kGold);
        sweep.type = ImageType::Filled;
        sweep.fillMethod = FillMethod::Radial360;
        sweep.fillOrigin = FillOrigin::Top;
        sweep.setFillAmount(0.66f);
        text(countdown, "2", 110, kWhite, TextAnchor::MiddleCenter, true).shadow = true;

        RectTransform& frame = at(root, "preview", 0, 1312, 260, 260);
        image(frame, Sprite::roundedRect(40), kWhite);
        RectTransform& picture = RectTransform::create("picture", &frame);
        // Leaves a white frame 12 units wide around a picture of 236 × 236.
        picture.stretchToParent(12);
        picture.gameObject().addComponent<Mask>();
        RawImage& raw = picture.gameObject().addComponent<RawImage>();
        raw.renderTexture = preview;

        RectTransform& switches = at(root, "switches", 330, 1322, 250, 240);
        // Four buttons in a two by two block. Centres 124 apart with a width of 116 leave gaps of
        // 8 both ways.
        Button& sound = button(switches, -62, 0, 116, 116, kWhite, rgb(0xC9D6E8));
        icon(faceOf(sound), IconId::SoundOn, {0, 0}, 86, kPurple);
        Button& vibration = button(switches, 62, 0, 116, 116, kWhite, rgb(0xC9D6E8));
        icon(faceOf(vibration), IconId::VibrationOff, {0, 0}, 86, kGrey);
        Button& cart = button(switches, -62, 124, 116, 116, kWhite, rgb(0xC9D6E8));
        icon(faceOf(cart), IconId::ShoppingCart, {0, 0}, 86, rgb(0xFF8A3D));
        Button& close = button(switches, 62, 124, 116, 116, rgb(0xFF5A5F), rgb(0xC9373C));
        icon(faceOf(close), IconId::Close, {0, 0}, 68, kWhite);

        // Actions: play, the rewarded offer, no thanks, a disabled button.
        Button& play = button(root, -185, 1596, 570, 170, kGreen, kGreenEdge);
        play.gameObject().setName("play");
        icon(faceOf(play), IconId::Play, {-160, 0}, 100, kWhite);
        RectTransform& playText = RectTransform::create("text", &faceOf(play));
        playText.stretchToParent();
        // Moving only the left edge by 60 shifts the centred caption 30 to the right, away from
        // the play icon.
        playText.setOffsetMin({60, 0});
        Label& playLabel = text(playText, "PLAY", 84, kWhite, TextAnchor::MiddleCenter, true);
        playLabel.transform().setParent(&playText, false);
        playLabel.shadow = true;
        playLabel.shadowColor = glm::vec4(0.f, 0.25f, 0.1f, 0.35f);

        Button& reward = button(root, 300, 1596, 340, 170, kPurple, kPurpleEdge);
        icon(faceOf(reward), IconId::VideoCamera, {-78, 0}, 100, kWhite);
        RectTransform& rewardText = RectTransform::create("text", &faceOf(reward));
        rewardText.stretchToParent();
        // The icon covers 42 to 142 from the face's left edge, so the caption starts just after
        // it.
        rewardText.setOffsetMin({150, 0});
        Label& x3 = text(rewardText, "x3", 76, kWhite, TextAnchor::MiddleLeft, true);
        x3.transform().setParent(&rewardText, false);

        Label& noThanks = text(at(root, "noThanks", -185, 1790, 500, 70), "No thanks", 44, glm::vec4(1, 1, 1, 0.85f));
        noThanks.shadow = true;
        noThanks.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.3f);
        Button& restore = button(root, 300, 1780, 340, 90, kGreen, kGreenEdge);
        RectTransform& restoreText = RectTransform::create("text", &faceOf(restore));
        // The inset leaves 296 × 34 units for a caption of size 40, which is why this label
        // shrinks to fit.
        restoreText.stretchToParent(22);
        Label& restoreLabel = text(restoreText, "Restore purchases", 40, kWhite, TextAnchor::MiddleCenter, true);
        restoreLabel.transform().setParent(&restoreText, false);
        restoreLabel.shrinkToFit = true;
        restore.setInteractable(false);
    }
};

// Adds nothing to UiTest; it groups the two GL tests under a name of their own.
class GlUiGallery : public UiTest {};

}  // namespace

// Builds the gallery once per window size, each time with its own context, device and renderer. It
// then saves a picture and checks a few pixels that prove the main layers were drawn.
TEST_F(GlUiGallery, EveryWidgetRendersAtPhoneSizes) {
    const FontPtr bold = Font::load("Inter-Bold");
    if (!bold) GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    // Half of the reference size and exactly the reference size, so `scale` below is 0.5 and then
    // 1.
    for (const glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
        SCOPED_TRACE(size.x);
        // Done before the pass as well as after it, so the scene does not build on what the frame
        // loop held before.
        FrameLoop::shutdown();
        // The order of these locals matters. They are destroyed in reverse: renderer and device
        // first, while the context still exists, then the context, and leak checking resumes last.
        [[maybe_unused]] LeakCheckPause pause;
        OffscreenContext gl;
        if (!gl.open(size.x, size.y)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << gl.error << ")";
        GlDevice device;
        ASSERT_TRUE(device.ok());
        GlUiRenderer ui(device);
        ASSERT_TRUE(ui.ok());
        // Both setters take the address of a local, so both are set back to null before the pass
        // ends.
        Graphics::setDevice(&device);
        UiSystem::setRenderBackend(&ui);
        {
            Camera& screen = GameObject::create("camera").addComponent<Camera>();
            screen.clearColor = kSky;
            // The preview: a lit glossy ball rendered into a texture the UI shows.
            auto target = std::make_shared<RenderTexture>("preview", 256, 256);
            GameObject& previewCam = GameObject::create("previewCamera");
            // Ball and preview camera stand 100 units to the side, so the ball reaches the screen
            // through the texture and not through the screen camera. At a distance of 2.2 with a
            // 40 degree field of view the picture is about 1.6 units across.
            previewCam.transform().setPosition({100, 0, -2.2f});
            Camera& pc = previewCam.addComponent<Camera>();
            pc.targetTexture = target;
            pc.clearColor = rgb(0xDDEBFA);
            pc.fieldOfView = 40;
            GameObject& light = GameObject::create("light");
            light.transform().setEulerAngles({40, 30, 0});
            light.addComponent<Light>();
            GameObject& ball = GameObject::create("ball");
            ball.transform().setPosition({100, 0, 0});
            auto material = Material::make("ball", ShaderKind::Lit, rgb(0xFF5E8A));
            material->specular = 0.8f;
            ball.addComponent<MeshRenderer>(meshes::sphere(0.5f, 48, 32), material);

            Canvas& canvas = makeCanvas(size);
            Gallery gallery{bold, Font::load("Inter-Black")};
            // Without the heavy font the gallery still renders, with bold in its place.
            if (!gallery.black) gallery.black = bold;
            gallery.build(canvas, target);
            // The layout settles before the press, which is aimed at a position on screen.
            step(3, 1.f / 60.f);
            // Hold the play button down for its pressed look.
            const glm::vec2 scale = glm::vec2(size) / glm::vec2(1080, 1920);
            // The middle of the play button: x = 355 and, half of its height of 170 below the top,
            // y = 239 from the bottom. At 540 × 960 that is (177.5, 119.5). No release follows, so
            // the button stays pressed in the picture.
            down(glm::vec2(540 - 185, 1920 - 1596 - 85) * scale);
            gallery.field_->activate();  // the press above ended its edit
            // A third of a second, time for the pressed look to develop.
            step(20, 1.f / 60.f);
            Graphics::renderFrame(size.x, size.y);
            const std::string path = fmt::format("ui_gallery_{}x{}.png", size.x, size.y);
            ASSERT_TRUE(Graphics::saveScreenshot(path));

            std::vector<std::uint8_t> rgba;
            ASSERT_TRUE(device.readPixels(nullptr, size.x, size.y, rgba));
            // Takes reference units and returns red, green and blue. Rows are stored from the
            // bottom, four bytes a pixel: {20, 960} in the small window is pixel (10, 480), at
            // byte (480 × 540 + 10) × 4 = 1036840.
            auto pixel = [&](glm::vec2 reference) {
                const glm::ivec2 p = glm::ivec2(reference * scale);
                const std::size_t at =
                    (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(p.x)) *
                    4;
                return glm::ivec3(rgba[at], rgba[at + 1], rgba[at + 2]);
            };
            // Reference points, y up from the bottom of a 1080 × 1920 screen.
            const glm::ivec3 sky = pixel({20, 960});
            EXPECT_NEAR(sky.b, 240, 12) << "clear colour behind the UI";
            // Eight units below the card's top edge, above the title.
            const glm::ivec3 card = pixel({540, 1920 - 592 - 8});
            EXPECT_GT(card.r + card.g + card.b, 3 * 240) << "white card";
            const glm::ivec3 playFace = pixel({540 - 185 - 200, 1920 - 1596 - 40});
            // A margin instead of an exact colour, because a pressed button may be tinted. The
            // plain face has green 220 against red 61.
            EXPECT_GT(playFace.g, playFace.r + 60) << "green play button";
            const glm::ivec3 reward = pixel({540 + 300 + 140, 1920 - 1596 - 40});
            EXPECT_GT(reward.b, reward.g + 60) << "purple offer";
            const glm::ivec3 preview = pixel({540, 1920 - 1312 - 130});
            // Red above blue can only be the ball: the white frame has the two equal, and the
            // preview's clear colour has more blue than red.
            EXPECT_GT(preview.r, preview.b) << "the ball from the render texture";
        }
        // Detaches both while they still exist, before the locals go out of scope.
        UiSystem::setRenderBackend(nullptr);
        Graphics::setDevice(nullptr);
        FrameLoop::shutdown();
    }
}

// Compares the middle of the screen before and after the GL context is swapped for a new one. The
// scene itself is not touched in between, so what reappears must have been uploaded again.
TEST_F(GlUiGallery, UiDrawsAgainAfterTheContextIsReplaced) {
    const FontPtr bold = Font::load("Inter-Bold");
    if (!bold) GTEST_SKIP() << "the UI font is not in the build's assets (fonts-inter missing)";
    [[maybe_unused]] LeakCheckPause pause;
    OffscreenContext gl;
    if (!gl.open(270, 480)) GTEST_SKIP() << "no offscreen GLES 3 context here (" << gl.error << ")";
    GlDevice device;
    GlUiRenderer ui(device);
    ASSERT_TRUE(device.ok() && ui.ok());
    Graphics::setDevice(&device);
    UiSystem::setRenderBackend(&ui);
    {
        Camera& camera = GameObject::create("camera").addComponent<Camera>();
        camera.clearColor = glm::vec4(0, 0, 0, 1);
        Canvas& canvas = makeCanvas({270, 480});
        // 600 reference units are 150 pixels in this window, a quarter of the reference size. The
        // card covers x 60 to 210 and y 165 to 315, so the area counted below lies well inside it.
        Image& card = box("card", canvas.transform(), {0, 0}, {600, 600});
        card.sprite = Sprite::roundedRect(80);
        card.color = kGreen;
        Gallery g{bold, bold};
        g.text(card.transform(), "OK", 200, kWhite, TextAnchor::MiddleCenter);
        // Draws a frame and counts white and green pixels in an 80 × 80 square round the middle.
        // It uses EXPECT because ASSERT needs a function that returns nothing.
        auto centre = [&] {
            Graphics::renderFrame(270, 480);
            std::vector<std::uint8_t> rgba;
            EXPECT_TRUE(device.readPixels(nullptr, 270, 480, rgba));
            std::size_t white = 0, green = 0;
            for (int y = 200; y < 280; ++y)
                for (int x = 95; x < 175; ++x) {
                    const std::uint8_t* p =
                        &rgba[(static_cast<std::size_t>(y) * 270 + static_cast<std::size_t>(x)) * 4];
                    if (p[0] > 230 && p[1] > 230 && p[2] > 230) ++white;
                    // No pixel counts twice: with red above 230, green cannot be 60 higher.
                    if (p[1] > p[0] + 60) ++green;
                }
            return glm::ivec2(static_cast<int>(white), static_cast<int>(green));
        };
        step(2);
        const glm::ivec2 before = centre();
        EXPECT_GT(before.x, 200) << "text pixels";
        EXPECT_GT(before.y, 1000) << "card pixels";

        // What a phone does on resume: the old context and every name in it are gone.
        SDL_GL_DeleteContext(gl.context);
        // Stored back into `gl`, so its destructor deletes the new context and not the one already
        // gone.
        gl.context = SDL_GL_CreateContext(gl.window);
        ASSERT_NE(gl.context, nullptr);
        SDL_GL_MakeCurrent(gl.window, gl.context);
        // Called once the new context is current, and the device goes first because the renderer
        // is built on it. Both hold GL names that mean nothing in the new context.
        device.contextLost();
        ui.contextLost();
        const glm::ivec2 after = centre();
        // Allows 5 %. The count was above 200 before, so the margin is at least 10 pixels.
        EXPECT_NEAR(after.x, before.x, before.x / 20) << "glyphs uploaded again";
        EXPECT_NEAR(after.y, before.y, before.y / 20);
    }
    UiSystem::setRenderBackend(nullptr);
    Graphics::setDevice(nullptr);
    FrameLoop::shutdown();
}
