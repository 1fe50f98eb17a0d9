#pragma once

namespace Pelkin::KIV {

/// Plugs the ad network into the SDK: a mediation start-up step that passes "ads_enforcement" = "false",
/// the consent and the do-not-sell choice (California rules apply and no consent) and then initialises the
/// bridge, in that order; and the network's debugger page. Call once at start-up, before the SDK starts its
/// mediation (a later call still runs the step at once). Main thread.
void RegisterKivWithSdk();

}  // namespace Pelkin::KIV
