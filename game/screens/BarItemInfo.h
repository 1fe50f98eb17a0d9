#pragma once

#include <glm/glm.hpp>

/// One distinct cell of the rewarded-video multiplier bar, as authored in the scene.
struct BarItemInfo {
    /// The cell's multiplier of the level's total score.
    int m_Multiplier = 1;
    /// The cell's fill colour (RGBA).
    glm::vec4 m_MainColor{1.f};
    /// The colour of the cell label's shadow.
    glm::vec4 m_ShadowColor{0.f, 0.f, 0.f, 0.35f};

    /// This multiplier minus the other's: records order by multiplier.
    int CompareTo(const BarItemInfo& barItemInfo) const { return m_Multiplier - barItemInfo.m_Multiplier; }
    friend bool operator<(const BarItemInfo& a, const BarItemInfo& b) { return a.CompareTo(b) < 0; }
};
