/*
 * Recomputes the cell size from the container each frame, so a resize needs no event. Update also
 * writes the fixed row or column count, keeping the grid's wrapping in line with the counts the
 * side was computed for.
 */
#include "game/shop/ui/DynamicGridLayoutGroupCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Pelkin::Shop::UI {

float DynamicGridLayoutGroupCanvas::CellSide(glm::vec2 size, const engine::GridLayoutGroup& grid, int line,
                                             int column) {
    const float columns = static_cast<float>(std::max(column, 1));
    const float lines = static_cast<float>(std::max(line, 1));
    const engine::Padding& p = grid.padding;
    // For 340 × 250, three by three, with spacing 10 and padding 10 all round, width gives (340 -
    // 40) / 3 = 100 and height (250 - 40) / 3 = 70, so the side is 70. A container too small for
    // its gaps gives 0.
    const float width = (size.x - (grid.spacing.x * (columns - 1.f) + p.left + p.right)) / columns;
    const float height = (size.y - (grid.spacing.y * (lines - 1.f) + p.top + p.bottom)) / lines;
    return std::max(0.f, std::min(width, height));
}

void DynamicGridLayoutGroupCanvas::FindContainer() {
    if (containerRectTransform) return;
    // Starts at the parent and takes the nearest canvas; Update repeats the search until one is
    // found.
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<engine::Canvas>()) {
            containerRectTransform = dynamic_cast<engine::RectTransform*>(t);
            return;
        }
}

void DynamicGridLayoutGroupCanvas::Start() { FindContainer(); }

void DynamicGridLayoutGroupCanvas::Update() {
    FindContainer();
    engine::GridLayoutGroup* grid = gridLayoutGroup.get();
    engine::RectTransform* container = containerRectTransform.get();
    if (!grid || !container) return;
    const float side = CellSide(container->size(), *grid, line, column);
    grid->cellSize = {side, side};
    if (grid->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount) grid->constraintCount = column;
    if (grid->constraint == engine::GridLayoutGroup::Constraint::FixedRowCount) grid->constraintCount = line;
}

}  // namespace Pelkin::Shop::UI
