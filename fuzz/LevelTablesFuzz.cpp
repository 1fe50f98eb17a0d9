// The level generator's authored tables (assets/data/level_tables.json).

#include "fuzz/FuzzSupport.h"
#include "game/world/LevelTables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quietLogs();
    // The error text and the result are both dropped: a rejected input is an ordinary run and
    // returns 0.
    std::string error;
    (void)LevelTables::Parse(fuzz::text(data, size), error);
    return 0;
}
