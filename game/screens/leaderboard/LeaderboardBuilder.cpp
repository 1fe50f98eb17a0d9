/*
 * Builds the leaderboard's object tree in code and wires it to its components. Build makes a card
 * with a shadow, a title and a masked window for the rows, puts the layout on it, then adds the
 * continue layer, the sound, the vibration and the board that refers to them all. The rows are not
 * made there: the data carries buildRow as a template for the layout to call. DefaultData and
 * DefaultRankData supply ready content for Build, with flags and medals painted pixel by pixel.
 */
#include "game/screens/leaderboard/LeaderboardBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Sprite.h"
#include "game/screens/RewardWidgets.h"
#include "game/screens/leaderboard/Leaderboard.h"
#include "game/screens/leaderboard/LeaderboardAudio.h"
#include "game/screens/leaderboard/LeaderboardHaptic.h"
#include "game/screens/leaderboard/LeaderboardLayout.h"
#include "game/screens/leaderboard/LeaderboardPlayerSlot.h"

#include <algorithm>
#include <cmath>

using namespace engine;
using RewardWidgets::Fill;
using RewardWidgets::Place;
using RewardWidgets::Text;

namespace LeaderboardBuilder {

namespace {

constexpr float kRowWidth = 860.f;
constexpr float kRowHeight = 96.f;
// Used twice, as the layout's spacing in DefaultData and in Build's row pitch. Data with another
// spacing would no longer line up with the window, which would then cut through a row.
constexpr float kSpacing = 8.f;
const glm::vec4 kInk = rgb(0x2B2D42);
const glm::vec4 kGreen = rgb(0x3DDC84);
const glm::vec4 kGreenEdge = rgb(0x23A45C);

// A flag of three stripes; small textures, drawn smooth by the sampler.
SpritePtr stripes(const char* name, bool vertical, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    constexpr int w = 24, h = 16;
    const std::uint32_t colours[] = {a, b, c};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Integer division picks the stripe. Vertical stripes are 8 columns each, as 24
            // divides by 3. Horizontal ones count from the buffer's last row, so `a` fills the
            // last 6 rows and `b` and `c` take 5 each: y = 15 gives 0, y = 9 gives 18 / 16 = 1, y
            // = 0 gives 45 / 16 = 2.
            const int band = vertical ? x * 3 / w : (h - 1 - y) * 3 / h;
            const std::uint32_t col = colours[band];
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
            p[0] = static_cast<std::uint8_t>(col >> 16);
            p[1] = static_cast<std::uint8_t>(col >> 8);
            p[2] = static_cast<std::uint8_t>(col);
            p[3] = 255;
        }
    return Sprite::fromTexture(std::make_shared<Texture>(name, w, h, std::move(rgba)));
}

// A medal: a disc with a lighter rim, anti-aliased edge.
SpritePtr medal(const char* name, std::uint32_t face, std::uint32_t rim) {
    constexpr int n = 64;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Measured at the pixel's centre, so the columns run evenly from -0.984 to 0.984;
            // without the half pixel the disc would sit off centre.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const std::uint32_t col = d > 0.78f ? rim : face;
            // The radius is 32 pixels, so (1 - d) * 32 is the distance to the edge in pixels: half
            // a pixel inside gives alpha 0.5, a whole pixel or more gives 1, and the corners,
            // where d exceeds 1, are clamped to 0.
            const float alpha = std::clamp((1.f - d) * n * 0.5f, 0.f, 1.f);
            std::uint8_t* p = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
            p[0] = static_cast<std::uint8_t>(col >> 16);
            p[1] = static_cast<std::uint8_t>(col >> 8);
            p[2] = static_cast<std::uint8_t>(col);
            p[3] = static_cast<std::uint8_t>(alpha * 255.f);
        }
    return Sprite::fromTexture(std::make_shared<Texture>(name, n, n, std::move(rgba)));
}

