// The leaderboard: rank arithmetic, colour and medal ranges, names, the rows around the player, the
// climb's timing and feedback, the continue control, cutting a climb short and losing the board mid-climb.

#include "../RewardScreenTest.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Rounding.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/leaderboard/Leaderboard.h"
#include "game/screens/leaderboard/LeaderboardBuilder.h"
#include "game/screens/leaderboard/LeaderboardConst.h"
#include "game/screens/leaderboard/LeaderboardLayoutAnimation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

class LeaderboardTest : public RewardScreenTest {
protected:
    void SetUp() override {
        RewardScreenTest::SetUp();
        sdk = &useRecording();
    }
    Leaderboard& build(bool allowSkip) {
        // On a canvas, so that taps reach the continue control.
        if (!screen->gameObject().getComponent<Canvas>()) screen->gameObject().addComponent<Canvas>();
        LeaderboardConfigData config;
        config.allowAnimationSkip = allowSkip;
        Leaderboard& board = LeaderboardBuilder::Build(*screen, {0.f, -60.f}, config);
        board._layout->rankProgressionProcessed.subscribe([this](int i) { steps.push_back(i); });
        return board;
    }
    static void storeRank(int rank) { Settings::setInt(LeaderboardConst::playerRankLeaderboardKey, rank); }
    static int storedRank() { return Settings::getInt(LeaderboardConst::playerRankLeaderboardKey, -1); }
    static LeaderboardLayoutUI& rows(Leaderboard& board) { return *board._layout->LayoutUI(); }
    static std::vector<int> otherRanks(Leaderboard& board) {
        std::vector<int> ranks;
        for (const auto& slot : rows(board)._slots) ranks.push_back(slot->_rank);
        return ranks;
    }
    // Starts a showing and steps until it completes (or `limit` seconds pass); the seconds it took.
    std::optional<double> showAndWait(Leaderboard& board, int from, int to, double limit = 30.0) {
        completions = 0;
        const double start = Time::time();
        board.Show(from, to, [this] { ++completions; });
        while (completions == 0 && Time::time() - start < limit) step(1, kFrame);
        if (completions == 0) return std::nullopt;
        return Time::time() - start;
    }
    // The board as drawn: every row, the player's among them, from the top down holds the next rank one
    // row pitch below the one above; the player's row shows `rank`, which is the rank stored.
    static void expectRowsAt(Leaderboard& board, int rank) {
        LeaderboardLayoutUI& ui = rows(board);
        const glm::mat4 toRows = ui._slotParent->worldToLocalMatrix();
        struct Drawn {
            float y;
            const LeaderboardPlayerSlot* slot;
        };
        std::vector<Drawn> drawn;
        const auto add = [&](const LeaderboardPlayerSlot& slot) {
            drawn.push_back({(toRows * glm::vec4(slot.transform().position(), 1.f)).y, &slot});
        };
        add(*ui.PlayerSlot);
        for (const auto& slot : ui._slots) add(*slot);
        std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.y > b.y; });
        const float pitch = ui.RowPitch();
        const int top = drawn.front().slot->_rank;
        bool right = top >= LeaderboardConst::firstRank;
        std::string board_text;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const LeaderboardPlayerSlot& slot = *drawn[i].slot;
            right = right && slot._rankTxt->text() == fmt::format("#{}", top + static_cast<int>(i));
            if (i > 0) right = right && std::abs(drawn[i - 1].y - drawn[i].y - pitch) < 0.01f;
            board_text += fmt::format(" {}{}@{:.0f}", &slot == ui.PlayerSlot.get() ? "*" : "", slot._rankTxt->text(),
                                      -drawn[i].y / pitch + 0.f);
        }
        EXPECT_TRUE(right) << "rows (rank@place):" << board_text;
        EXPECT_EQ(ui.PlayerSlot->_rankTxt->text(), fmt::format("#{}", rank));
        EXPECT_EQ(storedRank(), rank);
    }
    static Transform* find(Transform& root, std::string_view name) {
        for (Transform* child : root.children()) {
            if (child->gameObject().name() == name) return child;
            if (Transform* found = find(*child, name)) return found;
        }
        return nullptr;
    }
    // Taps the middle of the board's object named `name` as a finger would, and runs the frame that routes it.
    static void tap(Leaderboard& board, std::string_view name) {
        Transform* found = find(board.transform(), name);
        ASSERT_NE(found, nullptr) << "no object named " << name;
        const auto corners = static_cast<RectTransform&>(*found).worldCorners();
        const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
        const glm::vec2 finger{centre.x, static_cast<float>(UiSystem::screenSize().y) - centre.y};
        Input::fingerDown(1, finger);
        Input::fingerUp(1, finger);
        step(1, kFrame);
    }
    std::vector<nlohmann::ordered_json> events(const char* name) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& call : sdk->CallsOf("TrackCustomEvent"))
            if (call.arguments["eventName"] == name) out.push_back(call.arguments["eventProperties"]);
        return out;
    }

    RecordingBackend* sdk = nullptr;
    std::vector<int> steps;
    int completions = 0;
};

