/*
 * Runs posted work in order on one thread: post fills the queue and wakes run, which takes one
 * item at a time. flush waits until the queue is empty and nothing is running; stop lets the queue
 * drain before joining. The mutex guards the queue and both flags.
 */
#include "game/sdkfacade/SdkWorker.h"

#include "engine/core/Log.h"

#include <exception>

SdkWorker::SdkWorker() : thread([this] { run(); }) {}

SdkWorker::~SdkWorker() { stop(); }

void SdkWorker::post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        queue.push_back(std::move(work));
    }
    wake.notify_one();
}

void SdkWorker::stop() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void SdkWorker::flush() {
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return queue.empty() && !busy; });
}

void SdkWorker::run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and nothing left to run
        auto work = std::move(queue.front());
        queue.pop_front();
        busy = true;
        // Released while the work runs, so the work can itself call post without deadlock.
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            engine::Log::error("SDK event handler threw: {0}", e.what());
        }
        lock.lock();
        busy = false;
        if (queue.empty()) idle.notify_all();
    }
}
