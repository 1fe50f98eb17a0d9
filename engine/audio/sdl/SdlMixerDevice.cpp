/*
 * Plays clips through the SDL mixer, one voice to a mixer channel. openSdlMixerDevice starts SDL
 * audio, opens the output and passes the format it got to SdlMixerDevice, which closes both when
 * destroyed. chunkFor converts a clip to that format when first needed and keeps the result until
 * forget; start plays it on the first idle channel.
 */
#include "engine/audio/sdl/SdlMixerDevice.h"

#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr int kChannels = 48;

// Gain 0.5 gives 64 of the mixer's 128 steps. The clamp also keeps negative values out, which
// Mix_Volume would take as a query and leave the level as it was.
int mixerVolume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Each clip is converted to the device's format once (when prepared, or else on
// its first play); the chunk borrows the converted bytes, which live here until
// the clip goes.
struct Prepared {
    std::uint32_t clipId = 0;
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> bytes;
};

class SdlMixerDevice final : public AudioDevice {
public:
    SdlMixerDevice(int frequency, Uint16 format, int channels)
        : deviceFrequency(frequency), deviceFormat(format), deviceChannels(channels) {}

    ~SdlMixerDevice() override {
        // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
        // The sample bytes go last, with the prepared member.
        Mix_HaltChannel(-1);
        for (Prepared& p : prepared) Mix_FreeChunk(p.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL mixer"; }

    Voice start(const AudioClip& clip, float gain, bool loop) override {
        // Null for an empty clip or a failed conversion. Failures are not remembered, so the next
        // play tries again.
        Mix_Chunk* chunk = chunkFor(clip);
        if (chunk == nullptr) return {};
        for (int c = 0; c < kChannels; ++c) {
            if (Mix_Playing(c)) continue;
            // Volume first, so the voice never sounds at the channel's previous level.
            Mix_Volume(c, mixerVolume(gain));
            if (Mix_PlayChannel(c, chunk, loop ? -1 : 0) < 0) return {};
            auto& serial = serials[static_cast<std::size_t>(c)];
            // Raised before use, so a channel's first voice has serial 1 and handles to its
            // earlier voices stop matching.
            return Voice{c, ++serial};
        }
        return {};
    }

    void setGain(Voice voice, float gain) override {
        if (active(voice)) Mix_Volume(voice.slot, mixerVolume(gain));
    }
    void pause(Voice voice) override {
        if (active(voice)) Mix_Pause(voice.slot);
    }
    void resume(Voice voice) override {
        if (active(voice)) Mix_Resume(voice.slot);
    }
    void stop(Voice voice) override {
        if (active(voice)) Mix_HaltChannel(voice.slot);
    }
    bool active(Voice voice) const override {
        // The serial tells this voice from a later one on the same channel; paused channels count as playing.
        return voice.slot >= 0 && voice.slot < kChannels &&
               serials[static_cast<std::size_t>(voice.slot)] == voice.serial && Mix_Playing(voice.slot) != 0;
    }

    void prepare(const AudioClip& clip) override { chunkFor(clip); }

    void forget(const AudioClip& clip) override {
        auto it =
            std::find_if(prepared.begin(), prepared.end(), [&](const Prepared& p) { return p.clipId == clip.id(); });
        if (it == prepared.end()) return;
        Mix_FreeChunk(it->chunk);  // halts the channels still playing it
        // Erased only after the chunk is freed, since a playing channel reads these bytes until
        // then.
        prepared.erase(it);
    }

private:
    Mix_Chunk* chunkFor(const AudioClip& clip) {
        for (const Prepared& p : prepared)
            if (p.clipId == clip.id()) return p.chunk;
        const std::span<const float> samples = clip.samples();
        if (samples.empty()) return nullptr;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate(), deviceFormat,
                              static_cast<Uint8>(deviceChannels), deviceFrequency) < 0)
            return nullptr;
        const int length = static_cast<int>(samples.size_bytes());
        Prepared p;
        p.clipId = clip.id();
        // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult
        // times the input, not just the result.
        p.bytes.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
        std::memcpy(p.bytes.data(), samples.data(), samples.size_bytes());
        cvt.len = length;
        cvt.buf = p.bytes.data();
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
        const int converted = cvt.needed ? cvt.len_cvt : length;
        p.chunk = Mix_QuickLoad_RAW(p.bytes.data(), static_cast<Uint32>(converted));
        if (p.chunk == nullptr) return nullptr;
        // Moving a Prepared hands over the vector's heap buffer without copying it, so the chunk's
        // pointer into bytes survives this move and later growth or erasing. Copying the entry
        // would break that.
        prepared.push_back(std::move(p));
        return prepared.back().chunk;
    }

    int deviceFrequency;
    Uint16 deviceFormat;
    int deviceChannels;
    std::array<std::uint32_t, kChannels> serials{};
    std::vector<Prepared> prepared;
};

}  // namespace

std::unique_ptr<AudioDevice> openSdlMixerDevice(std::string& failure) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        failure = Mix_GetError();
        // Undoes the successful SDL_InitSubSystem above, so a failed open leaves nothing running.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    // The output may have been opened with another rate or channel count than requested, so clips
    // are converted to what is reported here.
    Mix_QuerySpec(&frequency, &format, &channels);
    // The mixer starts with only 8 channels, while start searches kChannels of them.
    Mix_AllocateChannels(kChannels);
    return std::make_unique<SdlMixerDevice>(frequency, format, channels);
}

}  // namespace engine
