/*
 * Exercises the small services around the SDK facade: events, the main-thread executor, stored
 * analytics counters and sessions, mediation startup steps and debugger pages. Two rules about
 * threads run through it: an event handler runs on the thread that raises it, while work given to
 * the executor waits for the main thread's next step. Persistence is tested by reopening the
 * settings and resetting the session manager within one process, which stands for a restart. The
 * fixture resets the shared state between tests.
 */
#include "SdkTestFixture.h"
#include "game/sdkfacade/AnalyticsStorageHelper.h"
#include "game/sdkfacade/AnalyticsUserIdHelper.h"
#include "game/sdkfacade/MainThreadExecutor.h"
#include "game/sdkfacade/SdkEvent.h"

#include <atomic>
#include <thread>
#include <vector>

class SdkServices : public SdkTest {};

// Ad events arrive on the mediation's threads while the game subscribes and unsubscribes on the main thread;
// under tsan this shows any unguarded access.
TEST_F(SdkServices, EventRaisedOnWorkersWhileSubscribersChange) {
    SdkEvent<const AdEventInfo*> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> raisers;
    for (int t = 0; t < 3; ++t)
        raisers.emplace_back([&] {
            // The event carries a bare pointer, so the object has to outlive each raise; here it
            // lives on the raising thread's stack for the whole loop.
            const AdEventInfo info{"id", "net", "crea"};
            while (!stop) event.raise(&info);
        });
    // Each round adds and removes a handler while three threads raise, so the handler list changes
    // under running raises again and again.
    for (int i = 0; i < 2000; ++i) {
        const auto id = event.subscribe([&](const AdEventInfo* info) {
            if (info && info->ImpressionId == "id") ++calls;
        });
        event.unsubscribe(id);
    }
    // The short-lived handlers may never happen to be called. This one stays subscribed, so the
    // wait for 100 calls below is certain to end.
    const auto kept = event.subscribe([&](const AdEventInfo*) { ++calls; });
    while (calls.load() < 100) std::this_thread::yield();
    stop = true;
    // After the joins nothing else raises the event, so the call count read below is stable and
    // the last raise is the sole thing that could change it.
    for (auto& t : raisers) t.join();
    event.unsubscribe(kept);
    EXPECT_EQ(event.size(), 0u);
    const int before = calls.load();
    const AdEventInfo info;
    event.raise(&info);
    EXPECT_EQ(calls.load(), before) << "a removed handler was called by a later raise";
}

// The handler is called directly on the raising thread, with no hop to the main thread. A
// subscriber that touches game state has to make that hop itself.
TEST_F(SdkServices, AnalyticsManagerEventsReachSubscribersFromAnotherThread) {
    std::thread::id seenOn;
    std::optional<double> cpm;
    AnalyticsManager::OnRewardedVideoLoadedEvent.subscribe([&](const AdLoadedInfo* info) {
        seenOn = std::this_thread::get_id();
        // The info pointer may be null by the handler's signature, and the price inside it is
        // optional as well; both absences end up as nullopt.
        cpm = info ? info->RewardedVideoCpm : std::nullopt;
    });
    std::thread::id worker;
    RecordingBackend::DeliverOnWorkerThread([&] {
        worker = std::this_thread::get_id();
        AdLoadedInfo info;
        info.RewardedVideoCpm = 0.02;
        AnalyticsManager::OnRewardedVideoLoadedEvent.raise(&info);
    });
    // These plain variables are read without a lock, which relies on DeliverOnWorkerThread
    // returning only when the worker has finished.
    EXPECT_EQ(seenOn, worker);
    EXPECT_EQ(cpm, 0.02);
}

