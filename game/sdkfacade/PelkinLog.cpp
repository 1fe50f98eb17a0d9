/*
 * Writes SDK errors to the engine log under a fixed module name.
 */
#include "game/sdkfacade/PelkinLog.h"

#include "engine/core/Log.h"

std::string_view toString(PelkinLog::Module module) {
    switch (module) {
        case PelkinLog::Module::CORE:
            return "CORE";
        case PelkinLog::Module::ADS:
            return "ADS";
        case PelkinLog::Module::ANALYTICS:
            return "ANALYTICS";
        case PelkinLog::Module::REMOTE_CONFIG:
            return "REMOTE_CONFIG";
        case PelkinLog::Module::IAP:
            return "IAP";
    }
    // A value outside the enum is logged as CORE.
    return "CORE";
}

void PelkinLog::LogError(Module module, std::string_view tag, std::string_view message) {
    // ADS with tag "Loader" and message "no fill" gives "[ADS] Loader: no fill".
    engine::Log::error("[{}] {}: {}", toString(module), tag, message);
}
