/*
 * Keeps an on/off switch as the integer 1 or 0 in the engine's settings; a stored 2 reads as off.
 */
#include "game/adtoken/KivPreferences.h"

#include "engine/storage/Settings.h"

namespace Pelkin::KIV::Internal {

bool KivPreferences::GetBool(const std::string& key, bool defaultValue) {
    return engine::Settings::getInt(key, defaultValue ? 1 : 0) == 1;
}

void KivPreferences::SetBool(const std::string& key, bool value) { engine::Settings::setInt(key, value ? 1 : 0); }

}  // namespace Pelkin::KIV::Internal
