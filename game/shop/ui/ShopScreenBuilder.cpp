/*
 * Builds the shop screen's object tree in code and wires its components to each other. Build
 * places the fixed parts from top to bottom of the canvas, sets up a separate 3D rig whose camera
 * draws into the preview picture, and returns pointers to the pieces a caller needs. Tiles, pages,
 * categories and tabs are not made here: nested templates describe them, and the shop's components
 * instantiate them later. The small helpers make one rectangle, image, label or button each, so
 * that Build reads as a layout list. AddShopManager is a separate step that ties the screen's
 * label and badge to a catalogue. Both entry points hold a ConstructionScope, so components wake
 * with their references already set.
 */
#include "game/shop/ui/ShopScreenBuilder.h"

#include "engine/render/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Toggle.h"
#include "game/shop/data/Shop.h"
#include "game/shop/ui/ButtonRV.h"
#include "game/shop/ui/CategoryButton.h"
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"
#include "game/shop/ui/FillScreen.h"
#include "game/shop/ui/MovePreviewCamera.h"
#include "game/shop/ui/RotateObject.h"
#include "game/shop/ui/ShopCategoryButtons.h"
#include "game/shop/ui/ShopDots.h"
#include "game/shop/ui/ShopIcons.h"
#include "game/shop/ui/ShopManager.h"
#include "game/shop/ui/ShopTitle.h"

#include <memory>

