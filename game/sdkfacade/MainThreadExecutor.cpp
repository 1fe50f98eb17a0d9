/*
 * Forwards work to the engine's main-thread queue without running it here.
 */
#include "game/sdkfacade/MainThreadExecutor.h"

#include "engine/async/MainThread.h"

void MainThreadExecutor::Execute(std::function<void()> work) { engine::MainThread::Post(std::move(work)); }
