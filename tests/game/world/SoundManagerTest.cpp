// The sound service against a device that writes down every call: overlap
// slots and their volumes, the stored mute and music switches, and the one
// service that outlives scene loads.

#include "EngineTest.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Queries.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TempDataFolder.h"
#include "game/world/FeedbackTemplates.h"
#include "game/world/SoundManager.h"

#include <functional>
#include <memory>
#include <vector>

using namespace engine;
using Call = RecordingAudioDevice::Call;
using State = SoundManager::PlayingState;

namespace {

// Gives each test a recording device, two silent clips and lists of the raised events, so a test
// can compare what the service believes with what reached the device.
class SoundManagerTest : public EngineTest {
protected:
    // Not owned: Audio holds the device. The pointer is good until the next setDevice call, so
    // installDevice renews it each time.
    RecordingAudioDevice* device = nullptr;
    // 100 samples a second: exactly one second, so a slot frees after 0.7 s.
    AudioClip coin{"coin", 100, std::vector<float>(100, 0.f)};
    // 400 samples at 100 a second: a tune of 4 s.
    AudioClip tune{"tune", 100, std::vector<float>(400, 0.f)};
    // True here means muted, while true in musicEvents means music is on. The stored preferences
    // follow the same two senses.
    std::vector<bool> muteEvents;
    std::vector<bool> musicEvents;

    // The device goes in before a test makes its service. The events are static, so they are
    // cleared first to drop subscribers left from elsewhere; otherwise a toggle would reach those
    // too.
    void SetUp() override {
        EngineTest::SetUp();
        installDevice();
        SoundManager::MuteStatusChanged.clear();
        SoundManager::MusicStatusChanged.clear();
        SoundManager::MuteStatusChanged.subscribe([this](bool muted) { muteEvents.push_back(muted); });
        SoundManager::MusicStatusChanged.subscribe([this](bool on) { musicEvents.push_back(on); });
    }
    // The engine is torn down first, while the recording device is still in place; the device goes
    // last.
    void TearDown() override {
        EngineTest::TearDown();
        // The subscribed lambdas capture this fixture, and the static events live longer than it
        // does. Left in place, they would be called on a destroyed object.
        SoundManager::MuteStatusChanged.clear();
        SoundManager::MusicStatusChanged.clear();
        Audio::setDevice(nullptr);
    }

    void installDevice() {
        auto recording = std::make_unique<RecordingAudioDevice>();
        // Taken before the move below, which leaves the unique_ptr empty.
        device = recording.get();
        Audio::setDevice(std::move(recording));
    }
    // Makes an object with an audio source and the service on it, the source first. The coin clip
    // is lent from the fixture, with its count of running plays at 0. Tests that need the
    // service's first frame to have run call step() afterwards.
    SoundManager& makeService(const char* name = "SoundManager") {
        GameObject& object = GameObject::create(name);
        object.addComponent<AudioSource>();
        SoundManager& service = object.addComponent<SoundManager>();
        service.soundCurrency = {&coin, 0};
        return service;
    }
    int starts() const {
        int n = 0;
        // The comparison adds 1 for a Start entry and 0 for another call.
        for (const auto& e : device->entries) n += e.call == Call::Start;
        return n;
    }

