#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"

namespace Pelkin::Meta::RVModules {

/// The coin balance shown in the chest room: follows the stored coins and counts up to each new balance with
/// a punch of its icon, so the player sees every chest's reward arrive.
class CoinBalance : public engine::Component {
public:
    /// The number.
    engine::ObjectRef<engine::Label> label;
    /// The coin icon, punched when a count starts; optional.
    engine::ObjectRef<engine::Transform> icon;
    /// Seconds of one count.
    float countSeconds = 0.6f;

    /// The number on the label now.
    int Shown() const { return _shown; }
    /// Shows the stored balance at once, without counting.
    void Snap();

protected:
    /// Opening the room shows the balance as it is; only what comes in while it is open counts up.
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Write(int value);
    void SetValue(float value);

    int _target = 0;
    int _shown = -1;
    float _value = 0.f;
    engine::Tween _count, _punch;
};

}  // namespace Pelkin::Meta::RVModules
