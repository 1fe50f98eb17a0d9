#pragma once

#include "engine/async/MainThread.h"
#include "game/adtoken/KivClock.h"
#include "game/adtoken/KivSdk.h"
#include "game/adtoken/KivSdkBase.h"
#include "game/adtoken/KivTokenGenerator.h"
#include "tests/game/sdkfacade/SdkTestFixture.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// A bridge that records what reaches the plugin instead of calling one; Initialize is the real one.
class RecordingKivSdk : public Pelkin::KIV::Internal::KivSdkBase {
public:
    bool IsInitialized() override {
        record("IsInitialized()");
        return initialized;
    }
    void SetHasUserConsent(bool value) override { record(std::string("SetHasUserConsent(") + text(value) + ")"); }
    void SetDoNotSell(bool value) override { record(std::string("SetDoNotSell(") + text(value) + ")"); }
    void SetDebugModeEnabled(bool value) override { record(std::string("SetDebugModeEnabled(") + text(value) + ")"); }
    void SetExtraParameter(const std::string& key, const std::optional<std::string>& value) override {
        record("SetExtraParameter(" + key + ", " + value.value_or("null") + ")");
    }
    void SetExtraParameters(const std::string& json) override {
        if (failTokens) throw std::runtime_error("token rejected");
        std::lock_guard lock(mutex);
        calls.push_back("SetExtraParameters");
        tokens.push_back(json);
    }
    void SetTestAdsEnabled(bool value) override {
        if (failSwitches) throw std::runtime_error("switch rejected");
        record(std::string("SetTestAdsEnabled(") + text(value) + ")");
    }
    std::optional<std::string> LogSdkDebugInfo() override {
        record("LogSdkDebugInfo()");
        return debugInfo;
    }

    /// Every call so far, in order ("SetExtraParameters" for each token).
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    /// Every token sent, in order.
    std::vector<std::string> Tokens() const {
        std::lock_guard lock(mutex);
        return tokens;
    }
    /// Forgets the calls and tokens so far.
    void Clear() {
        std::lock_guard lock(mutex);
        calls.clear();
        tokens.clear();
    }

    bool initialized = false;
    std::optional<std::string> debugInfo;
    std::atomic<bool> failTokens{false};
    std::atomic<bool> failSwitches{false};

private:
    static const char* text(bool value) { return value ? "true" : "false"; }
    void record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
    }
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::string> tokens;
};

/// An SDK test with a recording bridge and a clock that stands still at 2024-05-01T13:45:12.345Z until moved.
class KivTest : public SdkTest {
protected:
    static constexpr std::int64_t startMillis = 1714571112345;  // 2024-05-01T13:45:12.345Z

    void SetUp() override {
        SdkTest::SetUp();
        backend = &useRecording();
        millis.store(startMillis);
        Pelkin::KIV::Internal::KivClock::Set(
            [this] { return Pelkin::KIV::Internal::KivClock::TimePoint(std::chrono::milliseconds(millis.load())); });
        sdk = std::make_shared<RecordingKivSdk>();
        Pelkin::KIV::KivSdk::SetInstance(sdk);
    }
    void TearDown() override {
        Pelkin::KIV::KivSdk::SetInstance(nullptr);
        Pelkin::KIV::Internal::KivClock::Set({});
        SdkTest::TearDown();
    }

    /// A started generator, as the bridge makes one.
    static std::shared_ptr<Pelkin::KIV::Internal::KivTokenGenerator> startGenerator() {
        auto generator = std::make_shared<Pelkin::KIV::Internal::KivTokenGenerator>();
        generator->Start();
        return generator;
    }

    /// Ends this run as far as the token cares and starts the next one on the same stored data.
    void nextRun() {
        AnalyticsManager::Reset();
        AnalyticsSessionManager::ResetForTests();
        engine::MainThread::clear();
        engine::Settings::reopen();
        sdk->Clear();
    }

    /// The last token sent, parsed (keys keep their order).
    nlohmann::ordered_json lastToken() const {
        auto tokens = sdk->Tokens();
        if (tokens.empty()) return nullptr;
        return nlohmann::ordered_json::parse(tokens.back());
    }

    /// Moves the clock on.
    void advance(std::chrono::milliseconds by) { millis.fetch_add(by.count()); }

    RecordingBackend* backend = nullptr;
    std::shared_ptr<RecordingKivSdk> sdk;
    std::atomic<std::int64_t> millis{startMillis};
};
