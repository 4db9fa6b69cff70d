#pragma once
// A picture asset: its address (which the renderer draws from) and its size in pixels.
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace gd {

struct Sprite {
    std::string address;
    int width = 0;
    int height = 0;
    Vector2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
};

// The size of a PNG file from its header; nullopt when it is not a PNG.
std::optional<Vector2> ReadPngSize(const std::string& file);

}  // namespace gd
