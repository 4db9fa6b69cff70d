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
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* rt = dynamic_cast<RectTransform*>(transform()->GetChild(i));
            rt && rt->gameObject()->activeSelf())
            cells.push_back(rt);
    if (cells.empty()) return;
    const int columns = std::max(1, constraintCount);
    const int count = static_cast<int>(cells.size());
    const int rows = (count + columns - 1) / columns;
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    const float height = static_cast<float>(rows) * stepY - spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        const int inRow = centerPartialRows ? std::min(columns, count - row * columns) : columns;
        const float width = static_cast<float>(inRow) * stepX - spacing.x;
        RectTransform* cell = cells[static_cast<size_t>(i)];
        cell->anchorMin({0.5f, 0.5f});
        cell->anchorMax({0.5f, 0.5f});
        cell->pivot({0.5f, 0.5f});
        cell->sizeDelta(cellSize);
        cell->anchoredPosition({-width / 2 + cellSize.x / 2 + static_cast<float>(column) * stepX,
                                height / 2 - cellSize.y / 2 - static_cast<float>(row) * stepY});
    }
}

}  // namespace gd
