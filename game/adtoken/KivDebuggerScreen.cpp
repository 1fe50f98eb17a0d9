/*
 * Builds the debug page from the stored switches and wires its controls back to them. A toggle
 * updates the member, then the stored preference, then the running SDK, so a change is both
 * applied at once and found again when the page is rebuilt.
 */
#include "game/adtoken/KivDebuggerScreen.h"

#include "game/adtoken/KivPreferences.h"
#include "game/adtoken/KivSdk.h"

namespace Pelkin::KIV::Internal {

bool KivDebuggerScreen::IsSdkInitialized() { return KivSdk::IsSdkInitialized(); }

std::optional<std::string> KivDebuggerScreen::GetExtraParameters() { return KivSdk::LogSdkDebugInfo(); }

void KivDebuggerScreen::SetupScreen(DebuggerScreen& screen) {
    _isTestAdsEnabled = KivPreferences::IsTestAdsEnabled();
    _isDebugModeEnabled = KivPreferences::IsDebugModeEnabled();
    screen.Label("Status");
    screen.Label("KIV Initialized", IsSdkInitialized() ? "Yes" : "No");
    screen.Label("Debug Settings");
    // The callback captures this, so the screen object must outlive the control that holds it.
    screen.Toggle(
        "Enable Test Ads", _isTestAdsEnabled,
        [this](bool value) {
            _isTestAdsEnabled = value;
            KivPreferences::SetIsTestAdsEnabled(value);
            KivSdk::SetTestAdsEnabled(value);
        },
        nullptr);
    screen.Toggle(
        "Enable Debug Mode", _isDebugModeEnabled,
        [this](bool value) {
            _isDebugModeEnabled = value;
            KivPreferences::SetIsDebugModeEnabled(value);
            KivSdk::SetDebugModeEnabled(value);
        },
        nullptr);
    screen.Button("Copy Debug Info", [] {
        // With no debug information the clipboard keeps its content.
        if (auto info = GetExtraParameters()) CustomDebugger::CopyToClipboard(*info);
    });
}

}  // namespace Pelkin::KIV::Internal
