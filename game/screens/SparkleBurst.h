#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <vector>

/// A small burst around a prize: a glow swells in behind it and then breathes, and sparkles fly out from its
/// centre and twinkle where they land. It plays from the start each time its object is shown and stops when
/// the object is hidden.
class SparkleBurst : public engine::Component {
public:
    /// The glow behind the prize (scaled as a whole); optional.
    engine::ObjectRef<engine::Transform> glow;
    /// The sparkles, each placed (anchored position) where its flight ends.
    std::vector<engine::ObjectRef<engine::RectTransform>> sparkles;
    /// Seconds of a sparkle's flight out.
    float flightDuration = 0.5f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<glm::vec2> _ends;
    std::vector<engine::Tween> _tweens;
};
