#include "KivTestFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaClass.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivDebuggerScreen.h"
#include "game/adtoken/KivSdkAndroid.h"
#include "game/adtoken/KivSdkRegistration.h"
#include "tests/engine/platform/jvm/JavaClassTestLoader.h"

using namespace Pelkin::KIV;
using Internal::KivSdkAndroid;

// The real Android bridge against a Java stand-in of the plugin, loaded through a class loader of its own as
// on a phone. Each test starts with a fresh stand-in and a bridge that has not looked the class up yet.
class JvmKivSdkAndroid : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        useRecording();
        ASSERT_EQ(adoptThroughOwnLoader(KivSdkAndroid::PluginClassName(), WENDRIX_KIV_PLUGIN_CLASSES), "");
        KivSdkAndroid::ForgetPluginClassForTests();
        KivSdk::SetInstance(nullptr);
    }
    void TearDown() override {
        KivSdk::SetInstance(nullptr);
        KivSdkAndroid::ForgetPluginClassForTests();
        SdkTest::TearDown();
    }

    static engine::JavaClass plugin() {
        auto found = engine::JavaClass::find(KivSdkAndroid::PluginClassName());
        EXPECT_TRUE(found.ok()) << found.error();
        return found.value();
    }
    /// The calls the stand-in received since the last take, one a line.
    static std::string takeCalls() {
        // A null from Java is read as no calls.
        auto calls = plugin().callStaticString("takeCalls");
        EXPECT_TRUE(calls.ok()) << calls.error();
        return calls.ok() ? calls.value().value_or("") : "";
    }
    static void answer(bool initialized, std::optional<std::string> info) {
        ASSERT_TRUE(plugin().callStaticVoid("answer", {initialized, info}).ok());
    }
    // With a message, later plugin calls throw it; without one they work normally again.
    static void failWith(std::optional<std::string> message) {
        ASSERT_TRUE(plugin().callStaticVoid("failWith", {message}).ok());
    }
};

TEST_F(JvmKivSdkAndroid, CallsReachThePluginByNameAndType) {
    EXPECT_TRUE(KivSdk::IsSdkInitialized());
    KivSdk::SetHasUserConsent(true);
    KivSdk::SetDoNotSell(false);
    KivSdk::SetTestAdsEnabled(true);
    KivSdk::SetExtraParameter("key", "value");
    KivSdk::SetExtraParameter("empty", std::nullopt);
    KivSdk::SetExtraParameters(R"({"count_req":0})");
    EXPECT_EQ(KivSdk::LogSdkDebugInfo(), "plugin debug info");
    KivSdk::SetDebugModeEnabled(false);
    KivSdk::SetDebugModeEnabled(true);
    // Switching debug mode on sends a second call with the sampling parameter, while switching it
    // off sends only the logging call.
    EXPECT_EQ(takeCalls(),
              "isInitialized()\n"
              "setHasUserConsent(true)\n"
              "setDoNotSell(false)\n"
              "setTestMode(true)\n"
              "setExtraParameter(\"key\", \"value\")\n"
              "setExtraParameter(\"empty\", null)\n"
              "setExtraParameters({\"count_req\":0})\n"
              "logSdkDebugInfo()\n"
              "setVerboseLogging(false)\n"
              "setVerboseLogging(true)\n"
              "setExtraParameter(\"diagnostic_sampling_percentage\", \"100\")\n");

    answer(false, std::nullopt);
    EXPECT_FALSE(KivSdk::IsSdkInitialized());
    EXPECT_EQ(KivSdk::LogSdkDebugInfo(), std::nullopt);
    EXPECT_EQ(KivSdk::PluginVersion(), "1.0.2");
}

