#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

/// One background thread that runs posted work in order: the development SDK raises its ad lifecycle events
/// here, as a mediation SDK raises them on its own threads.
class SdkWorker {
public:
    SdkWorker();
    /// Runs what is still queued, then stops the thread.
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Queues `work`. Safe from any thread.
    void post(std::function<void()> work);
    /// Waits until everything posted so far has run (tests, before reading what the events changed).
    void flush();

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> queue;
    bool busy = false;
    bool stopping = false;
    std::thread thread;
};
