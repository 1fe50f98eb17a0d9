/*
 * Copies a bar record into a cell and applies its colours and "x3"-style label, skipping any part
 * not set.
 */
#include "game/screens/MultiplierBarItem.h"

#include <fmt/format.h>

void MultiplierBarItem::Init(const ::BarItemInfo& _ItemInfo) {
    BarItemInfo = _ItemInfo;
    if (m_Image) m_Image->color = BarItemInfo.m_MainColor;
    if (m_Shadow) m_Shadow->shadowColor = BarItemInfo.m_ShadowColor;
    if (m_Text) m_Text->setText(fmt::format("x{}", BarItemInfo.m_Multiplier));
}
