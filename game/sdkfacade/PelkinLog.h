#pragma once

#include <string_view>

/// The SDK's error log: engine error lines that name the module and the reporting class.
class PelkinLog {
public:
    /// Modules of the SDK that report errors.
    enum class Module { CORE, ADS, ANALYTICS, REMOTE_CONFIG, IAP };

    /// Writes "[MODULE] tag: message" as an engine error line. Safe from any thread.
    static void LogError(Module module, std::string_view tag, std::string_view message);
};

/// Name of a module, e.g. "ADS".
std::string_view toString(PelkinLog::Module module);
