#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Template.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Sprite.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

class LeaderboardPlayerSlot;

/// A range of ranks (first, second]: the lower bound is exclusive.
using LeaderboardRankRange = std::pair<int, int>;

/// Whether `rank` lies in one of `ranges` (each (x, y] with x exclusive).
inline bool LeaderboardRankInRanges(const std::vector<LeaderboardRankRange>& ranges, int rank) {
    for (const auto& [low, high] : ranges)
        if (low < rank && rank <= high) return true;
    return false;
}

/// How the board behaves around the climb.
struct LeaderboardConfigData {
    /// The board waits for the continue control instead of ending by itself.
    bool allowAnimationSkip = true;
    /// Seconds after a showing starts before the continue control appears.
    float delaySkipBtn = 1.0f;
    /// Played while the board climbs (stoppable); may be null.
    const engine::AudioClip* rollSFX = nullptr;
    /// Played once when the new rank is reached; may be null.
    const engine::AudioClip* endSFXOneShot = nullptr;
    /// Share of the ranks earned between two light haptic ticks during the climb.
    float vibrationThreshold = 0.1f;
};

/// The rows and the names and flags given to the other players.
struct LeaderboardData {
    /// Makes one row.
    engine::Template<LeaderboardPlayerSlot> slotTemplate;
    int slotCount = 9;
    /// Row of the player when the player is not near the top.
    int playerSlotIndex = 5;
    /// Gap between rows.
    float spacing = 10.0f;
    std::vector<std::string> pseudoPool;
    std::vector<engine::SpritePtr> flagPool;
};

/// Timing of the climb.
struct LeaderboardAnimationData {
    float playerUpScaleDuration = 0.2f;
    float playerUpScaleFactor = 1.1f;
    float playerDownScaleDuration = 0.4f;
    /// Seconds the scroll of the climb takes.
    float duration = 4.0f;
    /// Seconds the board holds after reaching the new rank.
    float waitingTime = 2.5f;
};

/// Row colours for a set of rank ranges.
struct LeaderboardRankColorData {
    std::vector<LeaderboardRankRange> rankRanges;
    glm::vec4 backgroundColor{1.f};
    glm::vec4 rankBackgroundColor{1.f};
    glm::vec4 playerBackgroundColor{1.f};
    glm::vec4 playerRankBackgroundColor{1.f};
};

/// A medal for a set of rank ranges.
struct LeaderboardMedalData {
    std::vector<LeaderboardRankRange> _ranges;
    engine::SpritePtr _medalSprite;
};

/// From score to rank, and the looks of ranks.
struct LeaderboardRankData {
    /// Stored rank before the first showing.
    int playerStartRank = 5000;
    /// Score to rank.
    engine::AnimationCurve rankCurve = engine::AnimationCurve::easeInOut(0.f, 5000.f, 15000.f, 8.f);
    std::vector<LeaderboardRankColorData> colorData;
    std::vector<LeaderboardMedalData> medalData;
};

/// Background colours of one row.
struct LeaderboardBackgroundColors {
    glm::vec4 backgroundColor{0.f, 0.f, 0.f, 0.f};
    glm::vec4 rankBackgroundColor{0.f, 0.f, 0.f, 0.f};
};

/// Who a row shows.
struct LeaderboardPlayerInfo {
    engine::SpritePtr playerFlag;
    std::string playerName;
};

/// Everything one row shows.
struct LeaderboardSlotInfo {
    glm::vec2 anchoredPosition{0.f};
    LeaderboardBackgroundColors backgroundColors;
    engine::SpritePtr medal;
    LeaderboardPlayerInfo playerInfo;
    int rank = 0;
    int score = 0;
    bool showScore = false;
};