namespace Pelkin::Shop::UI {

using namespace engine;

namespace {

// The palette for the whole screen. Each Edge colour is the darker partner of the face colour it
// is named after, and the two go to pill() together.
const glm::vec4 Ink = rgb(0x2B2D42);
const glm::vec4 Sky = rgb(0x5AA9F0);
const glm::vec4 SkyDeep = rgb(0x3D7FD9);
const glm::vec4 Green = rgb(0x3DDC84);
const glm::vec4 GreenEdge = rgb(0x23A45C);
const glm::vec4 Purple = rgb(0x8A5CF6);
const glm::vec4 PurpleEdge = rgb(0x6234D6);
const glm::vec4 Gold = rgb(0xFFC531);
const glm::vec4 Tile = rgb(0xEEF2F8);
// At 18% opacity this is the drop shadow of the preview card and of the grid card, so it tints the
// sky instead of hiding it.
const glm::vec4 Shade{0.05f, 0.1f, 0.3f, 0.18f};

// The members load in the order they are declared, so bold has its value before the constructor
// body may copy it.
struct Fonts {
    FontPtr bold = Font::load("Inter-Bold");
    FontPtr black = Font::load("Inter-Black");
    Fonts() {
        // If the heavy face fails to load, its labels use the bold one. If bold fails too, both
        // stay null.
        if (!black) black = bold;
    }
};

// A rectangle hung from the top centre of `parent`: x from the centre, y down from the top.
RectTransform& at(Transform& parent, const char* name, float x, float top, float w, float h) {
    // Anchor and pivot are both the top centre, so x = 0 centres the rectangle and its size grows
    // downwards. The sign of `top` is flipped because y points up: top 48 becomes y = -48, and a
    // negative top starts above the parent's edge.
    RectTransform& r = RectTransform::create(name, &parent);
    r.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    r.setPivot({0.5f, 1.f});
    r.setSizeDelta({w, h});
    r.setAnchoredPosition({x, -top});
    return r;
}

// `target` is off by default so that decoration does not take taps meant for what lies under it;
// pass true for a surface that must catch or block them. A null sprite is allowed, and is used for
// plain fills and for icons chosen later.
Image& image(RectTransform& r, SpritePtr sprite, glm::vec4 color, bool target = false) {
    Image& i = r.gameObject().addComponent<Image>();
    i.sprite = std::move(sprite);
    i.color = color;
    i.raycastTarget = target;
    return i;
}

// The label goes on a new child that fills `parent`, so position and margins belong on the parent,
// not on the returned label. shrinkToFit lets long names and large numbers stay inside that box.
engine::Label& text(Transform& parent, const std::string& s, float size, glm::vec4 color, const FontPtr& font,
                    TextAnchor align = TextAnchor::MiddleCenter) {
    RectTransform& r = RectTransform::create("text", &parent);
    r.stretchToParent();
    engine::Label& l = r.gameObject().addComponent<engine::Label>();
    l.font = font;
    l.fontSize = size;
    l.color = color;
    l.alignment = align;
    l.raycastTarget = false;
    l.shrinkToFit = true;
    l.setText(s);
    return l;
}

// A rounded button with a darker bottom edge; returns the face to put content on.
Button& pill(RectTransform& r, glm::vec4 face, glm::vec4 edge, Transform*& faceOut) {
    // The corner radius is a third of the current height, so the caller must size `r` before
    // calling pill(): a 150 high button gets 50, a 120 high one gets 40.
    const float radius = r.size().y / 3.f;
    // The edge image sits on the button's own object and is the part that catches taps; the face
    // above it does not.
    image(r, Sprite::roundedRect(radius), edge, true);
    RectTransform& f = RectTransform::create("face", &r);
    f.stretchToParent();
    // The face stops 10 units short of the bottom, and that strip of edge colour is what makes the
    // button look raised.
    f.setOffsetMin({0, 10});
    image(f, Sprite::roundedRect(radius), face);
    faceOut = &f;
    return r.gameObject().addComponent<Button>();
}

// The four fixed names are tested first, so they win over a catalogue icon of the same name.
// Everything else goes to ShopIcons::Find, which answers an unknown name with a neutral ball, so a
// misspelt name shows up as a ball and not as a gap.
SpritePtr iconByName(const std::string& name) {
    if (name == "coin") return Sprite::iconSprite(IconId::Coin);
    if (name == "video") return Sprite::iconSprite(IconId::VideoCamera);
    if (name == "ball") return Sprite::circle();
    if (name == "trail") return Sprite::iconSprite(IconId::Star);
    return ShopIcons::Find(name);
}

Template<ItemVisual> tileTemplate(std::shared_ptr<const ItemVisualData> data, FontPtr font) {
    // Data and font are captured by value: the template is run long after Build has returned, and
    // the copies keep both alive. The children are made from back to front: shadow, outline,
    // background, icon, counter.
    return {"ItemVisual", [data, font](Transform* parent) -> ItemVisual& {
                RectTransform& r = RectTransform::create("tile", parent);
                RectTransform& shadow = RectTransform::create("shadow", &r);
                shadow.stretchToParent();
                // Both offsets move by the same -10, which slides the shadow down without changing
                // its size.
                shadow.setOffsetMin({0, -10});
                shadow.setOffsetMax({0, -10});
                Image& shadowImage = image(shadow, Sprite::roundedRect(34), data->shadowColor);
                RectTransform& outline = RectTransform::create("outline", &r);
                // A negative inset makes the outline stand out 12 units on every side. Its radius
                // follows from that: the tile's 34 plus 12 gives 46, which keeps the band equally
                // wide round the corners. Change the three numbers together.
                outline.stretchToParent(-12);
                Image& outlineImage = image(outline, Sprite::roundedRect(46), data->outlineColor);
                RectTransform& bg = RectTransform::create("background", &r);
                bg.stretchToParent();
                // The background is the tile's one raycast target, so a tap anywhere on the tile's
                // face lands here.
                Image& background = image(bg, Sprite::roundedRect(34), data->backgroundColor, true);
                RectTransform& iconRect = RectTransform::create("icon", &r);
                iconRect.stretchToParent();
                // The anchors leave 12% free on each side, so the icon takes 76% of the tile at
                // whatever size the grid gives it.
                iconRect.setAnchors({0.12f, 0.12f}, {0.88f, 0.88f});
                iconRect.setSizeDelta({0, 0});
                Image& icon = image(iconRect, nullptr, glm::vec4(1.f));
                icon.preserveAspect = true;
                RectTransform& box = RectTransform::create("quantity", &r);
                // The counter hangs on the tile's bottom edge. With its centre 4 above the edge
                // and a height of 44, it reaches from 18 below the edge to 26 above it. Radius 22
                // is half the height, which gives round ends.
                box.setAnchors({0.5f, 0.f}, {0.5f, 0.f});
                box.setPivot({0.5f, 0.5f});
                box.setSizeDelta({96, 44});
                box.setAnchoredPosition({0, 4});
                image(box, Sprite::roundedRect(22), Ink);
                engine::Label& count = text(box, "", 30, glm::vec4(1.f), font);
                // The outline is the tile's highlight, which the roulette also lights on tiles that are off, so
                // the tile draws it itself rather than the toggle showing it only while on.
                Toggle& toggle = r.gameObject().addComponent<Toggle>();
                // Locked tiles keep their colours: the grey ball already says locked.
                toggle.disabledSaturation = 1.f;
                toggle.disabledBrightness = 1.f;
                // The tile leaves here wired but without an item; ItemVisual::Init binds one.
                ItemVisual& tile = r.gameObject().addComponent<ItemVisual>();
                tile.toggle = &toggle;
                tile.icon = &icon;
                tile.background = &background;
                tile.shadow = &shadowImage;
                tile.outline = &outlineImage;
                tile.quantity = &count;
                tile.quantityContainer = &box.gameObject();
                tile.itemVisualData = data;
                return tile;
            }};
}

Template<PageVisual> pageTemplate(Template<ItemVisual> tiles) {
    return {"PageVisual", [tiles](Transform* parent) -> PageVisual& {
                RectTransform& r = RectTransform::create("page", parent);
                GridLayoutGroup& grid = r.gameObject().addComponent<GridLayoutGroup>();
                grid.padding = {40, 40, 30, 30};
                grid.spacing = {64, 26};
                grid.childAlignment = TextAnchor::MiddleCenter;
                // The constraint fixes the number of columns, but the number itself is not set
                // here; PageVisual carries the row and column counts.
                grid.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
                DynamicGridLayoutGroupCanvas& sizer = r.gameObject().addComponent<DynamicGridLayoutGroupCanvas>();
                sizer.gridLayoutGroup = &grid;
                PageVisual& page = r.gameObject().addComponent<PageVisual>();
                // The page keeps its own copy of the tile template and makes its tiles from it in
                // GenerateItems.
                page.itemTemplate = tiles;
                page.dynamicGridLayoutGroupCanvas = &sizer;
                return page;
            }};
}

Template<CategoryVisual> categoryTemplate(Template<PageVisual> pages) {
    return {"CategoryVisual", [pages](Transform* parent) -> CategoryVisual& {
                RectTransform& r = RectTransform::create("category", parent);
                // Anchor and pivot are the middle of the left edge, so a category grows to the
                // right from a fixed left side as its width changes.
                r.setAnchors({0.f, 0.5f}, {0.f, 0.5f});
                r.setPivot({0.f, 0.5f});
                // The group sits on the category and not on a page, so the toggles of all its
                // pages can share one selection.
                r.gameObject().addComponent<ToggleGroup>();
                CategoryVisual& category = r.gameObject().addComponent<CategoryVisual>();
                category.pageTemplate = pages;
                return category;
            }};
}

Template<CategoryButton> tabTemplate(FontPtr font) {
    return {"CategoryButton", [font](Transform* parent) -> CategoryButton& {
                RectTransform& r = RectTransform::create("tab", parent);
                // The size must be set before pill(), which derives the corner radius from it: 110
                // gives about 36.7.
                r.setSizeDelta({300, 110});
                Transform* face = nullptr;
                Button& b = pill(r, glm::vec4(1.f), rgb(0xC9D6E8), face);
                // The open tab is the disabled one; its colours say it is chosen, so no grey tint on top.
                b.disabledSaturation = 1.f;
                b.disabledBrightness = 1.f;
                RectTransform& iconRect = RectTransform::create("icon", face);
                iconRect.setAnchors({0.f, 0.5f}, {0.f, 0.5f});
                iconRect.setSizeDelta({58, 58});
                iconRect.setAnchoredPosition({62, 0});
                Image& icon = image(iconRect, nullptr, SkyDeep);
                RectTransform& label = RectTransform::create("label", face);
                label.stretchToParent();
                // The left margin of 100 clears the icon, which is 58 wide and placed at 62.
                label.setOffsetMin({100, 0});
                label.setOffsetMax({-24, 0});
                engine::Label& title = text(label, "", 46, Ink, font, TextAnchor::MiddleLeft);
                CategoryButton& tab = r.gameObject().addComponent<CategoryButton>();
                tab.title = &title;
                tab.icon = &icon;
                tab.button = &b;
                // The open tab stands out solid white; the others sit flat and see-through on the sky.
                tab.face = face->gameObject().getComponent<Image>();
                // pill() put the edge image on the button's own object and the face image on the
                // child, so the two lookups must stay this way round.
                tab.edge = r.gameObject().getComponent<Image>();
                // The chosen look repeats the colours the tab was built with: face, edge, title,
                // icon. Keep it in step with the values above.
                tab.selectedLook = {glm::vec4(1.f), rgb(0xC9D6E8), Ink, SkyDeep};
                tab.idleLook = {glm::vec4(1.f, 1.f, 1.f, 0.24f), glm::vec4(SkyDeep.r, SkyDeep.g, SkyDeep.b, 0.45f),
                                glm::vec4(1.f), glm::vec4(1.f)};
                tab.iconLookup = iconByName;
                return tab;
            }};
}

}  // namespace

// The pointers in the result refer to objects that the scene owns, so they are good only while the
// screen and the rig exist.
ShopScreen ShopScreenBuilder::Build(Transform& canvas) {
    // Components added below do not wake until this scope ends. Many references are assigned well
    // after addComponent, the preview's and the payment panel's among them. As the first local,
    // the scope is also the last to be destroyed.
    ConstructionScope scope;
    Fonts fonts;
    ShopScreen out;

    // Offsets below are canvas units from the top of this rectangle: back button 48 to 168, title
    // 176 to 272, preview 280 to 680, tabs 704 to 814, grid 840 to 1632, dots 1644 to 1674,
    // payment 1690 to 1840. Making one part taller means moving all those under it, and a canvas
    // lower than 1840 cuts the buttons.
    RectTransform& root = RectTransform::create("ShopScreen", &canvas);
    root.stretchToParent();
    // The sky reaches every edge of the window (under the banner too) and blocks the menu below while shown.
    RectTransform& sky = RectTransform::create("sky", &root);
    sky.stretchToParent();
    sky.gameObject().addComponent<engine::SafeAreaFitter>().mode = engine::SafeAreaFitter::Mode::FullScreen;
    image(sky, nullptr, Sky, true);
    CanvasGroup& group = root.gameObject().addComponent<CanvasGroup>();
    ShopVisual& visual = root.gameObject().addComponent<ShopVisual>();
    visual.canvasGroup = &group;
    out.visual = &visual;
    // The glow starts 260 above the top edge and, being 980 high, ends at 720. It is made before
    // the other parts, so they lie over it.
    image(at(root, "glow", -420, -260, 980, 980), Sprite::circle(), glm::vec4(1, 1, 1, 0.10f));
    image(at(root, "glow", 470, 1180, 760, 760), Sprite::circle(), glm::vec4(1, 1, 1, 0.07f));

    // Top bar: back, title, coins.
    RectTransform& back = at(root, "back", -420, 48, 120, 120);
    Transform* backFace = nullptr;
    Button& backButton = pill(back, glm::vec4(1.f), rgb(0xC9D6E8), backFace);
    back.gameObject().addComponent<BackButton>();
    RectTransform& arrow = RectTransform::create("arrow", backFace);
    arrow.setSizeDelta({70, 70});
    // The half turn makes the arrow icon point the opposite way, for going back.
    arrow.setLocalEulerAngles({0, 0, 180});
    image(arrow, Sprite::iconSprite(IconId::Arrow), rgb(0x5A6B86));
    // The capture refers to the ShopVisual component and not to a local, so it stays valid after
    // Build returns. The test runs at each click, so _referenceNavigationBackButton may be set
    // after the screen is built.
    backButton.onClick.add([&visual] {
        if (visual._referenceNavigationBackButton)
            visual.OnClickBack();
        else
            Shop::Hide();
    });
    out.backButton = &backButton;

    RectTransform& coins = at(root, "coins", 330, 53, 320, 110);
    image(coins, Sprite::roundedRect(55), glm::vec4(0.05f, 0.1f, 0.25f, 0.3f));
    RectTransform& coinIcon = RectTransform::create("icon", &coins);
    coinIcon.setAnchors({0.f, 0.5f}, {0.f, 0.5f});
    coinIcon.setSizeDelta({96, 96});
    coinIcon.setAnchoredPosition({58, 0});
    image(coinIcon, Sprite::iconSprite(IconId::Coin), Gold);
    RectTransform& coinText = RectTransform::create("amount", &coins);
    coinText.stretchToParent();
    coinText.setOffsetMin({118, 0});
    coinText.setOffsetMax({-28, 0});
    // Shows 0 until something writes a balance. It is handed out because the manager is added
    // separately and takes its currency label as an argument.
    out.coinLabel = &text(coinText, "0", 58, glm::vec4(1.f), fonts.black, TextAnchor::MiddleLeft);

    RectTransform& titleRow = at(root, "titleRow", 0, 176, 900, 96);
    engine::Label& title = text(titleRow, "", 72, glm::vec4(1.f), fonts.black);
    title.shadow = true;
    title.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.35f);
    title.shadowOffset = {0, -6};
    root.gameObject().addComponent<ShopTitle>().title = &title;

