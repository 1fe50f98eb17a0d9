/*
 * The banner height comes in dp, so it is scaled to the current screen's pixels before being
 * reserved.
 */
#include "game/screens/BannerSpace.h"

#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"
#include "game/sdkfacade/Gravlet.h"

void BannerSpace::Update() {
    const glm::vec2 screen(engine::UiSystem::screenSize());
    engine::SafeArea::setBottomReserve(Gravlet::BannerHeightDp() * engine::SafeArea::pixelsPerDp(screen));
}