TEST_F(LeaderboardTest, RanksFollowTheCurveRoundedHalfToEven) {
    LeaderboardRankData data;
    LeaderboardRankLogic logic(data);
    const std::vector<std::pair<int, int>> curve = {{-5, 5000},   {0, 5000},    {1500, 4860}, {3750, 4220},
                                                    {7500, 2504}, {11250, 788}, {15000, 8},   {40000, 8}};
    for (const auto& [score, rank] : curve) EXPECT_EQ(logic.RankForScore(score), rank) << score;

    LeaderboardRankData halves;
    halves.rankCurve = AnimationCurve::linear(0.f, 10.f, 4.f, 12.f);  // 10.5 at 1, 11.5 at 3
    LeaderboardRankLogic halvesLogic(halves);
    EXPECT_EQ(halvesLogic.RankForScore(1), 10);
    EXPECT_EQ(halvesLogic.RankForScore(3), 12);

    // Stored rank absent: the start rank. Up: the curve's rank; not up: the same distance the other way.
    logic.Initialize(0, 7500);
    EXPECT_TRUE(logic.RankUp);
    EXPECT_EQ(logic.PreviousRank, 5000);
    EXPECT_EQ(logic.NewRank, 2504);
    EXPECT_EQ(logic.RankStep, 2496);
    EXPECT_EQ(logic.GetNextRank(0, 7500), 2504);
    storeRank(3000);
    logic.Initialize(7500, 7500);
    EXPECT_FALSE(logic.RankUp);
    EXPECT_EQ(logic.NewRank, 3496);
    EXPECT_EQ(logic.GetNextRankFromStep(7500, 7600, 10), 2990);
    logic.SaveNewRank();
    EXPECT_EQ(storedRank(), 3496);
}

TEST_F(LeaderboardTest, RangesLeaveOutTheirLowerBound) {
    LeaderboardRankData data;
    LeaderboardRankColorData podium;
    podium.rankRanges = {{0, 3}};
    podium.backgroundColor = glm::vec4(1, 0, 0, 1);
    podium.playerBackgroundColor = glm::vec4(0, 1, 0, 1);
    data.colorData = {podium};
    const SpritePtr medal = Sprite::circle();
    data.medalData = {{{{1, 3}}, medal}};
    LeaderboardRankLogic logic(data);
    struct Case {
        int rank;
        bool coloured, medalled;
    };
    for (const Case c : {Case{1, true, false}, Case{2, true, true}, Case{3, true, true}, Case{4, false, false},
                         Case{0, false, false}}) {
        EXPECT_EQ(logic.ColorsFor(c.rank, false).backgroundColor, c.coloured ? glm::vec4(1, 0, 0, 1) : glm::vec4(0.f))
            << c.rank;
        EXPECT_EQ(logic.ColorsFor(c.rank, true).backgroundColor, c.coloured ? glm::vec4(0, 1, 0, 1) : glm::vec4(0.f))
            << c.rank;
        EXPECT_EQ(logic.MedalFor(c.rank) != nullptr, c.medalled) << c.rank;
    }
}

TEST_F(LeaderboardTest, PseudonymsAreLongerThanOneCharacterOrEmpty) {
    Leaderboard& board = build(false);
    LeaderboardData& data = board._layout->_leaderboardData;
    LogCapture log;
    data.pseudoPool = {"A", "Bo", "C"};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rows(board).RandomPseudo(), "Bo");
    data.pseudoPool = {"A", "B"};
    EXPECT_EQ(rows(board).RandomPseudo(), "");
    EXPECT_EQ(log.count(LogLevel::Warning, "No string selection found with min:1 max:-1 return empty"), 1);
    data.pseudoPool.clear();
    EXPECT_EQ(rows(board).RandomPseudo(), "");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    data.flagPool.clear();
    EXPECT_EQ(rows(board).RandomFlag(), nullptr);
}

