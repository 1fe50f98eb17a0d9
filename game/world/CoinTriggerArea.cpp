/*
 * Passes a trigger contact on to the coin, whichever collider entered.
 */
#include "game/world/CoinTriggerArea.h"

#include "game/world/Coin.h"

void CoinTriggerArea::OnTriggerEnter(engine::Collider&) {
    if (_coin) _coin->OnPlayerTouch();
}
