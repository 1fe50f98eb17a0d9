/*
 * Keeps clip factories by hashed trigger name and runs one clip at a time. Triggers fired on an
 * inactive object collect in a queue, which the enable hook plays in order.
 */
#include "game/chestroom/TweenAnimator.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstdint>

namespace Pelkin::Meta::RVModules {

int TweenAnimator::StringToHash(std::string_view name) {
    // FNV-1a, folded to a positive int; 0 stays free for "none".
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    const int id = static_cast<int>(h & 0x7fffffffu);
    return id == 0 ? 1 : id;
}

void TweenAnimator::SetClip(std::string_view trigger, Clip clip) {
    const int id = StringToHash(trigger);
    for (Binding& b : _clips)
        if (b.id == id) {
            b.clip = std::move(clip);
            return;
        }
    _clips.push_back({id, std::move(clip)});
}

void TweenAnimator::SetTrigger(int id) {
    if (gameObject().activeInHierarchy()) {
        Play(id);
        return;
    }
    // An id that is already waiting is not queued again, so it plays once on activation.
    if (std::find(_pending.begin(), _pending.end(), id) == _pending.end()) _pending.push_back(id);
}

void TweenAnimator::ResetTrigger(int id) { std::erase(_pending, id); }

void TweenAnimator::OnEnable() {
    // Emptied before the first clip runs, so a clip that sets or resets triggers cannot disturb
    // this loop.
    const std::vector<int> pending = std::move(_pending);
    _pending.clear();
    for (const int id : pending) Play(id);
}

void TweenAnimator::Play(int id) {
    for (const Binding& b : _clips) {
        if (b.id != id || !b.clip) continue;
        // Killed only once a usable clip is found; an unknown id or an empty clip leaves the
        // running one alone.
        if (_running) _running->kill();
        _lastPlayed = id;
        _running.emplace(b.clip());
        return;
    }
}

}  // namespace Pelkin::Meta::RVModules
