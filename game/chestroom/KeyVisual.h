#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

#include <glm/vec4.hpp>

namespace Pelkin::Meta::RVModules {

/// One room key of the row: a key that pops in when usable and a dimmed slot once spent.
class KeyVisual : public engine::Component {
public:
    /// The slot picture; the icon's own Image when not set.
    engine::ObjectRef<engine::Image> disableImage;
    /// The key picture, scaled in and out.
    engine::ObjectRef<engine::Image> enableImage;
    /// Sprites of a usable and of a spent key.
    engine::SpritePtr keyEnable;
    engine::SpritePtr keyDisable;
    /// Tint of a spent slot.
    glm::vec4 disableColor{1.f, 1.f, 1.f, 0.35f};
    /// Glow behind a usable key.
    engine::ObjectRef<engine::Image> fadeLight;
    /// The key can still be used.
    bool isKeyEnable = false;

    /// Makes the key usable and pops it in.
    void Enable();
    /// Spends the key and shrinks it away.
    void Disable();
    /// Enables a spent key; whether it did.
    bool CanBeEnable();
    /// Spends a usable key; whether it did.
    bool CanBeDisable();
    /// Drops the pictures.
    void Dispose();

protected:
    void Awake() override;
};

}  // namespace Pelkin::Meta::RVModules