    // Preview: the selected ball and trail, live, on a white card.
    image(at(root, "previewShadow", 0, 292, 720, 400), Sprite::roundedRect(60), Shade);
    RectTransform& card = at(root, "previewCard", 0, 280, 720, 400);
    image(card, Sprite::roundedRect(60), glm::vec4(1.f));
    RectTransform& pictureRect = RectTransform::create("preview", &card);
    // An inset of 18 on each side of the 720 by 400 card leaves 684 by 364, the size of the render
    // texture below.
    pictureRect.stretchToParent(18);
    ShopPreview& preview = pictureRect.gameObject().addComponent<ShopPreview>();
    RectTransform& raw = RectTransform::create("preview3D", &pictureRect);
    raw.stretchToParent();
    RawImage& rawImage = raw.gameObject().addComponent<RawImage>();
    rawImage.raycastTarget = false;
    // The same texture is shared by the raw image that shows it, the camera that draws it and the
    // returned result. Resize it along with the card, or the picture is stretched.
    auto texture = std::make_shared<RenderTexture>("shopPreview", 684, 364);
    rawImage.renderTexture = texture;
    RectTransform& flat = RectTransform::create("preview2D", &pictureRect);
    flat.stretchToParent(40);
    Image& flatImage = image(flat, nullptr, glm::vec4(1.f));
    flatImage.preserveAspect = true;
    // The 3D picture and the flat icon occupy the same area; ShopPreview chooses between them
    // according to whether the item has a model.
    preview.preview3D = &rawImage;
    preview.preview2D = &flatImage;
    preview.iconLookup = ShopIcons::Find;
    visual.shopPreview = &preview;
    out.preview = &preview;
    out.previewTexture = texture;

