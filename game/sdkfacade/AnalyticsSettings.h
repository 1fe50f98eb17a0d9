#pragma once

#include <string>

/// Static analytics settings of the app build.
class AnalyticsSettings {
public:
    /// The app's id in Apple's store; empty on builds that have none (every Android build).
    static std::string AppStoreId();
};
