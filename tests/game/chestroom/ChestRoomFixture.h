/*
 * Prepares a clean purse, remote config and recording backend for each test, then lets the test
 * build a panel and drive it frame by frame. Helpers reach through the panel to its chests and
 * keys, and time passes only through step(), directly or by way of makePanel(), open() and
 * waitSeconds().
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Queries.h"
#include "engine/ui/UiSystem.h"
#include "game/chestroom/Chest.h"
#include "game/chestroom/ChestArea.h"
#include "game/chestroom/ChestRoomAdapter.h"
#include "game/chestroom/ChestRoomBuilder.h"
#include "game/chestroom/ChestRoomView.h"
#include "game/chestroom/KeyArea.h"
#include "game/chestroom/KeyVisual.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/RemoteConfigLoader.h"
#include "game/sdkfacade/SdkTestFixture.h"

#include <vector>

/// The chest-room panel as the game builds it, on a recording SDK with its own data folder.
class ChestRoomTest : public SdkTest {
protected:
    using ChestRoomAdapter = Pelkin::Meta::RVModules::ChestRoomAdapter;
    using Chest = Pelkin::Meta::RVModules::Chest;

    void SetUp() override {
        SdkTest::SetUp();
        RemoteConfigLoader::ResetRecordsForTests();
        // The recording backend goes in before Initialize(), so that start-up already runs against
        // it.
        backend = &useRecording();
        Gravlet::Initialize();
        CurrencyManager::Amount = 0;
        engine::UiSystem::setScreenSize({1080, 1920});
    }
    void TearDown() override {
        // The coin amount is static and would otherwise leak into the next test.
        CurrencyManager::Amount = 0;
        RemoteConfigLoader::ResetRecordsForTests();
        SdkTest::TearDown();
    }

    ChestRoomAdapter& makePanel() {
        ChestRoomAdapter* panel = engine::Instantiate(Pelkin::Meta::RVModules::ChestRoomBuilder::PanelTemplate());
        // Runs one frame so the new panel gets its first update before a test touches it.
        step(1, kFrame);
        return *panel;
    }
    static Pelkin::Meta::RVModules::ChestRoomView& view(ChestRoomAdapter& p) { return *p.chestRoomView.get(); }
    static Pelkin::Meta::RVModules::KeyArea& keys(ChestRoomAdapter& p) { return *view(p).keyArea.get(); }
    static std::vector<Chest*> chests(ChestRoomAdapter& p) {
        std::vector<Chest*> out;
        for (const auto& c : view(p).chestArea.get()->chests) out.push_back(c.get());
        return out;
    }
    static int usableKeys(ChestRoomAdapter& p) {
        int n = 0;
        // Counts an icon only if its reference still resolves and it is enabled; spent keys stay
        // in the list.
        for (const auto& k : keys(p).keys) n += k.get() && k.get()->isKeyEnable ? 1 : 0;
        return n;
    }
    /// Taps a chest and lets its lid open.
    void open(Chest* chest) {
        chest->getComponent<engine::Button>()->press();
        step(10, kFrame);
    }
    // Adding 0.5 rounds to the nearest frame: 0.6 s is 12 frames even if the division lands just
    // below 12.
    void waitSeconds(float seconds) { step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    static constexpr float kFrame = 0.05f;
    RecordingBackend* backend = nullptr;
};
