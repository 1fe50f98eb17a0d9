/*
 * Swaps the log sink for an empty one, once per process through a static's initializer, unless the
 * variable is exactly "1".
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

void quietLogs() {
    static const bool once = [] {
        const char* keep = std::getenv("WENDRIX_FUZZ_LOG");
        if (!keep || std::string_view(keep) != "1") engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)once;
}

}  // namespace fuzz
