#include "engine/async/MainThread.h"

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/threading.h>
#endif

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;  // swapped with `pending`; keeps its capacity
    // Starts as whichever thread first touches the queue, even by posting, until
    // markCurrentThread() replaces it.
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& queue() {
    static Queue q;
    return q;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(work));
}

void MainThread::drain() {
#ifdef __EMSCRIPTEN__
    // In a page, other threads reach the file system, the console and the GL context through calls that wait for
    // the main thread; a main thread that waits on them in a loop of drains (not in a lock, which runs the calls)
    // must run them here, or both wait for ever.
    emscripten_main_thread_process_queued_calls();
#endif
    Queue& q = queue();
    {
        std::lock_guard lock(q.mutex);
        if (q.pending.empty()) return;
        q.running.swap(q.pending);
    }
    for (auto& work : q.running) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::error("Work posted to the main thread threw: {}", e.what());
        }
    }
    q.running.clear();
}

bool MainThread::isMainThread() { return std::this_thread::get_id() == queue().mainThread; }

void MainThread::markCurrentThread() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
}

void MainThread::clear() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    // Leaves a batch that drain() has already taken untouched.
    q.pending.clear();
}

}  // namespace engine
