/*
 * Stands in for the SDK in tests. Facade calls are appended to a list, while shown ads wait in two
 * first-in, first-out queues until the test completes them or the backend is destroyed.
 * Availability, remote configuration and the premium and purchase answers are plain values the
 * test sets.
 */
#include "game/sdkfacade/RecordingBackend.h"

#include <thread>

RecordingBackend::RecordingBackend(bool finishInitOnStart) : finishInitOnStart(finishInitOnStart) {}

RecordingBackend::~RecordingBackend() {
    // Looping until the queue is empty also completes a video that an earlier completion in this
    // loop queued.
    while (CompleteRewardedVideo(false)) {
    }
    while (CompleteInterstitial()) {
    }
}

std::vector<RecordingBackend::Call> RecordingBackend::CallsOf(std::string_view operation) const {
    std::vector<Call> matching;
    for (const auto& call : calls)
        if (call.operation == operation) matching.push_back(call);
    return matching;
}

void RecordingBackend::SetRewardedAvailable(bool available) {
    // Stored before reporting, so a subscriber that asks for the availability from inside its
    // callback gets the new value.
    rewardedAvailable = available;
    reportRewardedAvailability(available);
}

bool RecordingBackend::CompleteRewardedVideo(bool watched) {
    if (pendingRewarded.empty()) return false;
    // Taken off the queue before it is called, so a completion that shows another video or
    // completes the next one never meets itself there.
    auto completion = std::move(pendingRewarded.front());
    pendingRewarded.pop_front();
    completion(watched);
    return true;
}

bool RecordingBackend::CompleteInterstitial() {
    if (pendingInterstitials.empty()) return false;
    auto completion = std::move(pendingInterstitials.front());
    pendingInterstitials.pop_front();
    completion();
    return true;
}

// The caller takes over the completion: once off the queue, the destructor no longer calls it.
// Empty when nothing is pending.
std::function<void(bool)> RecordingBackend::TakeRewardedCompletion() {
    if (pendingRewarded.empty()) return {};
    auto completion = std::move(pendingRewarded.front());
    pendingRewarded.pop_front();
    return completion;
}

void RecordingBackend::DeliverOnWorkerThread(const std::function<void()>& work) {
    std::thread worker(work);
    // Joining means the work's effects are visible to the test on return. An exception escaping
    // the work would terminate the process.
    worker.join();
}

void RecordingBackend::Start() {
    if (finishInitOnStart) reportInitFinished();
}

void RecordingBackend::RecordCall(std::string_view operation, const nlohmann::ordered_json& arguments) {
    calls.push_back(Call{std::string(operation), arguments});
}

nlohmann::ordered_json RecordingBackend::RemoteItem(std::string_view recordName) {
    const auto found = remoteConfig.find(std::string(recordName));
    // A missing record gives a JSON null, not an empty object.
    return found == remoteConfig.end() ? nlohmann::ordered_json() : *found;
}

void RecordingBackend::ShowInterstitial(std::function<void()> onComplete, bool, const std::string&) {
    pendingInterstitials.push_back(std::move(onComplete));
}

void RecordingBackend::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string&) {
    // An unavailable video is answered before this returns and is never queued.
    if (!rewardedAvailable) return onComplete(false);
    pendingRewarded.push_back(std::move(onComplete));
}

void RecordingBackend::RestorePurchases(std::function<void(bool)> successCallback) {
    if (successCallback) successCallback(true);
}

void RecordingBackend::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    if (onSettingsClosed) onSettingsClosed();
}
