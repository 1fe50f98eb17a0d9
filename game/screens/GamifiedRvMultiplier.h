#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/BarItemInfo.h"
#include "game/screens/MultiplierBarItem.h"

#include <vector>

/// The win screen's rewarded-video multiplier bar: cells with multipliers, a
/// cursor sweeping over them for ever, and a button showing the bonus of the
/// cell under the cursor. Pressing it stops the cursor and plays a rewarded
/// video; the bonus of the cell where the cursor stands is then reported.
class GamifiedRvMultiplier : public engine::Component {
public:
    /// Told (completed, bonus) after each video; bonus = cell multiplier × level total.
    engine::Event<bool, int> OnRvWatched;
    /// The cursor, moved along x between −m_WidthBar / 2 and +m_WidthBar / 2.
    engine::ObjectRef<engine::RectTransform> m_Cursor;
    /// Makes one cell.
    engine::Template<MultiplierBarItem> m_BarItemTemplate;
    /// Parent of the cells; its width is the bar's width, its layout places them.
    engine::ObjectRef<engine::RectTransform> m_BarItemContainer;
    /// The distinct cells, in any order (scene data).
    std::vector<BarItemInfo> m_BarItemInfo;
    /// The cells from left to right, built once.
    std::vector<engine::ObjectRef<MultiplierBarItem>> m_BarItems;
    /// The running sweep.
    engine::Sequence m_CursorTween;
    /// Width of the bar (the container's width once built).
    float m_WidthBar = 460.f;
    /// Number of cells.
    int m_BarSubSections = 5;
    /// The rewarded-video button.
    engine::ObjectRef<engine::Button> m_RvButton;
    /// The bonus shown on the button.
    engine::ObjectRef<engine::Label> m_RvText;
    /// The bonus last written to m_RvText (−1 before the first).
    int _RVTextValue = -1;

    /// Builds the cells: ascending, then back down without repeating the top (x2 x3 x5 x3 x2).
    void InitBar();
    /// Starts the sweep from the left end and shows the button; replaces a running sweep.
    void Show();
    /// Shows or hides the rewarded-video button.
    void DisplayRvButton(bool _IsEnabled);
    /// Index of the cell under the cursor; the cells share the width equally. The right end itself
    /// counts as the last cell.
    int CurrentMultiplier() const;
    /// The button's action: pause the sweep and play a rewarded video when one is available.
    void OnRvButtonPressed();

protected:
    void Awake() override;

private:
    // The bonus of the cell under the cursor; 0 on an empty bar.
    int CurrentBonus() const;
    void OnSweepUpdate();
    void OnVideoFinished(bool completed);
    void StartSweep();
};
