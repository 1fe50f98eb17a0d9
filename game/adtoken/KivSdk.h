#pragma once

#include "game/adtoken/IKivSdk.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Pelkin::KIV {

/// The game's access to the ad network's plugin. Every operation forwards to Instance(), which is created on
/// first use. Safe to call from any thread; no operation throws or reports a failure (a failed call leaves
/// an error line).
class KivSdk {
public:
    /// Version of this bridge, sent in the token as "plugin_version".
    static constexpr std::string_view _version = "1.0.2";
    /// The bridge's version, "1.0.2".
    static std::string PluginVersion() { return std::string(_version); }

    /// The implementation, created by CreateInstance() the first time the facade is used.
    static std::shared_ptr<Internal::IKivSdk> Instance();
    /// Replaces the implementation (tests and tools); null makes the next use create one again.
    static void SetInstance(std::shared_ptr<Internal::IKivSdk> instance);

    /// Starts the bridge; only the ads-mediation start-up calls it. Main thread.
    static void Initialize();
    /// Whether the plugin is initialised; false when it is missing or failing.
    static bool IsSdkInitialized();
    /// Passes the user's ads consent.
    static void SetHasUserConsent(bool hasUserConsent);
    /// Passes the do-not-sell choice.
    static void SetDoNotSell(bool doNotSell);
    /// Turns test ads on or off.
    static void SetTestAdsEnabled(bool enabled);
    /// Turns the plugin's debug mode (verbose logging, full sampling) on or off.
    static void SetDebugModeEnabled(bool enabled);
    /// Passes one extra; nullopt is passed as a null String.
    static void SetExtraParameter(const std::string& key, const std::optional<std::string>& value);
    /// Passes a JSON object of extras.
    static void SetExtraParameters(const std::string& json);
    /// The plugin's debug information, or nullopt when it is missing or failing.
    static std::optional<std::string> LogSdkDebugInfo();

private:
    static std::shared_ptr<Internal::IKivSdk> CreateInstance();
};

}  // namespace Pelkin::KIV
