/*
 * Passes each static facade call to a single backend, which is created and started by the first
 * call that needs it. Many calls are first handed to the backend's RecordCall with their arguments
 * and only then carried out, so a record comes before what the call causes. Answers travel back
 * through the report functions and wrapped callbacks, which move to the main thread before they
 * touch the shared state or run game code. That state has no lock, so the facade's own functions
 * belong on the main thread. Init handlers run once each, while availability handlers stay
 * subscribed and hear changes.
 */
#include "game/sdkfacade/Gravlet.h"

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/sdkfacade/GravletBackend.h"

#include <algorithm>
#include <atomic>
#include <optional>

// Declared at global scope because its definition lives in another translation unit; inside the
// unnamed namespace below it would name a different function.
std::unique_ptr<GravletBackend> makeDefaultGravletBackend();

namespace {

// Everything the facade remembers between calls. Reset replaces it as a whole, while UseBackend
// clears only what belonged to the old backend and keeps the subscribers.
struct FacadeState {
    std::unique_ptr<GravletBackend> backend;
    bool started = false;
    bool initialized = false;
    bool shutDown = false;
    // Handlers still waiting for init, without duplicates. Each one is removed as it runs.
    std::vector<Gravlet::InitFinishedHandler> initHandlers;
    std::vector<Gravlet::RewardedVideoLoadedHandler> availabilityHandlers;
    // The value last told to subscribers. Empty equals neither true nor false, so the first report
    // always goes out.
    std::optional<bool> lastAvailability;
    // A value reported while a round of calls is running. Only the latest is kept; a newer one
    // overwrites it.
    std::optional<bool> pendingAvailability;
    bool fanningOut = false;
    // Record name to the values last noted for it.
    nlohmann::ordered_json itemsInForce = nlohmann::ordered_json::object();
};

// Never destroyed: at exit a backend's destructor would complete pending ads into a game already torn down.
// Its threads are stopped by Gravlet::Shutdown instead, before the stores they write are destroyed.
FacadeState& state() {
    static FacadeState* s = new FacadeState;
    return *s;
}

// The backend runs on real time, also while the game's time is scaled or frozen.
void registerFrameHook() {
    // Kept outside FacadeState on purpose: the hook outlives a Reset, and registering it again
    // would update the backend twice per frame.
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::FrameLoop::addHook(engine::FramePhase::AfterUpdate, [] {
        // The backend is looked up on every frame, so the hook follows a swap and does nothing
        // after a Reset until the next facade call creates a backend.
        if (state().backend) state().backend->Update(engine::Time::unscaledDeltaTime());
    });
}

GravletBackend& backend() {
    FacadeState& s = state();
    if (!s.backend) {
        s.backend = makeDefaultGravletBackend();
        // A first call while the app quits must not leave a thread behind.
        if (s.shutDown) s.backend->Shutdown();
    }
    registerFrameHook();
    if (!s.started) {
        // Set before Start, so a facade call made from inside Start comes back here without
        // starting the backend a second time.
        s.started = true;
        s.backend->Start();
    }
    return *s.backend;
}

// On the main thread the work has finished when this returns; from another thread it is only
// queued, so captures must be held by value.
void onMainThread(std::function<void()> work) {
    if (engine::MainThread::isMainThread())
        work();
    else
        engine::MainThread::Post(std::move(work));
}

// Backends are trusted to complete once, but a broken one must not run the game's continuation twice:
// a second completion is dropped with a warning; completions from other threads are moved to the main thread.
std::function<void(bool)> completeOnce(std::function<void(bool)> onComplete, std::string what) {
    // Shared because std::function copies its target: every copy of the wrapper must see the same
    // flag. The atomic exchange lets just one caller through when two threads complete at once.
    auto done = std::make_shared<std::atomic<bool>>(false);
    return [done, onComplete = std::move(onComplete), what = std::move(what)](bool result) {
        if (done->exchange(true)) {
            engine::Log::warning("Gravlet: {0} completed a second time; ignored", what);
            return;
        }
        onMainThread([onComplete, result] {
            // A null callback is accepted here, so a backend can always call the wrapper.
            if (onComplete) onComplete(result);
        });
    };
}

std::string callbackArgument(bool present) { return present ? "handler" : "null"; }

}  // namespace

