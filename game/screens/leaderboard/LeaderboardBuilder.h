#pragma once

#include "engine/core/Transform.h"
#include "game/screens/leaderboard/LeaderboardData.h"

#include <glm/glm.hpp>

class Leaderboard;

/// Builders of the leaderboard with the game's default look and data.
namespace LeaderboardBuilder {

/// The default rank data: start rank 5000, the default curve, row colours for the top ten and the
/// rest, gold, silver and bronze medals for ranks 1 to 3.
LeaderboardRankData DefaultRankData();
/// The default names and flags, the default row template and sizes.
LeaderboardData DefaultData();
/// The board as a white card (its drawing layer hidden until a showing starts) under `parent`, top
/// anchored at `position`, showing `visibleRows` rows, with a "TAP TO CONTINUE" control named
/// "LeaderboardContinueButton" wired to Next().
Leaderboard& Build(engine::Transform& parent, glm::vec2 position, LeaderboardConfigData config = {},
                   LeaderboardData data = DefaultData(), LeaderboardRankData rankData = DefaultRankData(),
                   LeaderboardAnimationData animationData = {}, int visibleRows = 7);

}  // namespace LeaderboardBuilder