// Makes one row hung from the top centre of `parent` and points the slot component at its parts.
// The texts are only placeholders. It is not told which row will be the player's, so each row gets
// a name field.
LeaderboardPlayerSlot& buildRow(Transform* parent) {
    RectTransform& row = RectTransform::create("row", parent);
    row.setAnchors({0.5f, 1.f}, {0.5f, 1.f});
    row.setPivot({0.5f, 1.f});
    row.setSizeDelta({kRowWidth, kRowHeight});
    LeaderboardPlayerSlot& slot = row.gameObject().addComponent<LeaderboardPlayerSlot>();
    slot._background = &Fill(row, rgb(0xEEF2F8), 30.f);

    RectTransform& outline = RectTransform::create("outline", &row);
    outline.stretchToParent();
    Image& outlineImage = Fill(outline, glm::vec4(0.f), 30.f);
    outlineImage.borderColor = rgb(0xE59A0B);
    outlineImage.borderWidth = 5.f;
    slot._outline = &outline.gameObject();

    RectTransform& badge = Place(row, "rank", {0.f, 0.5f}, {14.f, 0.f}, {168.f, 68.f});
    slot._rankBackground = &Fill(badge, rgb(0x9AA5B8), 34.f);
    RectTransform& medalRect = Place(badge, "medal", {0.f, 0.5f}, {-8.f, 0.f}, {80.f, 80.f});
    slot._medal = &Fill(medalRect, glm::vec4(1.f), -1.f);
    RectTransform& rankText = RectTransform::create("rankText", &badge);
    rankText.stretchToParent();
    // The number starts half a medal's width in, at 40, which leaves it 128 of the badge's 168;
    // shrinkToFit keeps longer ranks inside that.
    rankText.setOffsetMin({medalRect.sizeDelta().x * 0.5f, 0.f});
    Label& rankLabel = Text(rankText, "#1", 36.f, glm::vec4(1.f));
    rankLabel.shrinkToFit = true;
    rankLabel.shadow = true;
    rankLabel.shadowOffset = {0.f, -2.f};
    rankLabel.shadowSoftness = 2.f;
    slot._rankTxt = &rankLabel;

    RectTransform& flag = Place(row, "flag", {0.f, 0.5f}, {206.f, 0.f}, {66.f, 44.f});
    slot._flagIcon = &Fill(flag, glm::vec4(1.f), -1.f);

    RectTransform& name = RectTransform::create("name", &row);
    name.stretchToParent();
    name.setOffsetMin({296.f, 0.f});
    name.setOffsetMax({-200.f, 0.f});
    Label& nameLabel = Text(name, "", 42.f, kInk, TextAnchor::MiddleLeft, false);
    nameLabel.shrinkToFit = true;
    nameLabel.raycastTarget = true;  // a tap anywhere on the field edits the player's name, not only on its letters
    slot._playerName = &nameLabel;
    InputField& field = name.gameObject().addComponent<InputField>();
    field.textComponent = &nameLabel;
    field.characterLimit = 14;
    // The callback keeps a reference it can test rather than a bare pointer, so an edit that ends
    // after the row is gone does nothing.
    ObjectRef<LeaderboardPlayerSlot> ref(slot);
    field.onEndEdit.add([ref](const std::string& text) {
        if (LeaderboardPlayerSlot* s = ref.get()) s->OnPlayerNameChanged(text);
    });
    slot._playerNameInputField = &field;

    RectTransform& score = RectTransform::create("score", &row);
    score.stretchToParent();
    score.setOffsetMax({-64.f, 0.f});  // clear of the check mark that rides on the right edge
    slot._score = &Text(score, "0", 44.f, rgb(0xC57F00), TextAnchor::MiddleRight);

    RectTransform& check = Place(row, "validated", {1.f, 0.5f}, {36.f, 0.f}, {76.f, 76.f});
    Image& checkDisc = Fill(check, kGreen, -1.f);
    checkDisc.sprite = Sprite::circle();
    checkDisc.borderColor = glm::vec4(1.f);
    checkDisc.borderWidth = 5.f;
    RectTransform& mark = RectTransform::create("mark", &check);
    mark.stretchToParent(16.f);
    Fill(mark, glm::vec4(1.f), -1.f).sprite = Sprite::iconSprite(IconId::CheckMark);
    slot._fxValidation.emplace_back(&check.gameObject());
    return slot;
}

}  // namespace

