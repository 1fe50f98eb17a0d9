/*
 * Runs the start-up once per object: it creates and starts the token generator, then sends the
 * stored switches. An exception is logged and skips the remaining steps.
 */
#include "game/adtoken/KivSdkBase.h"

#include "engine/core/Log.h"
#include "game/adtoken/KivPreferences.h"
#include "game/adtoken/KivSdk.h"
#include "game/adtoken/KivTokenGenerator.h"

#include <exception>

namespace Pelkin::KIV::Internal {

void KivSdkBase::Initialize() {
    if (_isInitialized) return;
    _isInitialized = true;
    try {
        generator = std::make_shared<KivTokenGenerator>();
        generator->Start();
        ApplyPreferences();
    } catch (const std::exception& exception) {
        engine::Log::error("{0}: {1}", TAG, exception.what());
    }
}

// Goes through the facade, so the switches reach the installed instance.
void KivSdkBase::ApplyPreferences() {
    KivSdk::SetTestAdsEnabled(KivPreferences::IsTestAdsEnabled());
    KivSdk::SetDebugModeEnabled(KivPreferences::IsDebugModeEnabled());
}

}  // namespace Pelkin::KIV::Internal
