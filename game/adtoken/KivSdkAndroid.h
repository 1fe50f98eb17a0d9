#pragma once

#include "engine/platform/JavaClass.h"
#include "game/adtoken/KivSdkBase.h"

#include <optional>
#include <string>
#include <string_view>

namespace Pelkin::KIV::Internal {

/// The bridge over the ad network's Android plugin: each operation is one static call of the plugin's Java
/// class. Without the class (desktop, or a build without the plugin) every operation is a silent no-op and
/// the two queries give false and nullopt.
class KivSdkAndroid : public KivSdkBase {
public:
    /// Java package of the plugin.
    static constexpr std::string_view KIV_PLUGIN_PACKAGE = "io.kiv.ludraplugin.publisher";
    /// Binary name of the plugin's class.
    static std::string PluginClassName() { return std::string(KIV_PLUGIN_PACKAGE) + ".KivLudraPlugin"; }

    /// Obtains the plugin class on first construction; logs when it cannot be obtained.
    KivSdkAndroid();

    bool IsInitialized() override;
    void SetHasUserConsent(bool hasUserConsent) override;
    void SetDoNotSell(bool doNotSell) override;
    void SetDebugModeEnabled(bool enabled) override;
    void SetExtraParameter(const std::string& key, const std::optional<std::string>& value) override;
    void SetExtraParameters(const std::string& json) override;
    void SetTestAdsEnabled(bool enabled) override;
    std::optional<std::string> LogSdkDebugInfo() override;

    /// Makes the next construction obtain the class again (tests that swap the plugin in and out).
    static void ForgetPluginClassForTests();

private:
    void callVoid(std::string_view method, std::initializer_list<engine::JavaValue> args);
};

}  // namespace Pelkin::KIV::Internal
