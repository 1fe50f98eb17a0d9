/*
 * Keeps the row of key icons, whose isKeyEnable flags are the only record of how many keys are
 * left. SetKeys switches spent icons back on before making new ones, UseAKey switches off the
 * first usable one, and Dispose empties the row.
 */
#include "game/chestroom/KeyArea.h"

#include "game/chestroom/KeyVisual.h"

namespace Pelkin::Meta::RVModules {

void KeyArea::SetKeys(int numberOfKey) {
    int n = numberOfKey;
    for (const engine::ObjectRef<KeyVisual>& ref : keys) {
        if (n == 0) break;
        KeyVisual* key = ref.get();
        if (key && !key->isKeyEnable) {
            key->Enable();
            --n;
        }
    }
    // On a first visit the list is empty, so asking for 3 makes 3 icons. When 3 spent icons have
    // just been refilled, n is 0 and this is -3, so the loop makes none.
    const int missing = n - static_cast<int>(keys.size());
    for (int i = 0; i < missing; ++i) {
        KeyVisual* key = engine::Instantiate(keyTemplate, &transform());
        if (!key) return;
        keys.emplace_back(key);
        key->Enable();
    }
}

bool KeyArea::UseAKey() {
    for (const engine::ObjectRef<KeyVisual>& ref : keys)
        if (KeyVisual* key = ref.get(); key && key->isKeyEnable) {
            key->Disable();
            return true;
        }
    return false;
}

bool KeyArea::IsAKeyAvailable() const {
    for (const engine::ObjectRef<KeyVisual>& ref : keys)
        if (const KeyVisual* key = ref.get(); key && key->isKeyEnable) return true;
    return false;
}

void KeyArea::Dispose() {
    for (const engine::ObjectRef<KeyVisual>& ref : keys)
        if (KeyVisual* key = ref.get()) key->Dispose();
    keys.clear();
    keys.shrink_to_fit();
}

}  // namespace Pelkin::Meta::RVModules