    // As a fixture member it is made before SetUp and destroyed after TearDown, so it covers the
    // whole test.
    TempDataFolder data;
};

TEST_F(SoundManagerTest, OverlappingPlaysShareOutVolumeUpToSevenAndFreeTheirSlotsAfterSeventyPercent) {
    using Play = std::function<void(SoundManager&, SoundManager::Sound&)>;
    // Both ways of starting a sound must share the same slots and volumes, so one body checks them
    // in turn.
    const struct {
        const char* how;
        Play play;
    } ways[] = {
        {"PlaySound", [](SoundManager& s, SoundManager::Sound& sound) { s.PlaySound(sound, true, 1.f); }},
        {"CRPlaySound started by the caller",
         [](SoundManager& s, SoundManager::Sound& sound) { s.startRoutine(s.CRPlaySound(sound, true, 1.f)); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // The service lasts, and a second one destroys itself, so the engine is shut down before
        // each way makes its own. The fresh device starts with no recorded calls.
        FrameLoop::shutdown();
        installDevice();
        SoundManager& service = makeService();
        SoundManager::Sound& sound = service.soundCurrency;
        step();

        for (int i = 0; i < 8; ++i) way.play(service, sound);
        const std::vector<float> gains = device->startGains();
        ASSERT_EQ(gains.size(), 7u);  // the eighth overlapping play is skipped
        for (std::size_t n = 0; n < gains.size(); ++n) EXPECT_FLOAT_EQ(gains[n], 1.f / static_cast<float>(n + 1));
        EXPECT_EQ(sound.simultaneousPlayCount, 7);

        step(6);  // 0.6 s: every slot still held
        // The count is still 7 here, so this play is skipped and the number of starts does not
        // move.
        way.play(service, sound);
        EXPECT_EQ(starts(), 7);
        step(2);  // 0.8 s: all free again, and the next play is at full volume
        EXPECT_EQ(sound.simultaneousPlayCount, 0);
        way.play(service, sound);
        EXPECT_FLOAT_EQ(device->startGains().back(), 1.f);
    }
}

TEST_F(SoundManagerTest, WithoutAutoScaleEveryPlayIsAtTheMaximumScale) {
    SoundManager& service = makeService();
    // With sharing on, the later plays would be quieter than 0.5. Without it the gains stay level,
    // yet each play still takes a slot.
    for (int i = 0; i < 3; ++i) service.PlaySound(service.soundCurrency, false, 0.5f);
    EXPECT_EQ(device->startGains(), (std::vector<float>{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(service.soundCurrency.simultaneousPlayCount, 3);
}

TEST_F(SoundManagerTest, FreshInstallIsUnmutedWithMusicOnAndStoresNothing) {
    SoundManager& service = makeService();
    step();
    EXPECT_FALSE(SoundManager::IsMuted());
    EXPECT_FALSE(SoundManager::IsMusicOff());
    ASSERT_TRUE(service.audioSource);
    EXPECT_FALSE(service.audioSource->mute());
    // Reading the defaults must not write them, so both keys stay absent.
    EXPECT_FALSE(Settings::hasKey("MutePreference"));
    EXPECT_FALSE(Settings::hasKey("MusicPreference"));
}

TEST_F(SoundManagerTest, AStoredMuteSilencesTheChannelFromTheStart) {
    // Stored before the service is made, so the service finds it while starting up.
    Settings::setInt("MutePreference", SoundManager::MUTED);
    SoundManager& service = makeService();
    step();
    ASSERT_TRUE(service.audioSource);
    EXPECT_TRUE(service.audioSource->mute());
}

TEST_F(SoundManagerTest, ToggleMuteStoresRaisesAndMutesAndSetMuteStoresNothing) {
    SoundManager& service = makeService();
    step();

    service.ToggleMute();
    // Reopened so that the value is read back from storage, showing that the toggle really saved
    // it. The fallback of -1 tells a missing key from a stored 0.
    Settings::reopen();
    EXPECT_EQ(Settings::getInt("MutePreference", -1), 1);
    EXPECT_EQ(muteEvents, std::vector<bool>{true});
    EXPECT_TRUE(service.audioSource->mute());
    EXPECT_TRUE(SoundManager::IsMuted());

    service.ToggleMute();
    EXPECT_EQ(Settings::getInt("MutePreference", -1), 0);
    EXPECT_EQ(muteEvents, (std::vector<bool>{true, false}));
    EXPECT_FALSE(service.audioSource->mute());

    // SetMute acts on the audio source alone: the stored value stays 0 and no third event is
    // raised.
    service.SetMute(true);
    EXPECT_TRUE(service.audioSource->mute());
    EXPECT_EQ(Settings::getInt("MutePreference", -1), 0);
    EXPECT_EQ(muteEvents.size(), 2u);
}

TEST_F(SoundManagerTest, ToggleMusicPausesAndResumesTheTuneAndStoresTheSwitch) {
    SoundManager& service = makeService();
    step();
    // The service keeps its own music state beside the source's, so the steps below check both.
    const SoundManager::Sound music{&tune, 0};
    service.PlayMusic(music, true);
    ASSERT_EQ(service.musicState, State::Playing);
    EXPECT_EQ(service.audioSource->musicState(), MusicState::Playing);

    service.ToggleMusic();  // on → off
    EXPECT_EQ(Settings::getInt("MusicPreference", -1), 0);
    EXPECT_TRUE(SoundManager::IsMusicOff());
    EXPECT_EQ(service.musicState, State::Paused);
    EXPECT_EQ(service.audioSource->musicState(), MusicState::Paused);
    EXPECT_EQ(musicEvents, std::vector<bool>{false});

    const int startsBefore = starts();
    // The refused play also leaves the paused tune as it was, so the next toggle can resume it.
    service.PlayMusic(music, true);  // switched off: nothing starts
    EXPECT_EQ(starts(), startsBefore);
    EXPECT_EQ(service.musicState, State::Paused);

    service.ToggleMusic();  // off → on
    EXPECT_EQ(Settings::getInt("MusicPreference", -1), 1);
    EXPECT_EQ(service.musicState, State::Playing);
    EXPECT_EQ(service.audioSource->musicState(), MusicState::Playing);
    EXPECT_EQ(musicEvents, (std::vector<bool>{false, true}));
}

// Resume works only from Paused and pause only from Playing. Elsewhere they change nothing, so
// callers need not check the state first.
TEST_F(SoundManagerTest, MusicStatesMoveOnlyAlongTheirTransitions) {
    SoundManager& service = makeService();
    step();
    service.ResumeMusic();  // Stopped: resume does nothing
    EXPECT_EQ(service.musicState, State::Stopped);
    service.PauseMusic();
    EXPECT_EQ(service.musicState, State::Stopped);

    service.PlayMusic({&tune, 0}, false);
    service.ResumeMusic();  // already playing
    EXPECT_EQ(service.musicState, State::Playing);
    service.PauseMusic();
    service.PauseMusic();
    EXPECT_EQ(service.musicState, State::Paused);
    service.StopMusic();
    EXPECT_EQ(service.musicState, State::Stopped);
    EXPECT_EQ(service.audioSource->musicState(), MusicState::Stopped);

    // Switching music back on resumes a paused tune but does not restart a stopped one.
    service.ToggleMusic();  // off while stopped: nothing to pause
    service.ToggleMusic();  // on again: nothing to resume
    EXPECT_EQ(service.musicState, State::Stopped);
}

TEST_F(SoundManagerTest, TheFirstServiceOutlivesSceneLoadsAndALaterOneDestroysItself) {
    // The builder makes a service on each load, so the second load brings a rival to the surviving
    // one.
    SceneManager::registerScene("Game", [](Scene&) {
        GameObject& object = GameObject::create("SoundManager");
        object.addComponent<AudioSource>();
        object.addComponent<SoundManager>();
    });
    SceneManager::loadSceneNow("Game");
    step();
    // The reference tests false once its object is destroyed, which makes the check after the
    // second load meaningful.
    ObjectRef<SoundManager> first = SoundManager::Instance();
    ASSERT_TRUE(first);
    first->soundCurrency = {&coin, 0};
    first->PlaySound(first->soundCurrency, true, 1.f);

    SceneManager::LoadScene("Game");
    // These frames let the requested load happen and the extra service go. They also count towards
    // the slot: 0.2 s here and 0.6 s below pass the 0.7 s mark.
    step(2);
    ASSERT_TRUE(first);
    EXPECT_EQ(SoundManager::Instance(), first.get());
    EXPECT_EQ(countAll<SoundManager>(), 1);

    // The slot taken before the load is still freed on time.
    step(6);
    EXPECT_EQ(first->soundCurrency.simultaneousPlayCount, 0);
    first->PlaySound(first->soundCurrency, true, 1.f);
    // Full volume shows the slot is free; with it still held, this play would start at half.
    EXPECT_FLOAT_EQ(device->startGains().back(), 1.f);
}

TEST_F(SoundManagerTest, DefaultSoundsComeFromTheBankByRole) {
    // The bank must be filled before AssignSounds looks up its clips.
    SoundBank::synthesize();
    SoundManager& service = makeService();
    FeedbackTemplates::AssignSounds(service);
    const struct {
        // References, so the loop reads the service's own fields and not copies.
        const SoundManager::Sound& sound;
        const char* clip;
    } roles[] = {
        {service.soundButton, "click"},
        {service.soundCurrency, "coin"},
        {service.soundRewarded, "fanfare"},
        {service.soundPlayerDeath, "thud"},
        {service.soundEndMultiplierPassed, "chime_up"},
        {service.soundObstaclePass, "whoosh"},
    };
    for (const auto& role : roles) {
        ASSERT_NE(role.sound.clip, nullptr) << role.clip;
        EXPECT_EQ(role.sound.clip->name(), role.clip);
        EXPECT_GT(role.sound.clip->length(), 0.f) << role.clip;
        EXPECT_EQ(role.sound.simultaneousPlayCount, 0);
    }
    SoundBank::release();
}

}  // namespace
