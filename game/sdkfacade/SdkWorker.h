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
    /// Stops the thread as stop() does.
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    /// Queues `work`; once stop() has begun the work is dropped, since no thread is left to run it. Safe from any
    /// thread.
    void post(std::function<void()> work);
    /// Waits until everything posted so far has run (tests, before reading what the events changed).
    void flush();
    /// Runs what is already queued, then ends and joins the thread (quitting: the stores the work writes must
    /// outlive it). Later calls return at once. Main thread.
    void stop();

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