void GravletBackend::reportInitFinished() {
    onMainThread([] { Gravlet::finishInit(); });
}

void GravletBackend::reportRewardedAvailability(bool available) {
    onMainThread([available] { Gravlet::setRewardedAvailability(available); });
}

void Gravlet::finishInit() {
    FacadeState& s = state();
    if (s.initialized) return;
    // Set before the handlers run, so a handler that subscribes another gets it called at once
    // instead of added to a list nobody will run again.
    s.initialized = true;
    // Each handler leaves the list just before it runs, so one that a previous handler unsubscribed is skipped
    // and none can run twice.
    const auto handlers = s.initHandlers;
    for (const auto& handler : handlers) {
        // The loop walks a copy while handlers may edit the real list. With A and B waiting, if A
        // unsubscribes B, B is not found here and is skipped.
        const auto found = std::find(s.initHandlers.begin(), s.initHandlers.end(), handler);
        if (found == s.initHandlers.end()) continue;
        s.initHandlers.erase(found);
        handler(GravletInitCallbackResult{});
    }
}

// Tells subscribers about a change, one full round per value. Say the last value was false and
// true arrives: A hears true and causes a report of false, which is parked; B still hears true,
// and then both hear false.
void Gravlet::setRewardedAvailability(bool available) {
    FacadeState& s = state();
    // A handler that changes availability while others are being told must not make them hear the values
    // out of order: the newer value waits until this round is done.
    if (s.fanningOut) {
        s.pendingAvailability = available;
        return;
    }
    std::optional<bool> next = available;
    while (next) {
        const bool value = *next;
        next.reset();
        // An unchanged value is not repeated. As next is already empty, this ends the loop. A
        // change to false and back to true within one round therefore causes no further round.
        if (s.lastAvailability == value) continue;
        s.lastAvailability = value;
        s.fanningOut = true;
        // A copy, since handlers may subscribe or unsubscribe during the round. Removed ones are
        // skipped by the lookup below; newly added ones were told the current value when they
        // subscribed.
        const auto handlers = s.availabilityHandlers;
        for (const auto& handler : handlers)
            if (std::find(s.availabilityHandlers.begin(), s.availabilityHandlers.end(), handler) !=
                s.availabilityHandlers.end())
                handler(value);
        s.fanningOut = false;
        // next is empty here, so the swap both fetches the parked value and clears it.
        std::swap(next, s.pendingAvailability);
    }
}

// Creating and starting the backend is all there is to do; repeated calls change nothing.
void Gravlet::Initialize() { backend(); }

void Gravlet::SubscribeOnInitFinishedEvent(const InitFinishedHandler& onInitFinished) {
    GravletBackend& b = backend();
    b.RecordCall("SubscribeOnInitFinishedEvent", {{"onInitFinished", callbackArgument(bool(onInitFinished))}});
    if (!onInitFinished) return;
    FacadeState& s = state();
    // A late subscriber is called before this returns and is never stored.
    if (s.initialized) {
        onInitFinished(GravletInitCallbackResult{});
        return;
    }
    if (std::find(s.initHandlers.begin(), s.initHandlers.end(), onInitFinished) == s.initHandlers.end())
        s.initHandlers.push_back(onInitFinished);
}

void Gravlet::UnSubscribeOnInitFinishedEvent(const InitFinishedHandler& onInitFinished) {
    backend().RecordCall("UnSubscribeOnInitFinishedEvent",
                         {{"onInitFinished", callbackArgument(bool(onInitFinished))}});
    std::erase(state().initHandlers, onInitFinished);
}

// Reads the flag without creating a backend, so asking does not trigger the start-up.
bool Gravlet::IsInitialized() { return state().initialized; }

nlohmann::ordered_json Gravlet::remoteItem(std::string_view recordName) {
    GravletBackend& b = backend();
    b.RecordCall("GetItemOrDefault", {{"T", recordName}});
    return b.RemoteItem(recordName);
}

std::string_view Gravlet::remoteSource() { return backend().RemoteSource(); }

// Replaces the values noted earlier under the same name, and needs no backend.
void Gravlet::noteItemInForce(std::string_view recordName, nlohmann::ordered_json values) {
    state().itemsInForce[std::string(recordName)] = std::move(values);
}

