#pragma once
// The rectangle, in reference units, that a set of draw commands' vertices span: where a test
// sees something drawn, whatever turns or mirrors it.
#include <algorithm>

#include "platform/render/DrawList.h"

namespace gdtest {

struct DrawnBox {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool empty() const { return minX > maxX; }
    void Add(const gd::DrawCommand& c) {
        for (const auto& v : c.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
    }
};

}  // namespace gdtest
