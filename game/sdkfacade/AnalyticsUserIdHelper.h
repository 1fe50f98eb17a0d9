#pragma once

#include <string>

/// The analytics user id of this install.
class AnalyticsUserIdHelper {
public:
    /// The install's user id, made once and kept in the settings store. Safe from any thread.
    static std::string GetUserId();
};
