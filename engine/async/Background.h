#pragma once

#include <future>
#include <utility>

namespace engine {

/// Starts `make` (which touches no engine state but its own result) for a result that the main thread takes
/// later through the future. On a worker thread, except in builds that make such content on the main thread
/// (the browser's, WENDRIX_CONTENT_ON_MAIN_THREAD): there it runs when the result is first waited for, since a
/// page's worker threads cost a copy of the program each and a frame may not wait for one to start.
template <typename Make>
auto startInBackground(Make&& make) {
#ifdef WENDRIX_CONTENT_ON_MAIN_THREAD
    return std::async(std::launch::deferred, std::forward<Make>(make));
#else
    return std::async(std::launch::async, std::forward<Make>(make));
#endif
}

}  // namespace engine
