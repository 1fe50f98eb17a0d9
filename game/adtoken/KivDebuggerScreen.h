#pragma once

#include "game/sdkfacade/CustomDebugger.h"

#include <optional>
#include <string>

namespace Pelkin::KIV::Internal {

/// The ad network's page of the SDK's debugger: plugin status, the two debug switches, and a button that
/// copies the plugin's debug information. Main thread.
class KivDebuggerScreen : public CustomDebugger {
public:
    /// The page is rebuilt each time it is shown, so it always shows the stored switches.
    bool ReSetupScreenOnShown() override { return true; }
    /// "KIV Debugger".
    std::string GetTitle() override { return "KIV Debugger"; }
    /// 0.
    int GetOrderIndex() override { return 0; }
    /// Status, then the two switches, then the copy button.
    void SetupScreen(DebuggerScreen& screen) override;

    /// Whether the plugin reports itself initialised.
    static bool IsSdkInitialized();
    /// The plugin's debug information, or nullopt.
    static std::optional<std::string> GetExtraParameters();

private:
    bool _isTestAdsEnabled = false;
    bool _isDebugModeEnabled = false;
};

}  // namespace Pelkin::KIV::Internal