nlohmann::ordered_json Gravlet::ItemsInForce() { return state().itemsInForce; }

void Gravlet::ShowBanner(std::function<void()> onBannerDisplayed) {
    GravletBackend& b = backend();
    b.RecordCall("ShowBanner", {{"onBannerDisplayed", callbackArgument(bool(onBannerDisplayed))}});
    // The handler runs synchronously, and only if the backend says the banner is shown.
    if (b.ShowBanner() && onBannerDisplayed) onBannerDisplayed();
}

float Gravlet::BannerHeightDp() { return backend().BannerHeightDp(); }

void Gravlet::OnGameStarted(const std::string& levelNumber, const EventProperties& eventProperties,
                            const EventProperties& eventContextProperties) {
    GravletBackend& b = backend();
    b.RecordCall("OnGameStarted", {{"levelNumber", levelNumber},
                                   {"eventProperties", eventProperties},
                                   {"eventContextProperties", eventContextProperties}});
    // The two property objects go into the record only; the backend acts on the level number
    // alone.
    b.GameStarted(levelNumber);
}

void Gravlet::OnGameFinished(bool levelComplete, double score, const std::string& levelNumber,
                             const EventProperties& eventProperties, const EventProperties& eventContextProperties) {
    GravletBackend& b = backend();
    b.RecordCall("OnGameFinished", {{"levelComplete", levelComplete},
                                    {"score", score},
                                    {"levelNumber", levelNumber},
                                    {"eventProperties", eventProperties},
                                    {"eventContextProperties", eventContextProperties}});
    b.GameFinished(levelComplete, score, levelNumber);
}

void Gravlet::ShowInterstitial(std::function<void()> onComplete, bool ignoreConditions,
                               const std::string& interstitialType) {
    GravletBackend& b = backend();
    b.RecordCall("ShowInterstitial", {{"onComplete", callbackArgument(bool(onComplete))},
                                      {"ignoreConditions", ignoreConditions},
                                      {"interstitialType", interstitialType}});
    // Adapts the callback to the bool form completeOnce expects. The true passed below is a filler
    // that this lambda ignores.
    auto once = completeOnce(
        [onComplete = std::move(onComplete)](bool) {
            if (onComplete) onComplete();
        },
        "ShowInterstitial(" + interstitialType + ")");
    b.ShowInterstitial([once] { once(true); }, ignoreConditions, interstitialType);
}

bool Gravlet::IsRewardedVideoAvailable(bool showLogs) {
    GravletBackend& b = backend();
    const bool available = b.IsRewardedVideoAvailable();
    if (showLogs) engine::Log::info("Gravlet: rewarded video available: {0}", available);
    return available;
}

void Gravlet::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string& rewardedType) {
    GravletBackend& b = backend();
    b.RecordCall("ShowRewardedVideo",
                 {{"onComplete", callbackArgument(bool(onComplete))}, {"rewardedType", rewardedType}});
    // The backend answers "none available" itself, so that it can report the outcome as it reports any other.
    b.ShowRewardedVideo(completeOnce(std::move(onComplete), "ShowRewardedVideo(" + rewardedType + ")"), rewardedType);
}

void Gravlet::OnRewardedVideoButtonShown(const std::string& rewardedType) {
    backend().RecordCall("OnRewardedVideoButtonShown", {{"rewardedType", rewardedType}});
}

void Gravlet::SubscribeOnRewardedVideoLoaded(const RewardedVideoLoadedHandler& onRewardedVideoLoadComplete,
                                             bool showLogs) {
    GravletBackend& b = backend();
    b.RecordCall(
        "SubscribeOnRewardedVideoLoaded",
        {{"onRewardedVideoLoadComplete", callbackArgument(bool(onRewardedVideoLoadComplete))}, {"showLogs", showLogs}});
    if (!onRewardedVideoLoadComplete) return;
    FacadeState& s = state();
    auto& handlers = s.availabilityHandlers;
    if (std::find(handlers.begin(), handlers.end(), onRewardedVideoLoadComplete) != handlers.end()) return;
    handlers.push_back(onRewardedVideoLoadComplete);
    const bool available = b.IsRewardedVideoAvailable();
    // Remembers what this handler is about to hear, so an equal report later is not told to it
    // again. During a round the value belongs to the loop in setRewardedAvailability and is left
    // alone.
    if (!s.fanningOut) s.lastAvailability = available;
    if (showLogs) engine::Log::info("Gravlet: rewarded video available: {0}", available);
    onRewardedVideoLoadComplete(available);
}

