#pragma once

#include <string>

/// One analytics session: one run of the app.
struct AnalyticsSession {
    std::string id;  ///< random id of this session
    int count = 0;   ///< sessions since install, this one included
};

/// The analytics session of this run.
class AnalyticsSessionManager {
public:
    /// The current session; the first call of a run starts it (new id, stored count + 1). Safe from any thread.
    static AnalyticsSession GetCurrentSession();
    /// Ends the current session in memory so the next call starts another (tests).
    static void ResetForTests();
};
