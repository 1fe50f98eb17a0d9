/*
 * Hooks the bridge into mediation start-up and the debugger; the privacy choices are passed before
 * the token generator starts.
 */
#include "game/adtoken/KivSdkRegistration.h"

#include "game/adtoken/KivDebuggerScreen.h"
#include "game/adtoken/KivSdk.h"
#include "game/sdkfacade/CustomDebugger.h"
#include "game/sdkfacade/MediationStartup.h"

#include <memory>

namespace Pelkin::KIV {

void RegisterKivWithSdk() {
    MediationStartup::AddNetworkStep([](const MediationStartupInfo& info) {
        KivSdk::SetExtraParameter("ads_enforcement", "false");
        KivSdk::SetHasUserConsent(info.consent);
        // With California rules, consent gives false and no consent gives true.
        KivSdk::SetDoNotSell(info.isCcpaApplicable && !info.consent);
        KivSdk::Initialize();
    });
    CustomDebugger::Register(std::make_shared<Internal::KivDebuggerScreen>());
}

}  // namespace Pelkin::KIV
