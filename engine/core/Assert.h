#pragma once

#include <cstdio>
#include <cstdlib>

/// Stops the program when an internal invariant is broken. Bad data and
/// misuse never reach this: they get a log line and a safe value instead.
#define ENGINE_ASSERT(condition, message)                                                   \
    do {                                                                                    \
        if (!(condition)) {                                                                 \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, \
                         message, #condition);                                              \
            std::abort();                                                                   \
        }                                                                                   \
    } while (false)
