#include "engine/core/Log.h"
#include "engine/core/Trace.h"

#include <gtest/gtest.h>

using engine::Trace;
using engine::TracePhase;

// Phases are kept in the order they end, each from its start, and echoed one line each; moments have no
// length. With tracing off nothing is kept or written.
TEST(Trace, KeepsAndLogsPhasesOnlyWhileOn) {
    engine::LogCapture log;
    Trace::setEnabled(true);
    Trace::clear();
    {
        TracePhase outer("outer");
        { TracePhase inner("inner"); }
        Trace::mark("moment");
    }
    const auto phases = Trace::phases();
    ASSERT_EQ(phases.size(), 3u);
    EXPECT_EQ(phases[0].name, "inner");
    EXPECT_EQ(phases[1].name, "moment");
    EXPECT_EQ(phases[1].durationMs, 0.0);
    EXPECT_EQ(phases[2].name, "outer");
    EXPECT_LE(phases[2].startMs, phases[0].startMs);
    EXPECT_GE(phases[2].durationMs, phases[0].durationMs);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "trace: inner "), 1);
    EXPECT_EQ(log.count(engine::LogLevel::Info, "MB resident"), 3);

    Trace::setEnabled(false);
    Trace::clear();
    {
        TracePhase off("off");
        Trace::mark("off moment");
    }
    EXPECT_TRUE(Trace::phases().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Info, "off"), 0);
}