LeaderboardRankData DefaultRankData() {
    LeaderboardRankData data;
    data.playerStartRank = 5000;
    LeaderboardRankColorData top;
    // Neighbouring ranges share a bound: this one ends at 10, where the next begins, and the
    // medals step through 0-1, 1-2 and 2-3. Moving one bound means moving its neighbour too, or a
    // gap or an overlap appears.
    top.rankRanges = {{0, 10}};
    top.backgroundColor = rgb(0xFFF6DC);
    top.rankBackgroundColor = rgb(0xF2B632);
    top.playerBackgroundColor = rgb(0xFFE9A8);
    top.playerRankBackgroundColor = rgb(0xE59A0B);
    LeaderboardRankColorData rest;
    rest.rankRanges = {{10, 100000}};
    rest.backgroundColor = rgb(0xEEF2F8);
    rest.rankBackgroundColor = rgb(0x9AA5B8);
    rest.playerBackgroundColor = rgb(0xFFE9A8);
    rest.playerRankBackgroundColor = rgb(0xE59A0B);
    data.colorData = {top, rest};
    data.medalData = {{{{0, 1}}, medal("medalGold", 0xFFC531, 0xFFE58A)},
                      {{{1, 2}}, medal("medalSilver", 0xB8C2D1, 0xE4E9F0)},
                      {{{2, 3}}, medal("medalBronze", 0xD98B4A, 0xF2C29A)}};
    return data;
}

LeaderboardData DefaultData() {
    LeaderboardData data;
    // The return type has to be spelled out: a lambda without it would deduce a plain value and
    // try to copy the slot instead of returning a reference to it.
    data.slotTemplate = {"LeaderboardRow",
                         [](Transform* parent) -> LeaderboardPlayerSlot& { return buildRow(parent); }};
    data.slotCount = 9;
    data.playerSlotIndex = 5;
    data.spacing = kSpacing;
    data.pseudoPool = {"Mila",  "Kenji", "Sofia", "Arjun", "Lena",  "Noah",  "Aiko", "Mateo", "Zara",
                       "Liam",  "Ines",  "Omar",  "Yuki",  "Elif",  "Ravi",  "Nora", "Theo",  "Amara",
                       "Jonas", "Leila", "Kofi",  "Sven",  "Maya",  "Diego", "Hana", "Pavel", "Ayla",
                       "Finn",  "Rosa",  "Ezra",  "Ludo",  "Tariq", "Greta", "Nils", "Priya", "Bo"};
    // The textures are painted afresh on each call, so keep the result if it is needed more than
    // once.
    data.flagPool = {
        stripes("flagA", true, 0x2B59C3, 0xFFFFFF, 0xE63946),  stripes("flagB", false, 0x1B1B1B, 0xE63946, 0xFFC531),
        stripes("flagC", true, 0x2A9D5C, 0xFFFFFF, 0xF4A261),  stripes("flagD", false, 0xFFFFFF, 0x2B59C3, 0xE63946),
        stripes("flagE", false, 0x49B8F0, 0xFFFFFF, 0x49B8F0), stripes("flagF", true, 0x2A9D5C, 0xFFC531, 0xE63946)};
    return data;
}

