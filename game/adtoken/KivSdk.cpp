/*
 * Forwards static calls to one shared implementation that is created lazily and can be swapped
 * while other threads are calling. Each forwarder fetches the pointer anew through Instance(), and
 * the shared_ptr it gets keeps that object alive until the call returns, even if SetInstance()
 * replaces it meanwhile.
 */
#include "game/adtoken/KivSdk.h"

#include "game/adtoken/KivSdkAndroid.h"

namespace Pelkin::KIV {

namespace {
// Read from the threads that deliver ad events, so the pointer is swapped atomically.
std::shared_ptr<Internal::IKivSdk> instance;
}  // namespace

std::shared_ptr<Internal::IKivSdk> KivSdk::CreateInstance() { return std::make_shared<Internal::KivSdkAndroid>(); }

std::shared_ptr<Internal::IKivSdk> KivSdk::Instance() {
    std::shared_ptr<Internal::IKivSdk> current = std::atomic_load(&instance);
    if (current) return current;
    std::shared_ptr<Internal::IKivSdk> created = CreateInstance();
    // Two first uses at once: one creation wins and both use it.
    if (std::atomic_compare_exchange_strong(&instance, &current, created)) return created;
    // The failed exchange has written the winner's pointer into `current`, so this thread returns
    // that one and drops its own.
    return current;
}

// The initialised flag of KivSdkBase lives in the object, so Initialize() does its start-up work
// again on a replacement.
void KivSdk::SetInstance(std::shared_ptr<Internal::IKivSdk> replacement) {
    std::atomic_store(&instance, std::move(replacement));
}

void KivSdk::Initialize() { Instance()->Initialize(); }
bool KivSdk::IsSdkInitialized() { return Instance()->IsInitialized(); }
void KivSdk::SetHasUserConsent(bool hasUserConsent) { Instance()->SetHasUserConsent(hasUserConsent); }
void KivSdk::SetDoNotSell(bool doNotSell) { Instance()->SetDoNotSell(doNotSell); }
void KivSdk::SetTestAdsEnabled(bool enabled) { Instance()->SetTestAdsEnabled(enabled); }
void KivSdk::SetDebugModeEnabled(bool enabled) { Instance()->SetDebugModeEnabled(enabled); }
void KivSdk::SetExtraParameter(const std::string& key, const std::optional<std::string>& value) {
    Instance()->SetExtraParameter(key, value);
}
void KivSdk::SetExtraParameters(const std::string& json) { Instance()->SetExtraParameters(json); }
std::optional<std::string> KivSdk::LogSdkDebugInfo() { return Instance()->LogSdkDebugInfo(); }

}  // namespace Pelkin::KIV