    // The 3D side: a rig that travels steadily, so the trail streams behind a rolling ball. A trail keeps
    // its points for 0.12 s; at this speed they reach almost four ball radii behind the ball, so the ribbon
    // shows well outside the ball and has faded out by the picture's edge.
    GameObject& rig = GameObject::create("ShopPreviewRig");
    rig.transform().setPosition(PreviewRigPosition);
    MovePreviewCamera& mover = rig.addComponent<MovePreviewCamera>();
    // Two effects scale with this speed: the trail's length is 0.12 s times the speed, and the
    // time between jumps is the distance threshold divided by it.
    mover._speed = PreviewRunSpeed;
    // The jump back clears the trail for a moment: rarely, about every two minutes.
    mover._distanceThreshold = 1200.f;
    // The camera looks straight at the ball, so the ball sits in the middle of the card.
    GameObject& camObject = GameObject::create("ShopPreviewCamera", &rig.transform());
    // The camera is a child of the rig and travels with the ball, so the ball stands still in the
    // picture while the trail is left behind. From 10 units back, the clip planes cover depths
    // from 9.5 in front of the ball to 10 behind it.
    camObject.transform().setLocalPosition({0.f, 0.f, -10.f});
    Camera& camera = camObject.addComponent<Camera>();
    camera.projection = Projection::Orthographic;
    // A starting value only: ShopPreview::Update3DPreview fits the camera to the ball model.
    camera.orthographicSize = 1.f;
    camera.nearClip = 0.5f;
    camera.farClip = 20.f;
    camera.targetTexture = texture;
    camera.clearColor = rgb(0xE3EEFB);
    // Off until the shop shows: a hidden preview would still draw every frame and hold its target's memory.
    camera.setEnabled(false);
    camObject.addComponent<FillScreen>();
    // Models hang under a node of their own so that only they turn; the camera and the burst, its
    // siblings, keep their orientation.
    GameObject& models = GameObject::create("models", &rig.transform());
    RotateObject& roll = models.addComponent<RotateObject>();
    // With a negative z axis the top of the ball turns towards +x, which is the mover's default
    // direction, so the ball rolls the way it travels. At 140 degrees a second a full turn takes
    // about 2.6 s.
    roll.rotateAxis = {0, 0, -1};
    roll.speed = 140.f;
    preview.parent3DInstance = &models.transform();
    GameObject& confetti = GameObject::create("unlockBurst", &rig.transform());
    ParticleSystem& burst = confetti.addComponent<ParticleSystem>();
    burst.settings.burstCount = 48;
    burst.settings.spreadDegrees = 180.f;
    burst.settings.speed = 3.5f;
    burst.settings.gravity = 2.f;
    burst.settings.lifetime = 0.9f;
    burst.settings.startSize = 0.14f;
    burst.settings.startColor = rgb(0xFFE27A);
    // The end colour has zero alpha, so the particles fade out over their 0.9 s instead of
    // vanishing at once.
    burst.settings.endColor = rgb(0xFF8A3D, 0.f);
    preview.props = &burst;
    visual.shopCamera = &camera;
    out.previewRig = &rig;
    out.previewCamera = &camera;

