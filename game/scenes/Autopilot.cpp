#include "game/scenes/Autopilot.h"

#include "game/world/FinishLineMultiplier.h"
#include "game/world/LevelManager.h"
#include "game/world/ObstacleCubes.h"
#include "game/world/PlayerController.h"

#include <cmath>

namespace {

float Wrap180(float degrees) {
    const float d = std::fmod(degrees + 180.f, 360.f);
    return (d < 0.f ? d + 360.f : d) - 180.f;
}

}  // namespace

void Autopilot::Update() {
    PlayerController* player = PlayerController::Instance();
    LevelManager* level = LevelManager::Instance();
    if (!player || !level) return;
    const float z = player->PositionInLevel();
    for (const auto& placed : level->PlacedObstacles()) {
        const Obstacle* obstacle = placed.get();
        if (!obstacle || obstacle->transform().position().z + 2.f < z) continue;
        Steer(*player, TargetAngle(*obstacle, player->Angle()));
        return;
    }
    if (!level->PlacedFinish()) return;
    gates.clear();
    level->PlacedFinish()->gameObject().getComponentsInChildren(gates);
    for (const FinishLineMultiplier* gate : gates)
        if (gate->transform().position().z + 1.f >= z) {
            Steer(*player, gate->_container->transform().eulerAngles().z);
            return;
        }
}

void Autopilot::Steer(PlayerController& player, float angle) {
    player.SetRotation(player.Angle() + Wrap180(angle - player.Angle()));
}

float Autopilot::TargetAngle(const Obstacle& obstacle, float current) {
    const float base = obstacle._container->eulerAngles().z;
    const auto* cubes = dynamic_cast<const ObstacleCubes*>(&obstacle);
    if (!cubes) return base;
    const auto& parts = cubes->_cubeList;
    const int n = static_cast<int>(parts.size());
    const auto lowered = [&](int i) {
        return !parts[static_cast<std::size_t>((i + n) % n)]->gameObject().activeSelf();
    };
    float best = base;
    int bestScore = -1;
    float bestDistance = 1e9f;
    for (int i = 0; i < n; ++i) {
        if (!lowered(i)) continue;
        const float angle = base + 22.5f * static_cast<float>(i);
        const int score = lowered(i - 1) + lowered(i + 1);
        const float distance = std::fabs(Wrap180(angle - current));
        if (score > bestScore || (score == bestScore && distance < bestDistance)) {
            best = angle;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return best;
}
