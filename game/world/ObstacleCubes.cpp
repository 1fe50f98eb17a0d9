/*
 * Set-up switches the container off and prepares the cube slots. Showing switches it on, looks up
 * the pattern for the obstacle type and tells each slot to slide out or stay hidden, then starts
 * the turning for the types that may turn.
 */
#include "game/world/ObstacleCubes.h"

#include "engine/core/GameObject.h"
#include "game/world/ObstacleUtils.h"

#include <algorithm>

void ObstacleCubes::OnInit() {
    if (_container) {
        _container->gameObject().setActive(false);
        // Cube obstacles keep this size: the slots' heights are authored for it.
        _container->setLocalScale(glm::vec3(1.3f));
    }
    for (auto& part : _cubeList)
        if (part) part->Init(*this, _color);
}

void ObstacleCubes::OnShow() {
    if (_container) {
        _container->gameObject().setActive(true);
        _container->setLocalEulerAngles({0.f, 0.f, _angleBase});
    }
    // Fetched once per showing, before the loop, because a random type draws a new pattern on each
    // call.
    const std::span<const int> slots = ObstacleUtils::ObstacleTypeToCubes(_obstacleType);
    const int count = static_cast<int>(_cubeList.size());
    for (int i = 0; i < count; ++i) {
        ObstacleCubePart* part = _cubeList[static_cast<std::size_t>(i)].get();
        if (!part) continue;
        float delay = 0.f;
        // Delays follow the slot number, not the place in the pattern: with 16 slots and 0.05 s,
        // slot 4 waits 0.2 s counter-clockwise and (16 - 1 - 4) * 0.05 = 0.55 s clockwise.
        if (_appearanceType == ObstacleAppearanceType::COUNTER_CLOCKWISE)
            delay = DelayBetweenCubeAppearance * static_cast<float>(i);
        else if (_appearanceType == ObstacleAppearanceType::CLOCKWISE)
            delay = DelayBetweenCubeAppearance * static_cast<float>(count - 1 - i);
        if (std::find(slots.begin(), slots.end(), i) != slots.end())
            part->Show(delay, DurationCubeAppearance);
        else
            part->Hide();
    }
    // Random patterns never turn.
    if (_obstacleType == ObstacleType::CIRCULAR || _obstacleType == ObstacleType::CUBES_RANDOM) return;
    ApplyRotationBehaviour();
}
