#include "engine/async/Prepared.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using engine::Prepared;

// Started early, the value is made once, on another thread (on the caller's, where a build makes content on the
// main thread: the browser's); never started, it is made by the first get().
TEST(Prepared, StartedMakesOnceOnAWorkerElseTheCallerMakesIt) {
    struct Made {
        std::thread::id by;
        int serial = 0;
    };
    std::atomic<int> makes{0};
    const auto make = [&makes] { return Made{std::this_thread::get_id(), ++makes}; };

    Prepared<Made> early(make);
    EXPECT_FALSE(early.started());
    early.start();
    early.start();
    EXPECT_TRUE(early.started());
#ifdef WENDRIX_CONTENT_ON_MAIN_THREAD
    EXPECT_EQ(early.get().by, std::this_thread::get_id());
#else
    EXPECT_NE(early.get().by, std::this_thread::get_id());
#endif
    EXPECT_EQ(&early.get(), &early.get());
    EXPECT_EQ(early.get().serial, 1);

    Prepared<Made> late(make);
    EXPECT_EQ(late.get().by, std::this_thread::get_id());
    late.start();  // made already: nothing more
    EXPECT_EQ(late.get().serial, 2);
    EXPECT_EQ(makes.load(), 2);
}