TEST_F(SdkServices, ExecutorRunsOnTheMainThreadAtTheNextFrame) {
    std::thread::id ranOn;
    RecordingBackend::DeliverOnWorkerThread(
        [&] { MainThreadExecutor::Execute([&] { ranOn = std::this_thread::get_id(); }); });
    // A default-constructed id belongs to no thread, so this shows that the task is still waiting
    // although Execute has returned.
    EXPECT_EQ(ranOn, std::thread::id());
    step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Values are written through the storage, then everything held in memory is dropped and the same
// values are read back. Level 1 and an absent first launch date are the answers of an empty store.
TEST_F(SdkServices, IdsAndCountersSurviveARestart) {
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    EXPECT_EQ(storage.GetCurrentLevel(), 1);
    EXPECT_FALSE(storage.GetFirstLaunchDate());
    const auto launch = std::chrono::system_clock::time_point(std::chrono::milliseconds(1714571112345));
    storage.RecordAppLaunch(launch);
    // A second launch raises the launch count to 2 but must not move the first launch date, which
    // is checked against the earlier time below.
    storage.RecordAppLaunch(launch + std::chrono::hours(1));
    // The level is given as text and read back as a number.
    storage.SetCurrentLevel("7");
    storage.IncrementGameCount();
    storage.IncrementRewardedVideoWatchedCount();
    storage.IncrementShowRewardedVideoCount();
    storage.IncrementShowRewardedVideoCount();
    const std::string userId = AnalyticsUserIdHelper::GetUserId();
    const AnalyticsSession first = AnalyticsSessionManager::GetCurrentSession();
    // Asking again within the same run returns the same session; a new one begins only after the
    // reset below.
    EXPECT_EQ(AnalyticsSessionManager::GetCurrentSession().id, first.id);

    // Both calls are needed to imitate a restart: one rereads the settings from disk, the other
    // forgets the running session.
    engine::Settings::reopen();
    AnalyticsSessionManager::ResetForTests();
    EXPECT_EQ(storage.GetCurrentLevel(), 7);
    EXPECT_EQ(storage.GetGameCount(), 1);
    EXPECT_EQ(storage.GetRewardedVideoWatchedCount(), 1);
    EXPECT_EQ(storage.GetShowRewardedVideoCount(), 2);
    EXPECT_EQ(storage.GetShowInterstitialCount(), 0);
    EXPECT_EQ(storage.GetAppLaunchCount(), 2);
    EXPECT_EQ(storage.GetFirstLaunchDate(), launch);
    EXPECT_EQ(AnalyticsUserIdHelper::GetUserId(), userId);
    const AnalyticsSession second = AnalyticsSessionManager::GetCurrentSession();
    // The session number continues from the stored one while the id is new.
    EXPECT_EQ(second.count, first.count + 1);
    EXPECT_NE(second.id, first.id);
}

// The stored text is a count of milliseconds that must be converted to the clock's finer ticks.
// The first two values are the limits of a 64-bit integer. The third fits as milliseconds but
// overflows even in microseconds: 9.3e18 against a maximum of about 9.22e18.
TEST_F(SdkServices, StoredFirstLaunchDateOutsideTheClocksRangeIsIgnored) {
    IAnalyticStorage& storage = AnalyticsStorageHelper::Instance();
    for (const char* stored : {"9223372036854775807", "-9223372036854775808", "9300000000000000"}) {
        SCOPED_TRACE(stored);
        engine::Settings::setString("Gravlet.FirstLaunchDate", stored);
        EXPECT_EQ(storage.GetFirstLaunchDate(), std::nullopt);
    }
    // A usable value is accepted right after the bad ones, so a refusal is not remembered.
    engine::Settings::setString("Gravlet.FirstLaunchDate", "1714571112345");
    EXPECT_EQ(storage.GetFirstLaunchDate(),
              std::chrono::system_clock::time_point(std::chrono::milliseconds(1714571112345)));
}

// Steps added before RunSteps wait and then run in the order of registration. One added afterwards
// runs inside AddNetworkStep itself, so a network that registers late is still started.
TEST_F(SdkServices, MediationStepsRunInOrderAndLateOnesAtOnce) {
    std::vector<std::string> order;
    MediationStartup::AddNetworkStep(
        [&](const MediationStartupInfo& info) { order.push_back(std::string("a") + (info.consent ? "+" : "-")); });
    MediationStartup::AddNetworkStep([&](const MediationStartupInfo&) { order.push_back("b"); });
    EXPECT_TRUE(order.empty());
    // The "+" in the expected "a+" shows that the consent given here reached the step.
    MediationStartup::RunSteps({true, false});
    MediationStartup::AddNetworkStep([&](const MediationStartupInfo&) { order.push_back("late"); });
    EXPECT_EQ(order, (std::vector<std::string>{"a+", "b", "late"}));
}

namespace {
// A page whose label and toggle are built from a stored flag. The built screen is a snapshot, so a
// change of the flag reaches the label only when SetupScreen runs again.
class TogglePage final : public CustomDebugger {
public:
    bool stored = false;
    int builds = 0;
    bool ReSetupScreenOnShown() override { return true; }
    std::string GetTitle() override { return "Toggles"; }
    // Higher than the index FirstPage gets by default, so this page is listed after it.
    int GetOrderIndex() override { return 3; }
    void SetupScreen(DebuggerScreen& screen) override {
        ++builds;
        screen.Label("Status");
        screen.Label("Initialized", stored ? "Yes" : "No");
        screen.Toggle(
            "Switch", stored, [this](bool v) { stored = v; }, nullptr);
        screen.Button("Copy", [] { CustomDebugger::CopyToClipboard("copied text"); });
    }
};
class FirstPage final : public CustomDebugger {
public:
    std::string GetTitle() override { return "First"; }
    void SetupScreen(DebuggerScreen& screen) override { screen.Label("x"); }
};
}  // namespace

TEST_F(SdkServices, DebuggerPagesRebuildOnShowAndRouteTaps) {
    auto page = std::make_shared<TogglePage>();
    CustomDebugger::Register(page);
    // Registered second but expected first, which shows that Pages() sorts by order index and not
    // by registration.
    CustomDebugger::Register(std::make_shared<FirstPage>());
    const auto pages = CustomDebugger::Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->GetTitle(), "First");

    DebuggerScreen& screen = page->Show();
    ASSERT_EQ(screen.Widgets().size(), 4u);
    EXPECT_EQ(screen.Widgets()[1].value, "No");
    // Flipping by label calls the toggle's callback, and that is what changes the flag on the
    // page.
    EXPECT_TRUE(screen.FlipToggle("Switch"));
    EXPECT_TRUE(page->stored);
    // Widgets are numbered in the order SetupScreen adds them: 2 is the toggle and 1 the
    // "Initialized" label.
    EXPECT_TRUE(page->Show().Widgets()[2].on);
    EXPECT_EQ(page->Show().Widgets()[1].value, "Yes");
    // One build for each of the three Show() calls above.
    EXPECT_EQ(page->builds, 3);
    EXPECT_TRUE(page->Screen().PressButton("Copy"));
    EXPECT_EQ(CustomDebugger::LastCopiedText(), "copied text");
    // An unknown label is reported with false, not with an assertion.
    EXPECT_FALSE(page->Screen().PressButton("Missing"));
}
