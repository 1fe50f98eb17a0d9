#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Pelkin::Shop::UI {

/// Sizes a page's grid cells every frame so `line` × `column` square cells
/// fill the container whatever the screen's shape.
class DynamicGridLayoutGroupCanvas : public engine::Component {
public:
    int line = 3;
    int column = 3;
    engine::ObjectRef<engine::GridLayoutGroup> gridLayoutGroup;
    /// The rectangle to fill; the enclosing canvas's when unset.
    engine::ObjectRef<engine::RectTransform> containerRectTransform;

    /// Square side of a cell for a container of `size` (the smaller of the fitting width and height).
    static float CellSide(glm::vec2 size, const engine::GridLayoutGroup& grid, int line, int column);

protected:
    void Start() override;
    void Update() override;

private:
    void FindContainer();
};

}  // namespace Pelkin::Shop::UI
