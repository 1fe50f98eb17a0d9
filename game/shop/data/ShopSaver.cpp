/*
 * Keeps its object across scene loads and saves on pausing and resuming alike, ignoring the flag.
 */
#include "game/shop/data/ShopSaver.h"

#include "engine/core/GameObject.h"
#include "game/shop/data/Shop.h"

namespace Pelkin::Shop {

void ShopSaver::Start() { engine::DontDestroyOnLoad(gameObject()); }

void ShopSaver::OnApplicationPause(bool) { Shop::SaveProgression(); }

}  // namespace Pelkin::Shop
