// Start-up picks a device and says which with one line; the mixer backend runs
// on SDL's dummy driver, which needs no sound card.

#include "EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace engine;

namespace {

class AudioStartUp : public EngineTest {
protected:
    void TearDown() override {
        // The frame loop goes down before the audio, so the scene's sources are gone before the
        // device they play through.
        EngineTest::TearDown();
        Audio::shutDown();
        // The variable belongs to the whole process; left set, it would choose the driver for
        // later tests too.
        unsetenv("SDL_AUDIODRIVER");
    }
};

TEST_F(AudioStartUp, EachOutputSaysOnceWhichDeviceServes) {
    struct Case {
        AudioOutput output;
        const char* driver;
        const char* device;
        const char* line;
    };
    // The first case asks for silence although the dummy driver would work, so the request alone
    // decides. The last asks for speakers but names a driver SDL does not have, and start-up falls
    // back to the silent device.
    const Case cases[] = {
        {AudioOutput::Silent, "dummy", "silent", "silent output (a headless run"},
        {AudioOutput::Speakers, "dummy", "SDL mixer", "playing through the SDL mixer"},
        {AudioOutput::Speakers, "no-such-driver", "silent", "no output device"},
    };
    for (const Case& c : cases) {
        // Set before start-up, because SDL reads the variable when its audio is initialised; the 1
        // overwrites the previous case's value.
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        LogCapture log;
        Audio::startUp(c.output);
        EXPECT_STREQ(Audio::device().name(), c.device) << c.line;
        EXPECT_EQ(log.count(LogLevel::Info, c.line), 1) << c.line;
        // Together with the match above, a total of one means nothing else was captured.
        EXPECT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_TRUE(SoundBank::has("coin")) << c.line;
        Audio::shutDown();
        EXPECT_STREQ(Audio::device().name(), "silent");
        EXPECT_FALSE(SoundBank::has("coin"));
    }
}

TEST_F(AudioStartUp, MixerVoicesPlayPauseStopAndEndWithTheirClip) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::startUp(AudioOutput::Speakers);
    AudioDevice& device = Audio::device();
    ASSERT_STREQ(device.name(), "SDL mixer");

    AudioSource& source = GameObject::create("sound").addComponent<AudioSource>();
    source.playMusic(SoundBank::clip("music_loop"), true);
    source.playOneShot(SoundBank::clip("coin"), 0.5f);
    source.playOneShot(SoundBank::clip("coin"), 0.25f);
    // Both coin sounds count, though they share a clip; the music does not.
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    source.pauseMusic();
    EXPECT_EQ(source.musicState(), MusicState::Paused);
    source.resumeMusic();
    source.setMute(true);
    EXPECT_EQ(source.musicState(), MusicState::Playing);
    source.stopMusic();
    EXPECT_EQ(source.musicState(), MusicState::Stopped);

    // A clip that goes away ends its voices; a later voice on the same channel is not the old one.
    auto clip = std::make_unique<AudioClip>("long", 8000, std::vector<float>(80000, 0.1f));
    // 80000 samples at 8000 a second last ten seconds, so the voice does not run out during the
    // test and only the clip's destruction ends it.
    const Voice voice = device.start(*clip, 1.f, true);
    ASSERT_TRUE(voice.valid());
    EXPECT_TRUE(device.active(voice));
    device.pause(voice);
    EXPECT_TRUE(device.active(voice));
    clip.reset();
    EXPECT_FALSE(device.active(voice));
    const Voice next = device.start(SoundBank::clip("thud"), 1.f, true);
    EXPECT_FALSE(device.active(voice));
    device.stop(next);
    EXPECT_FALSE(device.active(next));
}

}  // namespace
