#pragma once

#include <string>
#include <string_view>

namespace Pelkin::KIV::Internal {

/// The two debug switches of the ad network, stored on the device as 1 or 0 (only 1 reads as on).
class KivPreferences {
public:
    /// Key of the test-ads switch.
    static constexpr std::string_view TEST_ADS_KEY = "kiv_test_ads_enabled";
    /// Key of the debug-mode switch.
    static constexpr std::string_view DEBUG_MODE_KEY = "kiv_debug_mode_enabled";

    /// Whether test ads are switched on (default off).
    static bool IsTestAdsEnabled() { return GetBool(std::string(TEST_ADS_KEY), false); }
    /// Stores the test-ads switch.
    static void SetIsTestAdsEnabled(bool value) { SetBool(std::string(TEST_ADS_KEY), value); }
    /// Whether the plugin's debug mode is switched on (default off).
    static bool IsDebugModeEnabled() { return GetBool(std::string(DEBUG_MODE_KEY), false); }
    /// Stores the debug-mode switch.
    static void SetIsDebugModeEnabled(bool value) { SetBool(std::string(DEBUG_MODE_KEY), value); }

    /// True exactly when `key` holds 1; `defaultValue` when it holds nothing.
    static bool GetBool(const std::string& key, bool defaultValue);
    /// Stores 1 or 0 under `key`.
    static void SetBool(const std::string& key, bool value);
};

}  // namespace Pelkin::KIV::Internal
