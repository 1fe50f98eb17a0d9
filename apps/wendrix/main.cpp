// The game. Until the platform layer opens a window, it runs the engine
// headless for a moment and says so.

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/flow/Rotator.h"

int main() {
    using namespace engine;
    MainThread::markCurrentThread();
    SceneManager::registerScene("Loader", [](Scene&) {
        auto& spinner = GameObject::create("Spinner").addComponent<Rotator>();
        spinner.Rotate = true;
        spinner.Rotation = {0.f, 90.f, 0.f};
    });
    SceneManager::loadSceneNow("Loader");
    Time::setTargetFrameRate(60);
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) {
        FrameLoop::stepRealtime();
        FrameLoop::waitForNextFrame();
    }
    Log::info("wendrix: no window yet; ran {} engine frames headless ({:.2f} s of game time)", kFrames,
              Time::time());
    FrameLoop::shutdown();
    return 0;
}
