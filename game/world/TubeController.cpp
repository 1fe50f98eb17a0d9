#include "game/world/TubeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/world/PlayerController.h"

#include <cmath>

void TubeController::Awake() {
    _currentSkin = FirstLevelSkin;
    if (!ReferencePoint)
        if (PlayerController* player = PlayerController::Instance()) ReferencePoint = &player->transform();
    PositionTubes();
}

void TubeController::Update() { PositionTubes(); }

void TubeController::ApplySkin(const engine::MaterialPtr& material) {
    _currentSkin = material;
    for (auto& tube : _placedTubeList)
        if (tube && tube->Renderer) tube->Renderer->setSharedMaterial(material);
}

void TubeController::ApplyRandomSkin() {
    if (RandomTubeSkins.empty()) return;
    ApplySkin(
        RandomTubeSkins[static_cast<std::size_t>(engine::Random::range(0, static_cast<int>(RandomTubeSkins.size())))]);
}

void TubeController::PositionTubes() {
    if (!ReferencePoint || TubeLength <= 0.f) return;
    const float z = ReferencePoint->position().z;
    const float L = TubeLength;
    const float aligned = z >= 0.f ? L * std::trunc(z / L) : -L - std::trunc(-z / L) * L;
    if (aligned == _alignedReferencePosition) return;
    _alignedReferencePosition = aligned;

    float p = aligned;
    while (p > z - BackwardDistance) p -= L;
    std::size_t i = 0;
    while (p + L < z + ForwardDistance) {
        while (i >= _placedTubeList.size()) {
            Tube* tube = engine::Instantiate(TubeTemplate, &transform());
            if (!tube) return;
            if (tube->Renderer) tube->Renderer->setSharedMaterial(_currentSkin);
            _placedTubeList.emplace_back(tube);
        }
        if (Tube* tube = _placedTubeList[i].get()) {
            tube->transform().setPosition({TubesPosition.x, TubesPosition.y, p});
            tube->gameObject().setActive(true);
        }
        p += L;
        ++i;
    }
    for (; i < _placedTubeList.size(); ++i)
        if (Tube* tube = _placedTubeList[i].get()) tube->gameObject().setActive(false);
}
