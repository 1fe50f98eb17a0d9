// The audio channel as the game's sound service drives it, against a device
// that writes down every call.

#include "EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <memory>
#include <vector>

using namespace engine;
using Call = RecordingAudioDevice::Call;

namespace {

// Installs a fresh recording device for each test. The clips are members of the fixture, so they
// outlive both the sources destroyed in TearDown and the device that played them.
class AudioSourceTest : public EngineTest {
protected:
    // Not owned: Audio holds the device after SetUp. A test that installs another device must
    // point this at the new one, because calls() and lastStart() read through it.
    RecordingAudioDevice* device = nullptr;
    // 100 samples a second, so lengths are exact: one second and a quarter.
    AudioClip blip{"blip", 100, std::vector<float>(100, 0.f)};
    AudioClip tune{"tune", 100, std::vector<float>(25, 0.f)};

    void SetUp() override {
        EngineTest::SetUp();
        auto recording = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        device = recording.get();
        Audio::setDevice(std::move(recording));
    }
    void TearDown() override {
        // The engine goes down first, so sources that stop their voices while being destroyed
        // still find the recording device in place.
        EngineTest::TearDown();
        Audio::setDevice(nullptr);
    }

    static AudioSource& makeSource() { return GameObject::create("sound").addComponent<AudioSource>(); }

