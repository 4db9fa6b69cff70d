#pragma once
// Font metrics for laying out text, shared by the UI (measuring, wrapping) and the renderer
// (drawing the same glyphs). Works without a window. Sizes are in reference units (pixels at
// 720x1280). Fonts: "default" and "bold" (Noto Sans CJK, which covers Latin, Chinese, Japanese
// and Korean), or a path to a .ttf/.ttc.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

struct _TTF_Font;

namespace gd {

struct TextStyle {
    std::string font = "default";
    int size = 32;
    bool operator==(const TextStyle&) const = default;
};

class Fonts {
public:
    // The open font for a style, or null (logged once) when it cannot be opened.
    static _TTF_Font* Get(const TextStyle& style);
    // Width and height of one line of UTF-8 text.
    static Vector2 Measure(const TextStyle& style, std::string_view utf8);
    static float LineHeight(const TextStyle& style);
    // Breaks text into lines no wider than maxWidth: at spaces where there are any, between
    // characters otherwise (CJK); explicit "\n" always breaks.
    static std::vector<std::string> Wrap(const TextStyle& style, std::string_view utf8, float maxWidth);
    static std::string PathOf(const std::string& font);
    static void CloseAll();
};

}  // namespace gd
