#pragma once
// Font metrics for laying out text, shared by the UI (measuring, wrapping) and the renderer
// (drawing the same glyphs at the same places). Works without a window. Sizes are in reference
// units (pixels at 720x1280).
//
// Fonts: "default" and "bold" pair DejaVu Sans (Latin, Greek, Cyrillic, ...) with Noto Sans CJK
// (Chinese, Japanese, Korean); any other name is a path to a .ttf/.ttc used first, with the same
// two behind it. Both are the cuts shipped in the content folder (fonts/, holding the characters
// of the shipped text), with the system's full fonts behind them for anything else. Each
// character takes the first face that has it: CJK characters try Noto Sans CJK first,
// everything else the primary face first, and the system's faces last. The CJK face follows the
// line's script: kana make it Japanese, hangul Korean, otherwise Simplified Chinese. A
// character no face has is drawn as the primary face's missing-glyph box.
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

// One character of a laid-out line: which face draws it and where its pen starts, in reference
// units from the line's left edge at the style's size.
struct LaidGlyph {
    int face = 0;  // Fonts::Open(face, pixelSize)
    char32_t codepoint = 0;
    float x = 0;
};

struct LineLayout {
    std::vector<LaidGlyph> glyphs;
    float width = 0;   // pen position after the last character
    float height = 0;  // Fonts::LineHeight of the style
    float ascent = 0;  // from the line's top down to its baseline
};

class Fonts {
  public:
    // The primary face of a style opened at its size, or null (logged once) when it cannot be
    // opened.
    static _TTF_Font* Get(const TextStyle& style);
    // Width and height (LineHeight) of one line of UTF-8 text.
    static Vector2 Measure(const TextStyle& style, std::string_view utf8);
    // The same for every line of a style, whatever script it holds, so mixed lines share a
    // baseline.
    static float LineHeight(const TextStyle& style);
    static float Ascent(const TextStyle& style);
    // Faces and pen positions of one line; Measure is its width and height.
    static LineLayout Layout(const TextStyle& style, std::string_view utf8);
    // Breaks text into lines no wider than maxWidth measured in this style, where
    // LineBreaker::Wrap (platform/render/LineBreaker.h) says lines may break.
    static std::vector<std::string> Wrap(const TextStyle& style, std::string_view utf8,
                                         float maxWidth);
    // A face of a layout set to a pixel size (the renderer rasterises at the output's scale);
    // null when it cannot be opened. Each face is opened once and its size switched on use: the
    // pointer stays valid until CloseAll, but is at `pixelSize` only until the next Open of the
    // same face, so use it before asking for the face again.
    static _TTF_Font* Open(int face, int pixelSize);
    // How many TTF_Fonts are open (one per face used, whatever the sizes).
    static int OpenFontCount();
    // The file of a style's primary face.
    static std::string PathOf(const std::string& font);
    // "file#index" of a layout's face, for logs and tests.
    static std::string FaceName(int face);
    static void CloseAll();
};

}  // namespace gd
