#pragma once

#include <string_view>

namespace engine {

/// The standard easing set. `Default` resolves to OutQuad for a tween and to
/// Linear for a sequence.
enum class Ease : unsigned char {
    Default,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased fraction of `ease` at progress `p`; p is clamped to [0, 1] and the
/// ends give exactly 0 and 1. `Default` evaluates as OutQuad. Pure.
float evaluateEase(Ease ease, float p);

/// The ease with this name ("OutQuad", "EaseOutQuad", "InOutSine"...), or
/// `fallback` (with a warning line) for an unknown name.
Ease easeFromName(std::string_view name, Ease fallback = Ease::OutQuad);

}  // namespace engine