void Gravlet::UnSubscribeOnRewardedVideoLoaded(const RewardedVideoLoadedHandler& onRewardedVideoLoadComplete) {
    backend().RecordCall("UnSubscribeOnRewardedVideoLoaded",
                         {{"onRewardedVideoLoadComplete", callbackArgument(bool(onRewardedVideoLoadComplete))}});
    std::erase(state().availabilityHandlers, onRewardedVideoLoadComplete);
}

void Gravlet::TrackCustomEvent(const std::string& eventName, const EventProperties& eventProperties,
                               const std::string& type, const std::vector<AnalyticsProvider>* analyticsProviders,
                               const EventProperties& eventContextProperties) {
    GravletBackend& b = backend();
    // A null pointer is recorded as JSON null and an empty list as [], so the record keeps the two
    // apart.
    nlohmann::ordered_json providers = nullptr;
    if (analyticsProviders) {
        providers = nlohmann::ordered_json::array();
        for (auto provider : *analyticsProviders) providers.push_back(static_cast<int>(provider));
    }
    b.RecordCall("TrackCustomEvent", {{"eventName", eventName},
                                      {"eventProperties", eventProperties},
                                      {"type", type},
                                      {"analyticsProviders", providers},
                                      {"eventContextProperties", eventContextProperties}});
    b.TrackCustomEvent(eventName, eventProperties, type);
}

void Gravlet::RestorePurchases(std::function<void(bool)> successCallback) {
    GravletBackend& b = backend();
    b.RecordCall("RestorePurchases", {{"successCallback", callbackArgument(bool(successCallback))}});
    // Null stays null here instead of being wrapped, so the backend can see that nobody is waiting
    // for the result.
    b.RestorePurchases(successCallback ? completeOnce(std::move(successCallback), "RestorePurchases")
                                       : std::function<void(bool)>());
}

void Gravlet::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    GravletBackend& b = backend();
    b.RecordCall("ShowGDPRSettings", {{"onSettingsClosed", callbackArgument(bool(onSettingsClosed))}});
    // Handed over unwrapped: when and on which thread it runs is up to the backend.
    b.ShowGDPRSettings(std::move(onSettingsClosed));
}

bool Gravlet::IsPremium() { return backend().IsPremium(); }

bool Gravlet::IsIAPEnabled() { return backend().IsIAPEnabled(); }

void Gravlet::LogException(const std::exception& exception) {
    GravletBackend& b = backend();
    b.RecordCall("LogException", {{"exception", exception.what()}});
    b.LogException(exception);
}

void Gravlet::Shutdown() {
    FacadeState& s = state();
    if (s.shutDown) return;
    // Stays set until Reset, so a backend created or installed later is shut down straight away.
    // The current backend is stopped but kept, and later calls still reach it.
    s.shutDown = true;
    if (s.backend) s.backend->Shutdown();
}

void Gravlet::UseBackend(std::unique_ptr<GravletBackend> next) {
    FacadeState& s = state();
    // Destroy the old backend first: its destructor completes pending ads through the old wrappers.
    s.backend.reset();
    s.backend = std::move(next);
    // A null backend is allowed: the call to backend() at the end then creates the default one.
    if (s.shutDown && s.backend) s.backend->Shutdown();
    s.started = false;
    s.initialized = false;
    // Forgets the old backend's value, so the new one's first report reaches the subscribers even
    // if it is the same.
    s.lastAvailability.reset();
    // Starts the new backend right away instead of at the next facade call.
    backend();
}

GravletBackend& Gravlet::Backend() { return backend(); }

void Gravlet::Reset() {
    FacadeState& s = state();
    s.backend.reset();  // first, so its pending completions run while the rest of the state is intact
    // Also drops all subscribers, the noted items and the shutdown flag, so the next call begins
    // with a fresh default backend.
    s = FacadeState{};
}
