#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/chestroom/RewardInfo.h"
#include "game/chestroom/TweenAnimator.h"

namespace Pelkin::Meta::RVModules {

/// The reward revealed over an opened chest: its picture and, when it has a label, the amount.
class ChestHidder : public engine::Component {
public:
    /// Plays "Open".
    engine::ObjectRef<TweenAnimator> animator;
    /// The amount (may be absent).
    engine::ObjectRef<engine::Label> text;
    /// The picture (may be absent).
    engine::ObjectRef<engine::Image> image;

    /// Shows `reward`'s picture in white and its amount as a number.
    void Set(const RewardInfo& reward);
    /// Plays the reveal.
    void Open();

private:
    static constexpr const char* _open = "Open";
};

}  // namespace Pelkin::Meta::RVModules
