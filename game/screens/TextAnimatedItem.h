#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

/// A pooled "+ amount" text of the reward animator.
class TextAnimatedItem : public engine::Component {
public:
    /// The text's label.
    engine::ObjectRef<engine::Label> Text;
    /// Its rectangle.
    engine::ObjectRef<engine::RectTransform> Tr;
    /// The rise and the fade of the current flight; killed when the text goes back to its pool, so a
    /// reused text is never driven by a previous flight.
    engine::Tween Rise, Fade;
};
