/*
 * Opens the debugger page, works its widgets by their visible text, and checks the effect on the
 * settings, the recorded sdk calls and the clipboard. Each test calls Show first, since that is
 * what fills the page. The texts double as lookup keys, so a reworded label breaks the taps as
 * well as the layout check.
 */
#include "KivTestFixture.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivDebuggerScreen.h"

using Pelkin::KIV::Internal::KivDebuggerScreen;
using Widget = DebuggerScreen::Widget;

class KivDebuggerPage : public KivTest {};

TEST_F(KivDebuggerPage, ShowsStatusAndStoredSwitches) {
    engine::Settings::setInt("kiv_test_ads_enabled", 1);
    engine::Settings::setInt("kiv_debug_mode_enabled", 0);
    KivDebuggerScreen page;
    EXPECT_EQ(page.GetTitle(), "KIV Debugger");
    EXPECT_EQ(page.GetOrderIndex(), 0);

    const auto& widgets = page.Show().Widgets();
    // Stops the test before layout and the fixed indexes below are read past their end.
    ASSERT_EQ(widgets.size(), 6u);
    const std::pair<Widget::Kind, std::string> layout[] = {
        {Widget::Kind::Label, "Status"},
        {Widget::Kind::Label, "KIV Initialized"},
        {Widget::Kind::Label, "Debug Settings"},
        {Widget::Kind::Toggle, "Enable Test Ads"},
        {Widget::Kind::Toggle, "Enable Debug Mode"},
        {Widget::Kind::Button, "Copy Debug Info"},
    };
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_EQ(widgets[i].kind, layout[i].first) << i;
        EXPECT_EQ(widgets[i].text, layout[i].second) << i;
    }
    EXPECT_EQ(widgets[1].value, "No");
    EXPECT_TRUE(widgets[3].on);
    EXPECT_FALSE(widgets[4].on);

    // Rebuilt on every show: the status and the switches follow what changed meanwhile.
    sdk->initialized = true;
    engine::Settings::setInt("kiv_test_ads_enabled", 0);
    // Fetched anew from the second Show; nothing read from the first list is used after the
    // rebuild.
    const auto& again = page.Show().Widgets();
    ASSERT_EQ(again.size(), 6u);
    EXPECT_EQ(again[1].value, "Yes");
    EXPECT_FALSE(again[3].on);
}

TEST_F(KivDebuggerPage, TogglesStoreAndApplyTheSwitches) {
    KivDebuggerScreen page;
    page.Show();
    // Show asks the sdk whether it is initialized, and the recorder notes that call too; clearing
    // leaves only what the toggles cause.
    sdk->Clear();
    // Nothing is stored yet, so both switches start off and a first flip stores 1.
    ASSERT_TRUE(page.Screen().FlipToggle("Enable Debug Mode"));
    EXPECT_EQ(engine::Settings::getInt("kiv_debug_mode_enabled", -1), 1);
    ASSERT_TRUE(page.Screen().FlipToggle("Enable Test Ads"));
    EXPECT_EQ(engine::Settings::getInt("kiv_test_ads_enabled", -1), 1);
    ASSERT_TRUE(page.Screen().FlipToggle("Enable Test Ads"));
    EXPECT_EQ(engine::Settings::getInt("kiv_test_ads_enabled", -1), 0);
    // One call for each flip, in order, with the new value and not the old one.
    EXPECT_EQ(sdk->Calls(), (std::vector<std::string>{"SetDebugModeEnabled(true)", "SetTestAdsEnabled(true)",
                                                      "SetTestAdsEnabled(false)"}));
}

TEST_F(KivDebuggerPage, CopiesDebugInfoOnlyWhenThereIsSome) {
    KivDebuggerScreen page;
    page.Show();
    // A known text beforehand tells a clipboard left alone from one that was emptied.
    CustomDebugger::CopyToClipboard("before");
    sdk->debugInfo = std::nullopt;
    ASSERT_TRUE(page.Screen().PressButton("Copy Debug Info"));
    EXPECT_EQ(CustomDebugger::LastCopiedText(), "before");
    sdk->debugInfo = "plugin state";
    ASSERT_TRUE(page.Screen().PressButton("Copy Debug Info"));
    EXPECT_EQ(CustomDebugger::LastCopiedText(), "plugin state");
}
