/*
 * SetUp points XDG_DATA_HOME at a temporary folder before resetting the engine's data folder, and
 * TearDown resets the shop and the engine before deleting it.
 */
#pragma once

#include "EngineTest.h"
#include "engine/storage/DataFolder.h"
#include "game/shop/data/Shop.h"

#include <cstdlib>
#include <filesystem>
#include <string>

/// An engine test with its own empty data folder and a fresh shop.
class ShopTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id and test name keep tests that run at the same time out of each other's
        // files.
        folder = std::filesystem::temp_directory_path() /
                 ("wendrix-shop-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
        engine::resetDataFolderForTests();
        Pelkin::Shop::Shop::Reset();
    }
    void TearDown() override {
        Pelkin::Shop::Shop::Reset();
        EngineTest::TearDown();
        engine::resetDataFolderForTests();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
};
