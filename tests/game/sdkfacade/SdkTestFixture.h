/*
 * Gives each SDK test a temporary data folder and a facade in its initial state, and puts the
 * global SDK state back afterwards. The SDK keeps its state in statics, so the same reset runs
 * before and after a test. The folder exists during both resets, which keeps whatever they read or
 * write out of the real data folder.
 */
#pragma once

#include "EngineTest.h"
#include "engine/async/MainThread.h"
#include "engine/storage/TempDataFolder.h"
#include "game/sdkfacade/AnalyticsManager.h"
#include "game/sdkfacade/AnalyticsSessionManager.h"
#include "game/sdkfacade/CustomDebugger.h"
#include "game/sdkfacade/Gravlet.h"
#include "game/sdkfacade/GravletCore.h"
#include "game/sdkfacade/MediationStartup.h"
#include "game/sdkfacade/RecordingBackend.h"
#include "game/sdkfacade/UserPurchasedProducts.h"

#include <memory>

/// An engine test with its own data folder and a fresh SDK on a recording backend.
class SdkTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The test's own thread plays the main thread, so queued main-thread work runs when the
        // test steps.
        engine::MainThread::markCurrentThread();
        folder = std::make_unique<TempDataFolder>();
        resetSdk();
    }
    void TearDown() override {
        resetSdk();
        EngineTest::TearDown();
        // Released last, after the code that may still use files in it.
        folder.reset();
    }

    /// Installs a recording backend and returns it (owned by the facade).
    RecordingBackend& useRecording(bool finishInitOnStart = true) {
        auto owned = std::make_unique<RecordingBackend>(finishInitOnStart);
        // Taken before the move, which leaves the local pointer null. It is valid until another
        // backend is installed or the facade is reset.
        RecordingBackend& backend = *owned;
        Gravlet::UseBackend(std::move(owned));
        return backend;
    }

    std::unique_ptr<TempDataFolder> folder;

private:
    static void resetSdk() {
        Gravlet::Reset();
        AnalyticsManager::Reset();
        AnalyticsSessionManager::ResetForTests();
        MediationStartup::Reset();
        CustomDebugger::ClearPages();
        GravletCore::SetPrivacy({});
        UserPurchasedProducts::Set({});
        // Comes last so that work queued by the resets above is dropped too and cannot run in the
        // next test.
        engine::MainThread::clear();
    }
};
