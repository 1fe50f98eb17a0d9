#pragma once

#include "engine/ui/FillGeometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

/// Simple shows the whole sprite; Filled shows the part a fill amount reveals.
enum class ImageType { Simple, Filled };

/// A sprite (texture region, distance-field icon or analytic shape) or a
/// plain colour when there is no sprite, stretched over the rectangle.
class Image : public Graphic {
public:
    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    /// Keeps the sprite's aspect inside the rectangle (centred).
    bool preserveAspect = false;
    /// Border of shape sprites (rounded rectangle, circle), drawn over the fill.
    glm::vec4 borderColor{0.f, 0.f, 0.f, 1.f};
    float borderWidth = 0.f;

    /// Revealed fraction of a filled image, 0..1.
    float fillAmount() const { return fill; }
    void setFillAmount(float amount);

    void populate(UiMeshBuilder& builder) override;

private:
    float fill = 1.f;
};

}  // namespace engine
