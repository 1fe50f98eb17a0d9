/*
 * Keeps a pool of tube segments around the reference point and gives them one shared skin. Each
 * Update calls PositionTubes, which lays the pool out again from back to front only when the point
 * enters another segment, adding segments when the pool runs short and switching off those left
 * over. ApplySkin changes the pool, the fog and the camera background together.
 */
#include "game/world/TubeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/world/PlayerController.h"

#include <glm/common.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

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
    // With a null material the segments still lose their skin, but fog and clear colour stay as
    // they were.
    if (!material) return;
    // The haze and what lies beyond it take the skin's colour, so nothing pale blue shows down a gold tube.
    const glm::vec3 fog = FogColorFor(*material);
    engine::RenderSettings::current().fogColor = fog;
    if (engine::Camera* camera = engine::Camera::main()) camera->clearColor = glm::vec4(fog, 1.f);
}

glm::vec3 TubeController::FogColorFor(const engine::Material& skin) {
    // How far the haze is lifted towards white: enough to read as air, little enough to keep the skin's hue.
    constexpr float kLift = 0.22f;
    const engine::Texture* picture = skin.texture.get();
    const glm::vec3 mean = picture ? glm::vec3(picture->averageColor()) : glm::vec3(1.f);
    // A mean of 0.5 with a white skin colour gives 0.5 here and 0.5 + 0.22 * 0.5 = 0.61 after the
    // lift.
    const glm::vec3 base = glm::clamp(mean * glm::vec3(skin.color), 0.f, 1.f);
    return glm::mix(base, glm::vec3(1.f), kLift);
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
    // With L = 25, z = 60 gives 50 and z = -10 gives -25: truncation rounds towards zero, so
    // negative z needs its own formula to land on a boundary behind the point.
    const float aligned = z >= 0.f ? L * std::trunc(z / L) : -L - std::trunc(-z / L) * L;
    if (aligned == _alignedReferencePosition) return;
    _alignedReferencePosition = aligned;

    // For z = 60 and the default distances p steps back from 50 to 25, then segments go at 25, 50
    // and so on up to 275: eleven of them.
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
