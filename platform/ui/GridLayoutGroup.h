#pragma once
// Places the active children of its rectangle on a grid: `constraintCount` columns of
// `cellSize` cells `spacing` apart, rows from the top, the whole grid centred in the rectangle.
// A row that is not full is centred too (`centerPartialRows`), so a short last row sits in the
// middle. Children are placed when the group starts and after every frame, so cells added or
// shown at any time take their place before the frame is drawn.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace gd {

class GridLayoutGroup : public Behaviour {
  public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 1;
    bool centerPartialRows = true;

    void SetLayout();

    void Start() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }
};

}  // namespace gd