TEST_F(LeaderboardTest, RowsSurroundThePlayerAndTheNameIsStored) {
    struct Case {
        int stored;
        std::optional<LeaderboardPlayerInfo> info;
        int playerRow;  // position of the player's row from the top
        int focus;
        const char* name;
        const char* stored_name;  // what the settings hold afterwards
    };
    const std::vector<Case> cases = {
        {3000, std::nullopt, 5, 1, "YOU", "-"},
        {3000, LeaderboardPlayerInfo{nullptr, "You"}, 5, 1, "You", "You"},
        {3, LeaderboardPlayerInfo{nullptr, ""}, 0, 2, "You", "You"},  // empty: the name stored by the case above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshScreen();
        Leaderboard& board = build(false);
        storeRank(c.stored);
        board._layout->_playerInfo = c.info;
        board._layout->Initialize(100, 100);
        LeaderboardLayoutUI& ui = rows(board);
        const float pitch = ui.RowPitch();
        LeaderboardPlayerSlot& player = *ui.PlayerSlot;
        EXPECT_EQ(player._rankTxt->text(), fmt::format("#{}", c.stored));
        EXPECT_EQ(player._playerName->text(), c.name);
        EXPECT_EQ(player._score->text(), "100");
        EXPECT_TRUE(player._score->gameObject().activeSelf());
        EXPECT_TRUE(player._outline->activeSelf());
        EXPECT_FLOAT_EQ(player.Rect().anchoredPosition().y, -pitch * static_cast<float>(c.playerRow));
        EXPECT_FLOAT_EQ(ui._slotParent->anchoredPosition().y, -pitch * static_cast<float>(c.focus));
        EXPECT_EQ(Settings::getString(LeaderboardConst::playerNameLeaderboardKey, "-"), c.stored_name);
        int position = 0;
        for (const auto& slot : ui._slots) {
            if (position == c.playerRow) ++position;
            EXPECT_EQ(slot->_rank, c.stored + position - c.playerRow);
            EXPECT_FLOAT_EQ(slot->Rect().anchoredPosition().y, -pitch * static_cast<float>(position));
            EXPECT_FALSE(slot->_score->gameObject().activeSelf());
            EXPECT_GT(slot->_playerName->text().size(), 1u);
            ++position;
        }
        EXPECT_EQ(ui._slots.size(), 8u);
    }
    // Renaming on the player's row stores the new name.
    Leaderboard& board = build(false);
    rows(board).PlayerSlot->OnPlayerNameChanged("Ace");
    EXPECT_EQ(Settings::getString(LeaderboardConst::playerNameLeaderboardKey, "-"), "Ace");
}

