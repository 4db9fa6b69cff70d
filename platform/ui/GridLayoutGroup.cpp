/*
 * Works out a centred position for each active child and writes it to the child's RectTransform,
 * skipping values that are already right.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "platform/assets/FieldBinding.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::GridLayoutGroup, gd::Behaviour);
GD_REGISTER_FIELDS(GridLayoutGroup, Field("cellSize", &GridLayoutGroup::cellSize),
                   Field("spacing", &GridLayoutGroup::spacing),
                   Field("constraintCount", &GridLayoutGroup::constraintCount),
                   Field("centerPartialRows", &GridLayoutGroup::centerPartialRows));

void GridLayoutGroup::SetLayout() {
    std::vector<RectTransform*> cells;
    // Inactive children take no slot, so the others close up.
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(transform()->GetChild(i));
            rt && rt->gameObject()->activeSelf())
            cells.push_back(rt);
    if (cells.empty()) return;
    // At least one column, since the count is a divisor below.
    const int columns = std::max(1, constraintCount);
    const int count = static_cast<int>(cells.size());
    // Rounds up: 7 cells in 3 columns make 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    const float height = static_cast<float>(rows) * stepY - spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // With 7 cells in 3 columns the last row holds min(3, 7 - 6) = 1 cell, which lands at x =
        // 0.
        const int inRow = centerPartialRows ? std::min(columns, count - row * columns) : columns;
        const float width = static_cast<float>(inRow) * stepX - spacing.x;
        RectTransform* cell = cells[static_cast<size_t>(i)];
        // With anchors and pivot in the middle, the position is the offset from the parent's
        // centre to the cell's centre.
        const Vector2 centre{0.5f, 0.5f};
        // Three cells 100 wide and 10 apart span 320, giving x = -110, 0 and 110. y falls with
        // each row.
        const Vector2 at{-width / 2 + cellSize.x / 2 + static_cast<float>(column) * stepX,
                         height / 2 - cellSize.y / 2 - static_cast<float>(row) * stepY};
        // Runs after every frame: touch only what changed, since each setter re-lays the cell out.
        if (!(cell->anchorMin() == centre)) cell->anchorMin(centre);
        if (!(cell->anchorMax() == centre)) cell->anchorMax(centre);
        if (!(cell->pivot() == centre)) cell->pivot(centre);
        if (!(cell->sizeDelta() == cellSize)) cell->sizeDelta(cellSize);
        if (!(cell->anchoredPosition() == at)) cell->anchoredPosition(at);
    }
}

}  // namespace gd