    // Counts over everything recorded since the device was made or since a test last cleared its
    // entries.
    int calls(Call call) const {
        int n = 0;
        for (const auto& e : device->entries)
            if (e.call == call) ++n;
        return n;
    }
    // Searches from the newest entry back, so it must be called right after the play in question.
    // With no start recorded it returns a default Voice.
    Voice lastStart() const {
        for (auto it = device->entries.rbegin(); it != device->entries.rend(); ++it)
            if (it->call == Call::Start) return it->voice;
        return {};
    }
};

TEST_F(AudioSourceTest, OneShotGainIsVolumeTimesScaleCappedAtOne) {
    struct Case {
        float volume;
        float scale;
        float gain;
    };
    // The fifth row is the one that reaches the cap: 0.8 times 2 is 1.6, which becomes 1. The last
    // two check that a zero on either side gives silence.
    const Case cases[] = {
        {1.f, 1.f, 1.f}, {1.f, 0.5f, 0.5f}, {1.f, 1.f / 3.f, 1.f / 3.f}, {0.5f, 0.5f, 0.25f}, {0.8f, 2.f, 1.f},
        {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f},
    };
    AudioSource& source = makeSource();
    // No frame is stepped between cases, so earlier shots are still active and setVolume touches
    // them too; only the newest voice is checked.
    for (const Case& c : cases) {
        source.setVolume(c.volume);
        source.playOneShot(blip, c.scale);
        EXPECT_FLOAT_EQ(device->gainOf(lastStart()), c.gain) << "volume " << c.volume << " scale " << c.scale;
    }
    // A volume change reaches what is still playing, each at its own scale.
    source.setVolume(1.f);
    source.playOneShot(blip, 0.5f);
    const Voice half = lastStart();
    source.playOneShot(blip, 0.25f);
    const Voice quarter = lastStart();
    source.setVolume(0.4f);
    // Each shot keeps the scale it was played with: 0.4 times 0.5 is 0.2, and 0.4 times 0.25 is
    // 0.1.
    EXPECT_FLOAT_EQ(device->gainOf(half), 0.2f);
    EXPECT_FLOAT_EQ(device->gainOf(quarter), 0.1f);
}

TEST_F(AudioSourceTest, BadScalesAndVolumesAreReportedAndSafe) {
    AudioSource& source = makeSource();
    LogCapture log;
    // A scale that is negative or not finite is refused outright: one error each and no voice
    // started. That differs from a scale above 1, which plays with its gain capped.
    for (float scale : {-0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        source.playOneShot(blip, scale);
    EXPECT_EQ(calls(Call::Start), 0);
    EXPECT_EQ(log.count(LogLevel::Error, "not a scale"), 3);
    // A volume out of range is clamped to the nearer end, with an error, rather than refused.
    source.setVolume(1.7f);
    EXPECT_EQ(source.volume(), 1.f);
    source.setVolume(-1.f);
    EXPECT_EQ(source.volume(), 0.f);
    // NaN has no nearer end and falls back to full volume. The volume was 0 just before, so
    // reading 1 shows the fallback and not a kept old value.
    source.setVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(source.volume(), 1.f);
    EXPECT_EQ(log.count(LogLevel::Error, "outside 0 to 1"), 3);
    // A disabled source plays nothing, and says so.
    source.setEnabled(false);
    source.playOneShot(blip);
    source.playMusic(tune);
    EXPECT_EQ(calls(Call::Start), 0);
    EXPECT_EQ(log.count(LogLevel::Error, "disabled"), 2);
}

TEST_F(AudioSourceTest, OneShotsOverlapUntilTheirClipsEnd) {
    AudioSource& source = makeSource();
    source.playOneShot(blip, 1.f);
    // Steps one frame of half a second, so the next two shots start at 0.5 s while the first has
    // half its second left.
    step(1, 0.5f);
    source.playOneShot(blip, 0.5f);
    source.playOneShot(blip, 1.f / 3.f);
    EXPECT_EQ(source.oneShotsPlaying(), 3);
    EXPECT_EQ(device->activeCount(), 3);
    step(1, 0.6f);  // the first has played its second
    EXPECT_EQ(source.oneShotsPlaying(), 2);
    // The clock now stands at 1.6 s, and the two later shots, started at 0.5 s, were due to end at
    // 1.5 s.
    step(1, 0.5f);
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    // Shots that ran out are dropped without a Stop call, so the single Stop counted at the end of
    // the test belongs to the replaced shot alone.
    EXPECT_EQ(calls(Call::Stop), 0);

    // More plays than the source holds: the oldest makes room, the rest sound on.
    for (int i = 0; i < AudioSource::kMaxOneShots; ++i) source.playOneShot(blip);
    // Each play adds one Start entry, so counting kMaxOneShots entries back from the end lands on
    // the first play of this batch.
    const Voice oldest = device->entries[device->entries.size() - AudioSource::kMaxOneShots].voice;
    source.playOneShot(tune);
    EXPECT_EQ(source.oneShotsPlaying(), AudioSource::kMaxOneShots);
    EXPECT_FALSE(device->active(oldest));
    EXPECT_EQ(calls(Call::Stop), 1);
}

TEST_F(AudioSourceTest, MuteSilencesEverythingAndUnmuteBringsBackWhatStillSounds) {
    AudioSource& source = makeSource();
    source.setVolume(0.8f);
    source.playMusic(tune, true);
    const Voice music = lastStart();
    source.playOneShot(blip, 0.5f);
    const Voice shot = lastStart();
    source.setMute(true);
    EXPECT_TRUE(source.mute());
    EXPECT_EQ(device->gainOf(music), 0.f);
    EXPECT_EQ(device->gainOf(shot), 0.f);
    // Plays while muted start silent; volume changes keep them silent.
    source.playOneShot(blip, 1.f);
    const Voice mutedShot = lastStart();
    EXPECT_EQ(device->gainOf(mutedShot), 0.f);
    source.setVolume(1.f);
    EXPECT_EQ(device->gainOf(shot), 0.f);
    // Half a second leaves all three voices alive: the quarter-second tune loops, and both shots
    // last a full second.
    step(1, 0.5f);
    source.setMute(false);
    // Unmuting works from the volume set during the mute, which is 1, not the 0.8 in force when
    // the mute began. Each shot's own scale is applied again on top.
    EXPECT_FLOAT_EQ(device->gainOf(music), 1.f);
    EXPECT_FLOAT_EQ(device->gainOf(shot), 0.5f);
    EXPECT_FLOAT_EQ(device->gainOf(mutedShot), 1.f);
    // Setting the switch it already has is no call on the device.
    const auto before = device->entries.size();
    source.setMute(false);
    EXPECT_EQ(device->entries.size(), before);
}

// Runs each list of operations on a new source, then checks the state it reports against what
// reached the device. Requests that make no sense in the current state, such as a second pause or
// a resume after stop, must not be passed on.
TEST_F(AudioSourceTest, MusicSlotFollowsItsStateMachine) {
    enum Op { Play, PlayOnce, Pause, Resume, Stop, Wait };
    struct Case {
        const char* what;
        std::vector<Op> ops;
        MusicState state;
        int devicePauses;
        int deviceResumes;
    };
    // Waiting tells looped and single music apart. One 0.3 s wait ends a 0.25 s single pass, while
    // a paused pass outlasts two of them and ends only after a resume and a further wait.
    const Case cases[] = {
        {"fresh", {}, MusicState::Stopped, 0, 0},
        {"pause or resume while stopped", {Pause, Resume}, MusicState::Stopped, 0, 0},
        {"play", {Play}, MusicState::Playing, 0, 0},
        {"looping music plays on", {Play, Wait, Wait}, MusicState::Playing, 0, 0},
        {"pause", {Play, Pause}, MusicState::Paused, 1, 0},
        {"pause twice", {Play, Pause, Pause}, MusicState::Paused, 1, 0},
        {"resume", {Play, Pause, Resume}, MusicState::Playing, 1, 1},
        {"resume while playing", {Play, Resume}, MusicState::Playing, 0, 0},
        {"stop while paused", {Play, Pause, Stop}, MusicState::Stopped, 1, 0},
        {"resume after stop", {Play, Stop, Resume}, MusicState::Stopped, 0, 0},
        {"a single pass ends by itself", {PlayOnce, Wait}, MusicState::Stopped, 0, 0},
        {"a paused single pass waits", {PlayOnce, Pause, Wait, Wait}, MusicState::Paused, 1, 0},
        {"and ends after resuming", {PlayOnce, Pause, Wait, Resume, Wait}, MusicState::Stopped, 1, 1},
        {"pause after a single pass ended", {PlayOnce, Wait, Pause}, MusicState::Stopped, 0, 0},
    };
    for (const Case& c : cases) {
        // Drops the previous case's entries, including any made while its source was shut down, so
        // the pause and resume counts start from zero.
        device->entries.clear();
        AudioSource& source = makeSource();
        for (Op op : c.ops) {
            switch (op) {
                case Play:
                    source.playMusic(tune, true);
                    break;
                case PlayOnce:
                    source.playMusic(tune, false);
                    break;
                case Pause:
                    source.pauseMusic();
                    break;
                case Resume:
                    source.resumeMusic();
                    break;
                case Stop:
                    source.stopMusic();
                    break;
                case Wait:
                    step(1, 0.3f);
                    break;  // longer than the tune
            }
        }
        EXPECT_EQ(source.musicState(), c.state) << c.what;
        EXPECT_EQ(source.musicClip() != nullptr, c.state != MusicState::Stopped) << c.what;
        // A paused voice still counts as active on the device; only stopped music leaves none.
        EXPECT_EQ(device->activeCount(), c.state == MusicState::Stopped ? 0 : 1) << c.what;
        EXPECT_EQ(calls(Call::Pause), c.devicePauses) << c.what;
        EXPECT_EQ(calls(Call::Resume), c.deviceResumes) << c.what;
        // Destroys this case's source, which ends its music. A looping tune left over would
        // otherwise add to activeCount() in the next case.
        FrameLoop::shutdown();
    }
}

TEST_F(AudioSourceTest, NewMusicReplacesTheOldAndDisablingStopsEverything) {
    AudioSource& source = makeSource();
    source.playMusic(tune, true);
    const Voice first = lastStart();
    // Starting music while music plays stops the old voice first, as there is one music slot.
    source.playMusic(blip, true);
    EXPECT_FALSE(device->active(first));
    EXPECT_EQ(source.musicClip(), &blip);
    source.playOneShot(blip);
    // Deactivating the object disables its source, which must end the looping music and the
    // one-shot together.
    source.gameObject().setActive(false);
    EXPECT_EQ(source.musicState(), MusicState::Stopped);
    EXPECT_EQ(device->activeCount(), 0);
}

TEST_F(AudioSourceTest, VoicesOfAReplacedDeviceAreLeftAlone) {
    AudioSource& source = makeSource();
    source.playMusic(tune, true);
    source.playOneShot(blip);
    auto next = std::make_unique<RecordingAudioDevice>();
    // The reference is taken before ownership moves to Audio, so the test can go on inspecting the
    // new device.
    RecordingAudioDevice& replacement = *next;
    // The new device hands out the same slot numbers; none of them may be taken for the old voices.
    const Voice stranger = replacement.start(blip, 0.7f, true);
    Audio::setDevice(std::move(next));
    device = &replacement;
    // Shots started on the old device no longer count as playing, though no time has passed.
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    source.setVolume(0.5f);
    source.stopMusic();
    // Had the source mistaken this voice for its music, setVolume would have changed the gain from
    // 0.7 and stopMusic would have ended it.
    EXPECT_FLOAT_EQ(replacement.gainOf(stranger), 0.7f);
    EXPECT_TRUE(replacement.active(stranger));
}

}  // namespace