    // Category tabs.
    RectTransform& tabs = at(root, "tabs", 0, 704, 984, 110);
    HorizontalLayoutGroup& tabRow = tabs.gameObject().addComponent<HorizontalLayoutGroup>();
    tabRow.spacing = 28;
    tabRow.childAlignment = TextAnchor::MiddleCenter;
    // parentTransform stays unset, so the buttons are placed under this object, where the layout
    // group lines them up.
    ShopCategoryButtons& tabButtons = tabs.gameObject().addComponent<ShopCategoryButtons>();
    tabButtons.categoryButtonTemplate = tabTemplate(fonts.black);

    // The pager on a white card; card and shadow slide in together on a tab switch.
    RectTransform& grid = at(root, "grid", 0, 840, 984, 792);
    visual.categorySwitchGroup = &grid.gameObject().addComponent<CanvasGroup>();
    image(at(grid, "gridShadow", 0, 12, 984, 780), Sprite::roundedRect(56), Shade);
    RectTransform& gridCard = at(grid, "gridCard", 0, 0, 984, 780);
    image(gridCard, Sprite::roundedRect(56), glm::vec4(1.f), true);
    RectTransform& view = RectTransform::create("pager", &gridCard);
    view.stretchToParent();
    // Invisible, but needed: it gives the mask its shape and catches drags that start in the gaps
    // between tiles.
    image(view, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.f), true);
    // The mask cuts off the pages to either side of the current one, which would otherwise show
    // beyond the card.
    view.gameObject().addComponent<Mask>().showMaskGraphic = false;
    auto& pager = view.gameObject().addComponent<Pelkin::Visual::UI::ScrollRectSwipe>();
    pager.horizontal = true;
    pager.vertical = false;
    pager.decelerationRate = 0.2f;
    visual.scrollRect = &pager;
    visual.categoryContainer = &view;
    out.pager = &pager;

    // One data object serves every tile. The template reads its colours when a tile is made, so
    // they must be filled in before the first page is built.
    auto data = std::make_shared<ItemVisualData>();
    data->defaultSprite = ShopIcons::Locked();
    data->backgroundColor = Tile;
    data->shadowColor = rgb(0xC9D3E3);
    data->outlineColor = Green;
    data->iconLookup = ShopIcons::Find;
    // With silhouettes off, locked tiles show defaultSprite, the grey ball set above.
    visual.shopVisualData.displayShadowIcon = false;
    // The templates nest by value: a category holds the page template, which holds the tile
    // template. Nothing is instantiated on this line.
    visual.shopVisualData.categoryTemplate = categoryTemplate(pageTemplate(tileTemplate(data, fonts.black)));

    // With dots 28 wide and gaps of 16, nine fit into the 400 units (380), while ten would need
    // 424.
    RectTransform& dots = at(root, "dots", 0, 1644, 400, 30);
    HorizontalLayoutGroup& dotRow = dots.gameObject().addComponent<HorizontalLayoutGroup>();
    dotRow.spacing = 16;
    dotRow.childAlignment = TextAnchor::MiddleCenter;
    ShopDots& dotView = dots.gameObject().addComponent<ShopDots>();
    dotView.circleSprite = Sprite::circle();
    dotView.outlineSprite = Sprite::ring(5);

    // The payment panel: buy, watch, message.
    RectTransform& panel = at(root, "payment", 0, 1690, 984, 150);
    HorizontalLayoutGroup& row = panel.gameObject().addComponent<HorizontalLayoutGroup>();
    row.spacing = 24;
    row.childAlignment = TextAnchor::MiddleCenter;
    // The panel keeps the two buttons and the message, which are made below and handed over once
    // each is complete.
    ShopPayment& payment = panel.gameObject().addComponent<ShopPayment>();
    visual.shopPayment = &payment;
    out.payment = &payment;

    RectTransform& buy = RectTransform::create("buy", &panel);
    buy.setSizeDelta({330, 150});
    Transform* buyFace = nullptr;
    Button& buyButton = pill(buy, Green, GreenEdge, buyFace);
    RectTransform& buyIcon = RectTransform::create("icon", buyFace);
    buyIcon.setAnchors({0.f, 0.5f}, {0.f, 0.5f});
    buyIcon.setSizeDelta({84, 84});
    buyIcon.setAnchoredPosition({70, 0});
    Image& buyIconImage = image(buyIcon, Sprite::iconSprite(IconId::Coin), Gold);
    RectTransform& buyText = RectTransform::create("cost", buyFace);
    buyText.stretchToParent();
    buyText.setOffsetMin({120, 0});
    buyText.setOffsetMax({-22, 0});
    engine::Label& buyCost = text(buyText, "", 60, glm::vec4(1.f), fonts.black, TextAnchor::MiddleCenter);
    buyCost.shadow = true;
    buyCost.shadowColor = glm::vec4(0.f, 0.25f, 0.1f, 0.35f);
    ButtonPayment& payButton = buy.gameObject().addComponent<ButtonPayment>();
    payButton.button = &buyButton;
    payButton.cost = &buyCost;
    payButton.icon = &buyIconImage;
    // The lookup is iconByName and not ShopIcons::Find because a button may ask for names such as
    // "coin" or "video", which are not item icons.
    payButton.iconLookup = iconByName;
    payment.paymentButton = &payButton;

    RectTransform& watch = RectTransform::create("reward", &panel);
    watch.setSizeDelta({330, 150});
    Transform* watchFace = nullptr;
    Button& watchButton = pill(watch, Purple, PurpleEdge, watchFace);
    RectTransform& camIcon = RectTransform::create("icon", watchFace);
    camIcon.setAnchors({0.f, 0.5f}, {0.f, 0.5f});
    camIcon.setSizeDelta({72, 72});
    camIcon.setAnchoredPosition({56, 0});
    Image& rewardIcon = image(camIcon, Sprite::iconSprite(IconId::VideoCamera), glm::vec4(1.f));
    // The cost label's anchored position and size delta are what the button sets for its two texts.
    RectTransform& watchText = RectTransform::create("cost", watchFace);
    watchText.setAnchors({0.f, 0.f}, {1.f, 1.f});
    watchText.setSizeDelta({-170, -10});
    watchText.setAnchoredPosition({45, 0});
    // Added straight to the rectangle and not through text(), which would put the label on a child
    // and leave the button moving the wrong rectangle.
    engine::Label& watchCost = watchText.gameObject().addComponent<engine::Label>();
    watchCost.font = fonts.black;
    watchCost.fontSize = 60;
    watchCost.color = glm::vec4(1.f);
    watchCost.raycastTarget = false;
    watchCost.shrinkToFit = true;
    watchCost.shadow = true;
    watchCost.shadowColor = glm::vec4(0.15f, 0.05f, 0.35f, 0.35f);
    auto& rv = watch.gameObject().addComponent<Pelkin::Visual::UI::Button::ButtonRV>();
    // ButtonRV and ButtonReward work on the same Button, and ButtonReward also gets a reference to
    // the ButtonRV, so these three belong together.
    rv.button = &watchButton;
    rv.rewardedType = RewardPlacement;
    ButtonReward& rewardButton = watch.gameObject().addComponent<ButtonReward>();
    rewardButton.button = &watchButton;
    rewardButton.cost = &watchCost;
    rewardButton.icon = &rewardIcon;
    rewardButton.buttonRV = &rv;
    rewardButton.iconLookup = iconByName;
    payment.rewardButton = &rewardButton;

    RectTransform& note = RectTransform::create("message", &panel);
    note.setSizeDelta({284, 150});
    LayoutElement& noteLayout = note.gameObject().addComponent<LayoutElement>();
    // MessageViewer takes this as the full width when it starts, so it must be set before then. It
    // subtracts 350 for each button shown: 984 with none, 634 with one, 284 with two.
    noteLayout.preferredWidth = 984;
    engine::Label& noteText = note.gameObject().addComponent<engine::Label>();
    noteText.font = fonts.bold;
    noteText.fontSize = 38;
    noteText.color = glm::vec4(1.f);
    noteText.wrap = true;
    noteText.shrinkToFit = true;
    noteText.raycastTarget = false;
    noteText.shadow = true;
    noteText.shadowColor = glm::vec4(0.05f, 0.1f, 0.3f, 0.35f);
    MessageViewer& viewer = note.gameObject().addComponent<MessageViewer>();
    viewer.text = &noteText;
    viewer.layoutElement = &noteLayout;
    viewer.buttonWidth = 350;
    payment.message = &viewer;
    out.visual = &visual;
    return out;
}

// Stores the addresses of the catalogue's two parts and copies neither, so `catalogue` must be an
// object that outlives the shop and not a temporary.
ShopManager& ShopScreenBuilder::AddShopManager(GameObject& host, const ShopCatalogue& catalogue,
                                               engine::Label* currencyLabel, GameObject* notificationBadge) {
    // Its Awake reads the catalogue, so the fields are set before it wakes.
    ConstructionScope scope;
    ShopManager& manager = host.addComponent<ShopManager>();
    manager._shopStructure = &catalogue.structure;
    manager._items = &catalogue.items;
    manager._currencyLabel = currencyLabel;
    manager._notificationShop = notificationBadge;
    return manager;
}

}  // namespace Pelkin::Shop::UI
