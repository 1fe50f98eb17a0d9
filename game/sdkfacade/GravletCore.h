#pragma once

#include <string_view>

/// App tracking authorisation as the consent service reports it.
enum class AuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

/// Name of a status: "NotDetermined", "Restricted", "Denied" or "Authorized".
std::string_view toString(AuthorizationStatus status);

/// A snapshot of the user's privacy choices.
class Privacy {
public:
    Privacy() = default;
    /// A state with the given choices.
    Privacy(bool adsConsent, AuthorizationStatus status, bool ccpaApplicable)
        : adsConsent(adsConsent), status(status), ccpaApplicable(ccpaApplicable) {}

    /// Whether the user consented to personalised ads.
    bool HasAdsConsent() const { return adsConsent; }
    /// The app tracking authorisation.
    AuthorizationStatus GetAuthorizationStatus() const { return status; }
    /// Whether California's privacy rules apply to the user.
    bool IsCcpaApplicable() const { return ccpaApplicable; }

private:
    bool adsConsent = false;
    AuthorizationStatus status = AuthorizationStatus::NotDetermined;
    bool ccpaApplicable = false;
};

/// The SDK's core state that other services read.
class GravletCore {
public:
    /// The privacy state now. Safe from any thread.
    static Privacy GetPrivacy();
    /// Replaces the privacy state (backends; the consent screen).
    static void SetPrivacy(const Privacy& privacy);
};
