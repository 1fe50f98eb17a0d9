/*
 * Models a fixed pool of voices by the clock alone, with no sound and no per-frame work. start
 * fills a slot with the clip's length and the current time; find then works out on demand whether
 * a handle still names a living voice. setGain, pause, resume and stop go through find, so a
 * handle whose voice has ended does nothing.
 */
#include "engine/audio/SilentAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <utility>

namespace engine {

const SilentAudioDevice::Slot* SilentAudioDevice::find(Voice voice) const {
    if (voice.slot < 0 || voice.slot >= kVoices) return nullptr;
    const Slot& s = slots[static_cast<std::size_t>(voice.slot)];
    if (!s.busy || s.serial != voice.serial) return nullptr;
    if (s.loop || s.paused) return &s;
    // Time running backwards is an engine reset: whatever played before it has ended.
    const double sinceResume = Time::realtimeSinceStartup() - s.resumedAt;
    // Example: a 2 s clip paused after 0.5 s has playedBeforePause 0.5, so it ends 1.5 s after it
    // is resumed.
    if (sinceResume < 0.0 || s.playedBeforePause + sinceResume >= s.length) return nullptr;
    return &s;
}

Voice SilentAudioDevice::start(const AudioClip& clip, float gain, bool loop) {
    for (int i = 0; i < kVoices; ++i) {
        if (find(Voice{i, slots[static_cast<std::size_t>(i)].serial})) continue;
        Slot& s = slots[static_cast<std::size_t>(i)];
        // The new serial makes handles to the slot's earlier voice fail in find.
        s.serial += 1;
        s.clipId = clip.id();
        s.busy = true;
        s.loop = loop;
        s.paused = false;
        s.gain = gain;
        s.length = clip.length();
        s.playedBeforePause = 0.0;
        s.resumedAt = Time::realtimeSinceStartup();
        return Voice{i, s.serial};
    }
    return {};
}

void SilentAudioDevice::setGain(Voice voice, float gain) {
    if (Slot* s = find(voice)) s->gain = gain;
}

void SilentAudioDevice::pause(Voice voice) {
    Slot* s = find(voice);
    if (!s || s->paused) return;
    // Adds the stretch since the last start or resume. resumedAt is out of date while paused, so
    // find must return for paused slots before it reads the clock.
    s->playedBeforePause += Time::realtimeSinceStartup() - s->resumedAt;
    s->paused = true;
}

void SilentAudioDevice::resume(Voice voice) {
    Slot* s = find(voice);
    if (!s || !s->paused) return;
    s->paused = false;
    s->resumedAt = Time::realtimeSinceStartup();
}

void SilentAudioDevice::stop(Voice voice) {
    if (Slot* s = find(voice)) s->busy = false;
}

bool SilentAudioDevice::active(Voice voice) const { return find(voice) != nullptr; }

void SilentAudioDevice::forget(const AudioClip& clip) {
    for (Slot& s : slots)
        if (s.clipId == clip.id()) s.busy = false;
}

float SilentAudioDevice::gainOf(Voice voice) const {
    const Slot* s = find(voice);
    return s ? s->gain : -1.f;
}

int SilentAudioDevice::activeCount() const {
    int n = 0;
    for (int i = 0; i < kVoices; ++i)
        if (find(Voice{i, slots[static_cast<std::size_t>(i)].serial})) ++n;
    return n;
}

}  // namespace engine