TEST_F(LeaderboardTest, ClimbScrollsFastThenSlowAndEndsAtTheNewRank) {
    struct Case {
        int stored;
        int newScore;
        int newRank;
    };
    // One rank, a short climb where the gap of the player's old row is still on the board, a long one.
    const std::vector<Case> cases = {{2505, 7500, 2504}, {2506, 7500, 2504}, {2530, 7500, 2504}, {5000, 7500, 2504}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshScreen();
        sdk = &useRecording();
        steps.clear();
        Leaderboard& board = build(false);
        storeRank(c.stored);
        const auto took = showAndWait(board, 1000, c.newScore);
        ASSERT_TRUE(took.has_value());
        EXPECT_EQ(completions, 1);
        const int earned = c.stored - c.newRank;
        EXPECT_EQ(storedRank(), c.newRank);
        // Steps raised in order, one per rank (a one-rank climb spends the whole duration on its step).
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), 0);
        EXPECT_EQ(steps.back(), earned - 1);
        EXPECT_EQ(static_cast<int>(steps.size()), earned);
        // One frame, grow 0.2, scroll about 4, 0.3, a frame, shrink 0.4, 0.3, hold 2.5.
        EXPECT_GT(*took, 7.6);
        EXPECT_LT(*took, 7.6 + 0.4);
        LeaderboardPlayerSlot& player = *rows(board).PlayerSlot;
        EXPECT_EQ(player._rankTxt->text(), fmt::format("#{}", c.newRank));
        EXPECT_EQ(player._score->text(), fmt::format("{}", c.newScore));
        EXPECT_FLOAT_EQ(player.transform().localScale().x, 1.f);
        EXPECT_TRUE(player._fxValidation[0]->activeSelf());
        // The others and the player hold each rank once, with no gap.
        std::vector<int> ranks = otherRanks(board);
        ranks.push_back(c.newRank);
        std::sort(ranks.begin(), ranks.end());
        for (std::size_t i = 1; i < ranks.size(); ++i) EXPECT_EQ(ranks[i], ranks[i - 1] + 1) << ranks[i];
        EXPECT_EQ(count(HapticPattern::HeavyImpact), 1);
        // The start tick, the end tick and one per 10 % of the ranks.
        const int threshold = roundHalfToEven(0.1 * earned);
        const int ticks = threshold == 0 ? 0 : (earned - 1) / threshold + 1;
        EXPECT_EQ(count(HapticPattern::LightImpact), 2 + ticks);
        const auto shown = events("show_leaderboard");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["previous_rank"], c.stored);
        EXPECT_EQ(shown[0]["new_rank"], c.newRank);
        EXPECT_EQ(events("hide_leaderboard").size(), 1u);
    }
}

TEST_F(LeaderboardTest, EveryShowingLeavesConsecutiveRowsAtTheStoredRank) {
    struct Showing {
        int previousScore, newScore;
        int rank;  // reached and stored
    };
    struct Case {
        const char* name;
        int stored;  // -1: nothing stored yet (start rank 5000)
        std::vector<Showing> showings;
        float curveEnd = 8.f;  // rank at score 15000 and beyond
    };
    const std::vector<Case> cases = {
        {"past the curve's end, twice", 788, {{11250, 15000, 8}, {15000, 16000, 8}, {16000, 17000, 8}}},
        {"0 to a small gain", -1, {{0, 50, 5000}}},
        {"one rank", -1, {{0, 100, 4999}}},
        {"short climb, the old place still on the board", 2507, {{7000, 7500, 2504}}},
        {"long climb", -1, {{0, 11250, 788}}},
        {"climb to rank 1", -1, {{0, 15000, 1}}, 1.f},
        // A lower score moves the rank by the same distance the other way: 8 + (8 - 71) lies past rank 1.
        {"past the first rank", 8, {{15000, 14000, 1}}},
        {"past the first rank from the top places", 4, {{15000, 15000, 1}}},
        {"fall", -1, {{7500, 3750, 5780}}},
        {"equal scores", 2504, {{7500, 7500, 2504}}},
        {"stored rank behind the curve's", 3000, {{7500, 7500, 3496}}},
        {"stored rank ahead of the curve's", 100, {{0, 7500, 2504}}},
        {"stored rank ahead of the curve's, from the top places", 3, {{15000, 16000, 8}}},
        {"second showing right after the first", -1, {{1000, 7500, 2504}, {7500, 9000, 1765}}},
        {"from rank 1: no climb", 1, {{1000, 1100, 4923}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshScreen();
        LeaderboardRankData rankData = LeaderboardBuilder::DefaultRankData();
        rankData.rankCurve = AnimationCurve::easeInOut(0.f, 5000.f, 15000.f, c.curveEnd);
        Leaderboard& board = LeaderboardBuilder::Build(*screen, {0.f, -60.f}, {.allowAnimationSkip = false},
                                                       LeaderboardBuilder::DefaultData(), rankData);
        if (c.stored >= 0)
            storeRank(c.stored);
        else
            Settings::deleteKey(LeaderboardConst::playerRankLeaderboardKey);
        for (const Showing& s : c.showings) {
            SCOPED_TRACE(fmt::format("{} to {}", s.previousScore, s.newScore));
            ASSERT_TRUE(showAndWait(board, s.previousScore, s.newScore).has_value());
            expectRowsAt(board, s.rank);
            EXPECT_EQ(rows(board).PlayerSlot->_score->text(), fmt::format("{}", s.newScore));
        }
    }
}

TEST_F(LeaderboardTest, AClimbOfNoRankMovesNoRowWhileTheScoreCountsUp) {
    Leaderboard& board = build(false);
    storeRank(8);
    completions = 0;
    const double start = Time::time();
    board.Show(15000, 16000, [this] { ++completions; });
    step(2, kFrame);
    LeaderboardLayoutUI& ui = rows(board);
    std::vector<LeaderboardPlayerSlot*> all{ui.PlayerSlot.get()};
    for (const auto& slot : ui._slots) all.push_back(slot.get());
    std::vector<glm::vec3> places;
    for (const LeaderboardPlayerSlot* slot : all) places.push_back(slot->transform().position());
    std::set<int> scores;
    while (completions == 0 && Time::time() - start < 30.0) {
        step(1, kFrame);
        for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i]->transform().position(), places[i]) << i;
        scores.insert(std::stoi(ui.PlayerSlot->_score->text()));
    }
    ASSERT_EQ(completions, 1);
    // The same time as a climb of one rank: the scroll's one step takes the whole duration.
    EXPECT_GT(Time::time() - start, 7.6);
    EXPECT_LT(Time::time() - start, 8.0);
    EXPECT_EQ(steps, std::vector<int>{0});
    EXPECT_GT(scores.size(), 100u) << "counted up, not set at once";
    EXPECT_EQ(*scores.begin(), 15000);
    EXPECT_EQ(*scores.rbegin(), 16000);
    expectRowsAt(board, 8);
}

