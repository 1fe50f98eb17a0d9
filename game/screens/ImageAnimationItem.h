#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

/// A pooled flying icon of the reward animator.
class ImageAnimationItem : public engine::Component {
public:
    /// The icon's image.
    engine::ObjectRef<engine::Image> Img;
    /// Its rectangle.
    engine::ObjectRef<engine::RectTransform> Tr;
};
