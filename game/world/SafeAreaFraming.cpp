/*
 * Each frame, shifts the camera's lens by the offset of the safe area's centre from the screen's
 * centre.
 */
#include "game/world/SafeAreaFraming.h"

#include "engine/ui/SafeArea.h"
#include "engine/ui/UiSystem.h"

void SafeAreaFraming::LateUpdate() {
    engine::Camera* camera = Camera.get();
    if (!camera) return;
    const glm::vec2 screen(engine::UiSystem::screenSize());
    if (screen.x <= 0.f || screen.y <= 0.f) return;
    const glm::vec2 half = screen * 0.5f;
    // Measured in half screens: a centre at 550 of 1000 gives 50 / 500 = 0.1.
    camera->lensShift = (engine::SafeArea::rectFor(screen).center() - half) / half;
}