TEST_F(LeaderboardTest, StepTimesShrinkTowardsTheEndAndStayFinite) {
    const float first = LeaderboardLayoutAnimation::StepTime(4.f, 0.f, 100, 0);
    const float last = LeaderboardLayoutAnimation::StepTime(4.f, 3.f, 100, 99);
    EXPECT_LT(first, 0.02f);
    EXPECT_FLOAT_EQ(last, 1.f);
    EXPECT_FLOAT_EQ(LeaderboardLayoutAnimation::StepTime(4.f, 0.f, 1, 0), 4.f);
    // No rank earned (or lost): still one finite step.
    EXPECT_FLOAT_EQ(LeaderboardLayoutAnimation::StepTime(4.f, 0.f, 0, 0), 4.f);
    EXPECT_FLOAT_EQ(LeaderboardLayoutAnimation::StepTime(4.f, 0.f, -7, 0), 4.f);
    EXPECT_EQ(LeaderboardLayoutAnimation::ScoreAtStep(100, 200, 4, 2), 175);
    EXPECT_EQ(LeaderboardLayoutAnimation::ScoreAtStep(100, 200, 0, 0), 200);
}

TEST_F(LeaderboardTest, TopAndBottomRanksOnlyWait) {
    for (const int stored : {1, 100000, 120000}) {
        SCOPED_TRACE(stored);
        freshScreen();
        sdk = &useRecording();
        steps.clear();
        Leaderboard& board = build(false);
        storeRank(stored);
        const auto took = showAndWait(board, 1000, 1100);
        ASSERT_TRUE(took.has_value());
        EXPECT_NEAR(*took, 1.0 / 60 + 1.5, 2.0 / 60);
        EXPECT_TRUE(steps.empty());
        EXPECT_EQ(count(HapticPattern::LightImpact), 0) << "no start tick";
        // The rank stored is the curve's rank of the new score; the board shows it once the wait is over.
        expectRowsAt(board, 4923);
    }
}