Leaderboard& Build(Transform& parent, glm::vec2 position, LeaderboardConfigData config, LeaderboardData data,
                   LeaderboardRankData rankData, LeaderboardAnimationData animationData, int visibleRows) {
    // Held back until the data is in place: the layout makes its rows when it wakes.
    ConstructionScope scope;
    // For 5 rows the pitch is 104, the view 5 * 104 - 8 = 512, as no gap follows the last row, and
    // the card 112 + 512 + 170 = 794, with room for the title above and the button below. Zero or
    // negative counts give a one-row view of 96.
    const float pitch = kRowHeight + kSpacing;
    const float viewHeight = pitch * static_cast<float>(std::max(1, visibleRows)) - kSpacing;
    const float cardHeight = 112.f + viewHeight + 170.f;
    RectTransform& root = Place(parent, "Leaderboard", {0.5f, 1.f}, position, {940.f, cardHeight});

    RectTransform& card = RectTransform::create("board", &root);
    card.stretchToParent();
    RectTransform& shadow = RectTransform::create("shadow", &card);
    shadow.stretchToParent();
    // Equal offsets on both corners move the shadow down by 14 without changing its size.
    shadow.setOffsetMin({0.f, -14.f});
    shadow.setOffsetMax({0.f, -14.f});
    Fill(shadow, glm::vec4(0.05f, 0.1f, 0.3f, 0.22f), 56.f);
    RectTransform& face = RectTransform::create("face", &card);
    face.stretchToParent();
    Fill(face, glm::vec4(1.f), 56.f);
    RectTransform& title = Place(card, "title", {0.5f, 1.f}, {0.f, -24.f}, {860.f, 72.f});
    Label& titleLabel = Text(title, "LEADERBOARD", 54.f, kInk);
    (void)titleLabel;

    RectTransform& view = Place(card, "view", {0.5f, 1.f}, {0.f, -112.f}, {kRowWidth + 40.f, viewHeight});
    Fill(view, glm::vec4(1.f), 0.f);
    // Clips the rows to the view; those waiting above it would otherwise be drawn over the title.
    view.gameObject().addComponent<Mask>();
    // The rows' first place sits above the view's top edge, one more above it is where a recycled
    // row waits: a scrolling step then slides a row in at the top instead of opening a gap there.
    RectTransform& holder = Place(view, "holder", {0.5f, 1.f}, {0.f, 2.f * pitch}, {kRowWidth, 0.f});
    // The layout is given only this inner object, so the holder's shift stays in place even if the
    // layout moves its slot parent.
    RectTransform& rows = Place(holder, "rows", {0.5f, 1.f}, {0.f, 0.f}, {kRowWidth, 0.f});

    // The layout lives on the card, which becomes the board's _canvas, while the board itself sits
    // on the root. Switching the canvas off therefore leaves the board active and able to show
    // again.
    LeaderboardLayout& layout = card.gameObject().addComponent<LeaderboardLayout>();
    layout._slotParent = &rows;
    layout._leaderboardData = std::move(data);
    layout._leaderboardRankData = std::move(rankData);
    layout._leaderboardAnimationData = animationData;

    RectTransform& interaction = RectTransform::create("interaction", &root);
    interaction.stretchToParent();
    Button& next = RewardWidgets::DepthButton(interaction, "LeaderboardContinueButton", {0.5f, 0.f}, {0.f, 34.f},
                                              {560.f, 120.f}, kGreen, kGreenEdge);
    // The caption goes on the button's first child, so this depends on the order in which
    // DepthButton makes its children.
    Label& nextLabel = Text(*next.transform().child(0), "TAP TO CONTINUE", 48.f, glm::vec4(1.f));
    nextLabel.shadow = true;
    nextLabel.shadowColor = glm::vec4(0.f, 0.25f, 0.1f, 0.35f);

    // Must be on the same object as LeaderboardAudio, which finds its source there when none is
    // set.
    root.gameObject().addComponent<AudioSource>();
    LeaderboardAudio& audio = root.gameObject().addComponent<LeaderboardAudio>();
    LeaderboardHaptic& haptic = root.gameObject().addComponent<LeaderboardHaptic>();
    // The default sounds fill in only what the caller left null, in this function's own copy of
    // the config. If the bank lacks a clip the pointer stays null, and LeaderboardAudio skips null
    // clips.
    if (!config.rollSFX && SoundBank::has("whoosh")) config.rollSFX = &SoundBank::clip("whoosh");
    if (!config.endSFXOneShot && SoundBank::has("chime_up")) config.endSFXOneShot = &SoundBank::clip("chime_up");
    Leaderboard& board = root.gameObject().addComponent<Leaderboard>();
    board._config = config;
    board._canvas = &card.gameObject();
    board._interactionCanvas = &interaction.gameObject();
    board._layout = &layout;
    board._audio = &audio;
    board._haptic = &haptic;
    ObjectRef<Leaderboard> ref(board);
    next.onClick.add([ref] {
        if (Leaderboard* b = ref.get()) b->Next();
    });
    // Off until the delay in RunShowing or ShowInteractionCanvas turns it on. The button is part
    // of this layer, so a press on it finds the layer visible and Next goes straight to Stop.
    interaction.gameObject().setActive(false);
    return board;
}

}  // namespace LeaderboardBuilder
