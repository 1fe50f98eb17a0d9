#pragma once

#include <optional>
#include <string>

namespace Pelkin::KIV::Internal {

/// What the ad network's plugin offers the game; KivSdk forwards to one implementation of it.
class IKivSdk {
public:
    virtual ~IKivSdk() = default;

    /// Starts the bridge once: the token generator, then the stored debug switches. Main thread.
    virtual void Initialize() = 0;
    /// Whether the plugin reports itself initialised; false when it is missing or the call fails.
    virtual bool IsInitialized() = 0;
    /// Passes the user's ads consent.
    virtual void SetHasUserConsent(bool hasUserConsent) = 0;
    /// Passes the do-not-sell choice.
    virtual void SetDoNotSell(bool doNotSell) = 0;
    /// Turns the plugin's verbose logging on or off (and, when on, full diagnostic sampling).
    virtual void SetDebugModeEnabled(bool enabled) = 0;
    /// Passes one extra; a null value is passed as a null String.
    virtual void SetExtraParameter(const std::string& key, const std::optional<std::string>& value) = 0;
    /// Passes a JSON object of extras (the token). Called from whichever thread delivers ad events.
    virtual void SetExtraParameters(const std::string& json) = 0;
    /// Turns the plugin's test ads on or off.
    virtual void SetTestAdsEnabled(bool enabled) = 0;
    /// The plugin's debug information; nullopt when it is missing or the call fails.
    virtual std::optional<std::string> LogSdkDebugInfo() = 0;
};

}  // namespace Pelkin::KIV::Internal
