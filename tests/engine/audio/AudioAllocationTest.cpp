// Sounds played during a running level (a coin every few frames, looping
// music, the mute switch) allocate nothing once the level runs.

#include "AllocationCounter.h"
#include "EngineTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Player : Component {
    AudioSource* source = nullptr;
    int frame = 0;
    void Update() override {
        ++frame;
        // The scale cycles with the frame count: frames 3, 6, 9 and 12 play at 1/4, 1/3, 1/2 and
        // full scale.
        if (frame % 3 == 0) source->playOneShot(SoundBank::clip("coin"), 1.f / static_cast<float>(1 + frame % 4));
        if (frame % 50 == 0) source->setMute(!source->mute());
        if (frame % 70 == 0) source->pauseMusic();
        // The first resume, at frame 35, finds the music already playing; the pause at frame 70 is
        // then undone at 105.
        if (frame % 70 == 35) source->resumeMusic();
    }
};

TEST_F(EngineTest, PlayingSoundsInSteadyFramesMakesNoHeapAllocation) {
    if (!allocations::available()) GTEST_SKIP() << "sanitizer builds use their own allocator";
    SoundBank::synthesize();
    GameObject& object = GameObject::create("sound");
    AudioSource& source = object.addComponent<AudioSource>();
    object.addComponent<Player>().source = &source;
    source.playMusic(SoundBank::clip("music_loop"), true);
    // These 60 frames are the warm-up, so buffers that grow on first use do so before the first
    // count is taken.
    step(60, 1.f / 60.f);

    const std::size_t before = allocations::count();
    step(600, 1.f / 60.f);
    // The difference is taken before any expectation runs, so whatever the checks themselves
    // allocate is not counted.
    const std::size_t made = allocations::count() - before;

    EXPECT_EQ(made, 0u);
    EXPECT_GT(source.oneShotsPlaying(), 3);
    SoundBank::release();
}

}  // namespace