// The mediation start-up reaches the plugin in order, then the first token and the stored switches; a second
// Initialize changes nothing.
TEST_F(JvmKivSdkAndroid, StartUpAppliesTheStoredSwitches) {
    struct Case {
        int testAds;
        int debugMode;
        std::string switches;
    };
    // Only a stored 1 turns a switch on: the last case stores 2 and expects the same calls as 0
    // would give.
    const Case cases[] = {
        {0, 1,
         "setTestMode(false)\nsetVerboseLogging(true)\n"
         "setExtraParameter(\"diagnostic_sampling_percentage\", \"100\")\n"},
        {1, 0, "setTestMode(true)\nsetVerboseLogging(false)\n"},
        {2, 2, "setTestMode(false)\nsetVerboseLogging(false)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.switches);
        // The instance and the start-up state are dropped for each case, otherwise the second case
        // would find the SDK already started.
        KivSdk::SetInstance(nullptr);
        MediationStartup::Reset();
        AnalyticsManager::Reset();
        engine::Settings::setInt("kiv_test_ads_enabled", c.testAds);
        engine::Settings::setInt("kiv_debug_mode_enabled", c.debugMode);
        // Throws away whatever was recorded before, so that the text compared below begins with
        // the start-up.
        takeCalls();
        RegisterKivWithSdk();
        MediationStartup::RunSteps({false, true});
        // The start-up has already initialized the SDK. A call repeated here would appear after
        // the switches and break the last comparison.
        KivSdk::Initialize();

        const std::string calls = takeCalls();
        // The token's content is not fixed, so only its beginning is compared.
        const std::string start =
            "setExtraParameter(\"ads_enforcement\", \"false\")\n"
            "setHasUserConsent(false)\n"
            "setDoNotSell(true)\n"
            "setExtraParameters({\"ludra_version\":";
        ASSERT_EQ(calls.substr(0, start.size()), start);
        // No earlier call contains a closing brace, so the first match is the end of the token
        // line. Skipping its three characters leaves just the switches.
        const std::size_t tokenEnd = calls.find("})\n");
        ASSERT_NE(tokenEnd, std::string::npos);
        EXPECT_EQ(calls.substr(tokenEnd + 3), c.switches);
    }
}

TEST_F(JvmKivSdkAndroid, DebugPageSwitchReachesThePlugin) {
    Internal::KivDebuggerScreen page;
    const auto& widgets = page.Show().Widgets();
    ASSERT_GE(widgets.size(), 2u);
    EXPECT_EQ(widgets[1].value, "Yes");
    // Drops what showing the page recorded, leaving only the calls made by the toggle.
    takeCalls();
    ASSERT_TRUE(page.Screen().FlipToggle("Enable Debug Mode"));
    // The switch has to be stored as well as sent, since the next start reads it from the
    // settings.
    EXPECT_EQ(engine::Settings::getInt("kiv_debug_mode_enabled"), 1);
    EXPECT_EQ(takeCalls(),
              "setVerboseLogging(true)\n"
              "setExtraParameter(\"diagnostic_sampling_percentage\", \"100\")\n");
    ASSERT_TRUE(page.Screen().PressButton("Copy Debug Info"));
    EXPECT_EQ(CustomDebugger::LastCopiedText(), "plugin debug info");
}

TEST_F(JvmKivSdkAndroid, MissingPluginLogsOnceThenDoesNothing) {
    engine::jni::forgetClass(KivSdkAndroid::PluginClassName());
    engine::LogCapture log;
    EXPECT_FALSE(KivSdk::IsSdkInitialized());
    EXPECT_EQ(KivSdk::LogSdkDebugInfo(), std::nullopt);
    KivSdk::SetHasUserConsent(true);
    KivSdk::SetDoNotSell(true);
    KivSdk::SetTestAdsEnabled(true);
    KivSdk::SetDebugModeEnabled(true);
    KivSdk::SetExtraParameter("key", "value");
    KivSdk::SetExtraParameters("{}");
    KivSdk::Initialize();
    const auto lines = log.lines();
    ASSERT_EQ(log.count(engine::LogLevel::Error), 1);
    // The first captured line must be that error, with the SDK's prefix and the class name in JNI
    // form, with slashes.
    EXPECT_EQ(lines[0].text.rfind("[KivSdk]: ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("io/kiv/ludraplugin/publisher/KivLudraPlugin"), std::string::npos) << lines[0].text;

    Internal::KivDebuggerScreen page;
    EXPECT_EQ(page.Show().Widgets()[1].value, "No");
}

TEST_F(JvmKivSdkAndroid, ThrowingPluginLogsAndAnswersFalseOrNull) {
    // A working call first makes sure the class has been found, so the errors below come from the
    // exception and not from a failed lookup.
    EXPECT_TRUE(KivSdk::IsSdkInitialized());
    failWith("plugin broke");
    engine::LogCapture log;
    EXPECT_FALSE(KivSdk::IsSdkInitialized());
    EXPECT_EQ(KivSdk::LogSdkDebugInfo(), std::nullopt);
    KivSdk::SetTestAdsEnabled(true);
    KivSdk::SetExtraParameter("key", std::nullopt);
    const std::string line = "[KivSdk]: java.lang.IllegalStateException: plugin broke";
    // Unlike a missing class, a throwing call is logged every time: four calls, four lines. The
    // second count rules out errors with any other text.
    EXPECT_EQ(log.count(engine::LogLevel::Error, line), 4);
    EXPECT_EQ(log.count(engine::LogLevel::Error), 4);

    failWith(std::nullopt);
    EXPECT_TRUE(KivSdk::IsSdkInitialized()) << "the bridge stays usable";
}