TEST_F(LeaderboardTest, WithSkipTheBoardEndsOnlyThroughTheContinueControl) {
    Leaderboard& board = build(true);
    storeRank(5000);
    completions = 0;
    board.Show(1000, 7500, [this] { ++completions; });
    step(6, kFrame);
    EXPECT_TRUE(board.IsVisible());
    EXPECT_FALSE(board.IsInteractionCanvasVisible());
    board.Next();  // not yet shown: only shows it
    EXPECT_TRUE(board.IsInteractionCanvasVisible());
    EXPECT_EQ(completions, 0);
    step(60, kFrame);
    EXPECT_TRUE(board._layout->IsAnimating);
    board.Next();  // cuts the climb short
    EXPECT_EQ(completions, 1);
    step(2, kFrame);
    EXPECT_FALSE(board._layout->IsAnimating);
    EXPECT_EQ(storedRank(), 2504) << "the reached rank is stored";
    EXPECT_EQ(events("hide_leaderboard").size(), 1u);
    step(600, kFrame);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(board.IsVisible()) << "the board stays after stopping";

    // The second showing starts from the stored rank; the layer is still on, so the first Next stops it.
    board.Show(7500, 8000, [this] { ++completions; });
    step(2, kFrame);
    EXPECT_EQ(board._layout->RankLogic()->PreviousRank, 2504);
    board.Next();
    EXPECT_EQ(completions, 2);

    // Left alone, the board waits after its climb, and its control appears after the delay.
    Leaderboard& waiting = build(true);
    completions = 0;
    waiting.Restart(8000, 8100);
    step(static_cast<int>(0.9f / kFrame), kFrame);
    EXPECT_FALSE(waiting.IsInteractionCanvasVisible());
    step(static_cast<int>(0.2f / kFrame), kFrame);
    EXPECT_TRUE(waiting.IsInteractionCanvasVisible());
    step(static_cast<int>(12.f / kFrame), kFrame);
    EXPECT_FALSE(waiting._layout->IsAnimating);
    EXPECT_EQ(completions, 0);
}

TEST_F(LeaderboardTest, StoppingTheClimbAtAnyMomentLeavesConsecutiveRowsAtTheStoredRank) {
    struct Case {
        const char* name;
        int stored, previousScore, newScore, rank;
    };
    const std::vector<Case> cases = {
        {"long climb", 5000, 1000, 7500, 2504},
        {"short climb", 2507, 7000, 7500, 2504},
        {"fall", 3000, 7500, 7500, 3496},
        {"from the top places past the first rank", 4, 15000, 15000, 1},
    };
    // Frames after the showing starts: growing, early and late in the scroll, the pause, making room,
    // shrinking, holding the new rank.
    const std::vector<int> stops = {3, 40, 120, 245, 262, 272, 290, 320, 400};
    for (const Case& c : cases)
        for (const int stop : stops) {
            SCOPED_TRACE(fmt::format("{}, stopped after {} frames", c.name, stop));
            freshScreen();
            sdk = &useRecording();
            Leaderboard& board = build(true);
            storeRank(c.stored);
            completions = 0;
            board.Show(c.previousScore, c.newScore, [this] { ++completions; });
            step(1, kFrame);
            board.Next();  // shows the continue control before its delay
            step(stop - 1, kFrame);
            tap(board, "LeaderboardContinueButton");
            ASSERT_EQ(completions, 1);
            expectRowsAt(board, c.rank);
            EXPECT_EQ(rows(board).PlayerSlot->_score->text(), fmt::format("{}", c.newScore));
            EXPECT_EQ(events("hide_leaderboard").size(), 1u);
            // Nothing the cut climb left running moves a row afterwards.
            step(60, kFrame);
            expectRowsAt(board, c.rank);
            EXPECT_FALSE(board._layout->IsAnimating);
            // The next showing, as the win screen's bonus climb, starts from there; the control is still
            // shown, so the first tap after its climb ends it.
            board.Show(c.newScore, c.newScore + 500, [this] { ++completions; });
            step(2, kFrame);
            EXPECT_EQ(board._layout->RankLogic()->PreviousRank, c.rank);
            for (int frame = 0; frame < 900 && board._layout->IsAnimating; ++frame) step(1, kFrame);
            tap(board, "LeaderboardContinueButton");
            ASSERT_EQ(completions, 2);
            expectRowsAt(board, board._layout->RankLogic()->NewRank);
            // One hide per showing, however many ways each was ended (the tap, the next showing's restart).
            EXPECT_EQ(events("show_leaderboard").size(), 2u);
            EXPECT_EQ(events("hide_leaderboard").size(), 2u);
        }
}

TEST_F(LeaderboardTest, LosingTheBoardMidClimbEndsTheClimbQuietly) {
    Leaderboard& board = build(false);
    storeRank(5000);
    completions = 0;
    board.Show(1000, 7500, [this] { ++completions; });
    step(90, kFrame);
    ASSERT_TRUE(board._layout->IsAnimating);
    Destroy(board.gameObject());
    step(5, kFrame);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(storedRank(), 2504);
    EXPECT_EQ(TaskScheduler::waitingCount(), 0);
}

}  // namespace
