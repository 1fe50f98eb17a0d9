/*
 * Exercises the bridge from its stored switches through mediation start-up to the tokens sent on
 * ad events, with a recorder in place of the plugin. Raising an AnalyticsManager event runs the
 * generator's handler, which hands a token to the recorder, and the tests read it back from there.
 * Failures are switched on in the recorder, then judged by the log and by which calls still got
 * through. Except for the first test, which builds the Android bridge itself, the tests depend on
 * the fixture's fresh recorder and stored settings.
 */
#include "KivTestFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/JavaClass.h"
#include "engine/storage/Settings.h"
#include "game/adtoken/KivPreferences.h"
#include "game/adtoken/KivSdkAndroid.h"
#include "game/adtoken/KivSdkRegistration.h"

using namespace Pelkin::KIV;
using Internal::KivPreferences;

class KivBridge : public KivTest {};

// A desktop run asks for no Java VM, so its missing plugin is expected: an info line, not an error.
TEST_F(KivBridge, NoPluginWithoutAVmIsSaidNotReported) {
    if (engine::JavaClass::vmExpected()) GTEST_SKIP() << "this run has a Java VM (WENDRIX_JVM=on)";
    // Called before the bridge is built and again at the end, so the result neither depends on an
    // earlier test nor carries over to a later one.
    Internal::KivSdkAndroid::ForgetPluginClassForTests();
    // The capture has to exist before the bridge: the line it counts is logged while the
    // constructor runs.
    engine::LogCapture log;
    Internal::KivSdkAndroid plugin;
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "no ad-network plugin in this run"), 1);
    EXPECT_FALSE(plugin.IsInitialized());
    Internal::KivSdkAndroid::ForgetPluginClassForTests();
}

// A stored value counts as on only if it is exactly 1, so 2 and -1 read as false, the latter even
// with a default of true. The default decides only when the key is absent.
TEST_F(KivBridge, PreferencesAreOnOnlyWhenStoredAsOne) {
    struct Case {
        std::optional<int> stored;
        bool defaultValue;
        bool expected;
    };
    const Case cases[] = {
        {1, false, true},          {0, true, false}, {2, false, false}, {-1, true, false}, {std::nullopt, false, false},
        {std::nullopt, true, true}};
    for (const Case& c : cases) {
        // All cases share one key. Without the delete, the last case would still find the -1
        // stored two cases earlier and read false instead of its default, true.
        engine::Settings::deleteKey("switch");
        if (c.stored) engine::Settings::setInt("switch", *c.stored);
        EXPECT_EQ(KivPreferences::GetBool("switch", c.defaultValue), c.expected) << c.stored.value_or(-99);
    }
    engine::Settings::setString("kiv_test_ads_enabled", "1");  // another type is not 1
    EXPECT_FALSE(KivPreferences::IsTestAdsEnabled());
    KivPreferences::SetIsTestAdsEnabled(true);
    KivPreferences::SetIsDebugModeEnabled(false);
    // Reopening makes the reads below depend on what was really stored. The int must also have
    // replaced the string under the same key, and the -1 default tells a missing key from a stored
    // 0.
    engine::Settings::reopen();
    EXPECT_EQ(engine::Settings::getInt("kiv_test_ads_enabled", -1), 1);
    EXPECT_EQ(engine::Settings::getInt("kiv_debug_mode_enabled", -1), 0);
}

// The mediation start-up passes its choices, then starts the bridge: token first, then the stored switches.
TEST_F(KivBridge, MediationStartUpCallsInOrder) {
    // The ints are what the settings hold; the strings are the booleans as the recorder spells
    // them.
    struct Case {
        bool consent;
        bool ccpa;
        int testAds;
        int debugMode;
        const char* doNotSell;
        const char* test;
        const char* debug;
    };
    // Do-not-sell is true only when CCPA applies and consent is refused, which is the second row
    // alone. That row also stores debug mode as 2, which must arrive as false.
    const Case cases[] = {
        {true, true, 0, 0, "false", "false", "false"},
        {false, true, 1, 2, "true", "true", "false"},
        {false, false, 0, 1, "false", "false", "true"},
        {true, false, 1, 1, "false", "true", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("consent ") + (c.consent ? "yes" : "no") + ", ccpa " + (c.ccpa ? "yes" : "no"));
        // Each case registers the bridge anew, so what the previous one left is dropped first; a
        // leftover debugger page would upset the count of one below.
        MediationStartup::Reset();
        AnalyticsManager::Reset();
        CustomDebugger::ClearPages();
        sdk = std::make_shared<RecordingKivSdk>();
        KivSdk::SetInstance(sdk);
        // Stored before the steps run, because the start reads the switches then.
        engine::Settings::setInt("kiv_test_ads_enabled", c.testAds);
        engine::Settings::setInt("kiv_debug_mode_enabled", c.debugMode);

        RegisterKivWithSdk();
        EXPECT_TRUE(sdk->Calls().empty()) << "nothing reaches the plugin before the mediation starts";
        MediationStartup::RunSteps({c.consent, c.ccpa});
        const std::vector<std::string> expected = {
            "SetExtraParameter(ads_enforcement, false)",
            std::string("SetHasUserConsent(") + (c.consent ? "true" : "false") + ")",
            std::string("SetDoNotSell(") + c.doNotSell + ")",
            "SetExtraParameters",
            std::string("SetTestAdsEnabled(") + c.test + ")",
            std::string("SetDebugModeEnabled(") + c.debug + ")",
        };
        // Comparing the whole list also catches a repeated or extra call, not just a wrong order.
        EXPECT_EQ(sdk->Calls(), expected);
        ASSERT_EQ(CustomDebugger::Pages().size(), 1u);
        EXPECT_EQ(CustomDebugger::Pages()[0]->GetTitle(), "KIV Debugger");
    }
}

