/*
 * Forwards bridge operations to static methods of a Java class that is looked up once per process
 * and shared by all instances. The constructor does the lookup under a mutex and publishes the
 * result atomically, so the operations read it without locking. Until a lookup succeeds they find
 * an empty holder and return at once. A call that fails is logged here and goes no further.
 */
#include "game/adtoken/KivSdkAndroid.h"

#include "engine/core/Log.h"

#include <memory>
#include <mutex>

namespace Pelkin::KIV::Internal {

namespace {

// On a phone the plugin class is visible only to the app's class loader, so it is resolved while the game
// library loads; the handle below then finds it from any thread.
[[maybe_unused]] const bool pluginResolvedAtLoad =
    (engine::JavaClass::resolveAtLoad(KivSdkAndroid::PluginClassName()), true);

// Guards the flag and is held through the whole lookup, so a second constructor running at the
// same time returns only once the result is published.
std::mutex pluginMutex;
bool pluginLookedUp = false;
// The pointer is never null; a missing class is an empty optional inside it, which is why callers
// test `*cls` without checking `cls`.
std::shared_ptr<const std::optional<engine::JavaClass>> pluginClass =
    std::make_shared<const std::optional<engine::JavaClass>>();

std::shared_ptr<const std::optional<engine::JavaClass>> plugin() { return std::atomic_load(&pluginClass); }

}  // namespace

KivSdkAndroid::KivSdkAndroid() {
    std::lock_guard lock(pluginMutex);
    if (pluginLookedUp) return;
    // Set before the lookup, so a failed one is neither repeated nor logged again by later
    // constructions.
    pluginLookedUp = true;
    auto found = engine::JavaClass::find(PluginClassName());
    if (!found.ok()) {
        // A desktop or page without a VM has no plugin by design: said, not reported as a fault.
        if (engine::JavaClass::vmExpected())
            engine::Log::error("{0}: {1}", TAG, found.error());
        else
            engine::Log::info("{0}: no ad-network plugin in this run ({1})", TAG, found.error());
        return;
    }
    std::atomic_store(&pluginClass, std::make_shared<const std::optional<engine::JavaClass>>(found.value()));
}

void KivSdkAndroid::ForgetPluginClassForTests() {
    std::lock_guard lock(pluginMutex);
    pluginLookedUp = false;
    // Swaps in a new empty holder; a call already running keeps the class it loaded.
    std::atomic_store(&pluginClass, std::make_shared<const std::optional<engine::JavaClass>>());
}

void KivSdkAndroid::callVoid(std::string_view method, std::initializer_list<engine::JavaValue> args) {
    // This local copy keeps the class alive until the call returns, even if the shared pointer is
    // replaced meanwhile.
    auto cls = plugin();
    if (!*cls) return;
    auto result = (*cls)->callStaticVoid(method, args);
    if (!result.ok()) engine::Log::error("{0}: {1}", TAG, result.error());
}

bool KivSdkAndroid::IsInitialized() {
    auto cls = plugin();
    if (!*cls) return false;
    auto result = (*cls)->callStaticBoolean("isInitialized");
    if (!result.ok()) {
        engine::Log::error("{0}: {1}", TAG, result.error());
        return false;
    }
    return result.value();
}

void KivSdkAndroid::SetHasUserConsent(bool hasUserConsent) { callVoid("setHasUserConsent", {hasUserConsent}); }

void KivSdkAndroid::SetDoNotSell(bool doNotSell) { callVoid("setDoNotSell", {doNotSell}); }

void KivSdkAndroid::SetDebugModeEnabled(bool enabled) {
    callVoid("setVerboseLogging", {enabled});
    if (enabled) SetExtraParameter("diagnostic_sampling_percentage", "100");
}

void KivSdkAndroid::SetExtraParameter(const std::string& key, const std::optional<std::string>& value) {
    callVoid("setExtraParameter", {key, value});
}

void KivSdkAndroid::SetExtraParameters(const std::string& json) { callVoid("setExtraParameters", {json}); }

void KivSdkAndroid::SetTestAdsEnabled(bool enabled) { callVoid("setTestMode", {enabled}); }

std::optional<std::string> KivSdkAndroid::LogSdkDebugInfo() {
    auto cls = plugin();
    // Nullopt covers both a missing class and a failed call; only the failed call logs an error.
    if (!*cls) return std::nullopt;
    auto result = (*cls)->callStaticString("logSdkDebugInfo");
    if (!result.ok()) {
        engine::Log::error("{0}: {1}", TAG, result.error());
        return std::nullopt;
    }
    return result.value();
}

}  // namespace Pelkin::KIV::Internal
