/*
 * Runs a cursor back and forth over a bar of multiplier cells and offers the bonus of the cell it
 * is on for a rewarded video. InitBar builds the cells, and the number built sets how the bar is
 * divided. The cursor's position is the only state behind the offer: the button text, the haptic
 * tick and the reported bonus are all read from it. A press freezes the cursor, and the video's
 * result either ends the offer or starts the sweep again.
 */
#include "game/screens/GamifiedRvMultiplier.h"

#include "engine/core/Log.h"
#include "engine/core/SaturatingMath.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/ScoreManager.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletPlacements.h"
#include "game/world/HapticManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

void GamifiedRvMultiplier::Awake() { InitBar(); }

// Lays the cells out as a mirrored row that peaks in the middle: authored multipliers 5, 2, 3 are
// sorted to 2, 3, 5 and built as 2, 3, 5, 3, 2. Cells with equal multipliers keep their authored
// order.
void GamifiedRvMultiplier::InitBar() {
    if (m_BarItemContainer) m_WidthBar = m_BarItemContainer->rect().width;
    m_BarItems.clear();
    std::stable_sort(m_BarItemInfo.begin(), m_BarItemInfo.end());
    if (m_BarItemInfo.size() < 2) {
        engine::Log::warning("GamifiedRvMultiplier: fewer than two cells authored, the bar stays empty");
        return;
    }
    if (!m_BarItemContainer || !m_BarItemTemplate) {
        engine::Log::error("GamifiedRvMultiplier: no cell template or container in the scene");
        return;
    }
    auto add = [this](const BarItemInfo& info) {
        if (MultiplierBarItem* item = engine::Instantiate(m_BarItemTemplate, m_BarItemContainer.get())) {
            item->Init(info);
            m_BarItems.emplace_back(item);
        }
    };
    for (const BarItemInfo& info : m_BarItemInfo) add(info);
    // Starts one past the last record, so the highest cell stands only once, at the centre.
    for (auto it = m_BarItemInfo.rbegin() + 1; it != m_BarItemInfo.rend(); ++it) add(*it);
    // Counts the cells really built, so a failed instantiation does not shift the index beyond the
    // list.
    m_BarSubSections = static_cast<int>(m_BarItems.size());
}

void GamifiedRvMultiplier::Show() {
    DisplayRvButton(true);
    StartSweep();
}

// Begins at the left end each time, taking one second per direction in an endless loop. The old
// tween is killed first, or two would move the same cursor.
void GamifiedRvMultiplier::StartSweep() {
    m_CursorTween.kill();
    if (!m_Cursor) {
        engine::Log::error("GamifiedRvMultiplier: no cursor in the scene");
        return;
    }
    // Positions are relative to the bar's centre: a width of 500 sweeps from -250 to 250.
    const float half = m_WidthBar * 0.5f;
    m_Cursor->setAnchoredPosition({-half, m_Cursor->anchoredPosition().y});
    m_CursorTween = engine::Sequence::create(this)
                        .append(engine::tweenAnchoredPositionX(*m_Cursor, half, 1.f))
                        .append(engine::tweenAnchoredPositionX(*m_Cursor, -half, 1.f))
                        .setLoops(-1)
                        .OnUpdate([this] { OnSweepUpdate(); });
}

void GamifiedRvMultiplier::DisplayRvButton(bool _IsEnabled) {
    if (m_RvButton) m_RvButton->gameObject().setActive(_IsEnabled);
}

// Returns the index of the cell under the cursor, not its multiplier. With width 500 and 5 cells,
// x = 70 gives 320 / 500 = 0.64, divided by 0.2 is 3.2, so index 3. A missing cursor or an
// unmeasured bar gives 0.
int GamifiedRvMultiplier::CurrentMultiplier() const {
    if (!m_Cursor || m_WidthBar <= 0.f || m_BarSubSections <= 0) return 0;
    const float x = m_Cursor->anchoredPosition().x;
    const int index = static_cast<int>(
        std::floor(((x + m_WidthBar * 0.5f) / m_WidthBar) / (1.f / static_cast<float>(m_BarSubSections))));
    // The sweep turns exactly at the right end, where the formula gives one past the last cell.
    return std::clamp(index, 0, m_BarSubSections - 1);
}

// Multiplies the cell's multiplier by the level's gain plus the coin score: 3 on 40 + 10 gives
// 150. Both steps saturate, so huge scores stop at the limit instead of wrapping.
int GamifiedRvMultiplier::CurrentBonus() const {
    if (m_BarItems.empty()) return 0;
    const int index = std::min(CurrentMultiplier(), static_cast<int>(m_BarItems.size()) - 1);
    const MultiplierBarItem* item = m_BarItems[static_cast<std::size_t>(index)].get();
    if (!item) return 0;
    const std::int32_t total = engine::saturatingAdd(ScoreManager::InLevelGain, ScoreManager::CoinScore);
    return engine::saturatingMultiply(item->BarItemInfo.m_Multiplier, total);
}

void GamifiedRvMultiplier::OnSweepUpdate() {
    if (m_BarItems.empty()) return;
    const int bonus = CurrentBonus();
    // Text and vibration follow a change of amount, not of cell, so neighbouring cells worth the
    // same give no tick.
    if (bonus == _RVTextValue) return;
    _RVTextValue = bonus;
    if (m_RvText) {
        // Formatted into a stack buffer: the sweep runs every frame and must not allocate.
        char text[16];
        const auto end = fmt::format_to_n(text, sizeof text - 1, "{0}", bonus).out;
        *end = '\0';
        m_RvText->setText(text);
    }
    HapticManager::VibrateLight();
}

void GamifiedRvMultiplier::OnRvButtonPressed() {
    if (!Gravlet::IsRewardedVideoAvailable(false)) return;
    if (m_BarItems.empty()) {
        engine::Log::error("GamifiedRvMultiplier: the bar has no cells, nothing to offer");
        return;
    }
    // Paused and not killed or restarted, so the cursor rests on the chosen cell and a completed
    // video reports that cell's bonus.
    m_CursorTween.pause();
    // The answer may come after the bar is destroyed; the reference then yields null and the
    // result is dropped.
    engine::ObjectRef<GamifiedRvMultiplier> self(this);
    Gravlet::ShowRewardedVideo(
        [self](bool completed) {
            if (GamifiedRvMultiplier* bar = self.get()) bar->OnVideoFinished(completed);
        },
        GravletPlacements::RV_CoinMultiplier);
}

void GamifiedRvMultiplier::OnVideoFinished(bool completed) {
    // A watched video hides the button, so the bonus cannot be claimed again until Show brings it
    // back; otherwise the player gets a new sweep.
    if (completed)
        DisplayRvButton(false);
    else
        StartSweep();
    if (OnRvWatched.size() > 0) OnRvWatched.raise(completed, CurrentBonus());
}