// The start sends one token and the raised request a second. A second generator would show up as
// an extra start token and a second subscription to each event.
TEST_F(KivBridge, InitializeStartsTheGeneratorOnce) {
    KivSdk::Initialize();
    KivSdk::Initialize();
    EXPECT_EQ(sdk->Tokens().size(), 1u);
    EXPECT_EQ(AnalyticsManager::OnInterstitialLoadRequestEvent.size(), 1u);
    EXPECT_EQ(AnalyticsManager::OnRewardedVideoAdReviewEvent.size(), 1u);
    const AdEventInfo request{"id", "net", "crea"};
    AnalyticsManager::OnInterstitialLoadRequestEvent.raise(&request);
    EXPECT_EQ(sdk->Tokens().size(), 2u);
}

// A start that fails part-way is logged with the bridge's tag and never retried.
TEST_F(KivBridge, FailedStartCountsAsStarted) {
    // The recorder throws from SetTestAdsEnabled before noting the call. The token went out
    // earlier and the debug switch comes later, so the token is the only call recorded.
    sdk->failSwitches = true;
    engine::LogCapture log;
    KivSdk::Initialize();
    EXPECT_EQ(log.count(engine::LogLevel::Error, "[KivSdk]: switch rejected"), 1);
    // With the switch working again, a retry would succeed and leave new calls, so the unchanged
    // list proves there was none.
    sdk->failSwitches = false;
    KivSdk::Initialize();
    EXPECT_EQ(sdk->Calls(), std::vector<std::string>{"SetExtraParameters"});
    EXPECT_EQ(AnalyticsManager::OnInterstitialLoadRequestEvent.size(), 1u);
}

// The generator subscribes to all sixteen events; the four request and load events refresh the token.
TEST_F(KivBridge, GeneratorSubscribesToEverySdkEvent) {
    auto generator = startGenerator();
    const std::size_t subscriptions[] = {
        AnalyticsManager::OnGameFinishedEvent.size(),
        AnalyticsManager::OnImpressionTrackedEvent.size(),
        AnalyticsManager::OnInterstitialLoadRequestEvent.size(),
        AnalyticsManager::OnInterstitialLoadedEvent.size(),
        AnalyticsManager::OnInterstitialShownEvent.size(),
        AnalyticsManager::OnInterstitialClickedEvent.size(),
        AnalyticsManager::OnInterstitialDismissedEvent.size(),
        AnalyticsManager::OnRewardedVideoShownEvent.size(),
        AnalyticsManager::OnRewardedVideoClickedEvent.size(),
        AnalyticsManager::OnRewardedVideoClosedEvent.size(),
        AnalyticsManager::OnTrackPerformanceMetricsEvent.size(),
        AnalyticsManager::OnRewardedVideoLoadRequestEvent.size(),
        AnalyticsManager::OnRewardedVideoLoadedEvent.size(),
        AnalyticsManager::OnAttributionChangedEvent.size(),
        AnalyticsManager::OnInterstitialAdReviewEvent.size(),
        AnalyticsManager::OnRewardedVideoAdReviewEvent.size(),
    };
    // Numbered from 1 in the order of the array above, so "event 3" is the interstitial load
    // request.
    for (std::size_t i = 0; i < std::size(subscriptions); ++i) EXPECT_EQ(subscriptions[i], 1u) << "event " << i + 1;

    // Payloads the SDK did not give change nothing and break nothing.
    AnalyticsManager::OnInterstitialLoadRequestEvent.raise(nullptr);
    AnalyticsManager::OnRewardedVideoLoadedEvent.raise(nullptr);
    AnalyticsManager::OnRewardedVideoClosedEvent.raise(nullptr);
    AnalyticsManager::OnGameFinishedEvent.raise(nullptr);
    // Three tokens: one from the start and one for each of the two raised events that refresh it,
    // even with a null payload. The closed and game-finished events send none.
    const auto token = lastToken();
    EXPECT_EQ(token["count_req"], 0);
    EXPECT_EQ(token["rv_load_index"], 1);
    EXPECT_EQ(sdk->Tokens().size(), 3u);
}

TEST_F(KivBridge, FailedRefreshIsLoggedAndReportedThenRetried) {
    auto generator = startGenerator();
    // Set after the generator has started, so its first token gets through and the count stays at
    // 1 during the failure.
    sdk->failTokens = true;
    engine::LogCapture log;
    const AdEventInfo request{"id", "net", "crea"};
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&request);
    EXPECT_EQ(log.count(engine::LogLevel::Error,
                        "[ADS] KivTokenGenerator: KivAnalyticsProvider SetExtrasParameters error: token rejected"),
              1);
    EXPECT_EQ(backend->Exceptions(), std::vector<std::string>{"token rejected"});
    EXPECT_EQ(sdk->Tokens().size(), 1u);

    sdk->failTokens = false;
    AnalyticsManager::OnRewardedVideoLoadRequestEvent.raise(&request);
    ASSERT_EQ(sdk->Tokens().size(), 2u);
    // The request whose token was rejected is still counted: that one and this one make 2.
    EXPECT_EQ(lastToken()["count_req"], 2);
}
