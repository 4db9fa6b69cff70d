#pragma once
// What one frame draws, in order: textured, tinted triangles in reference-resolution units
// (720x1280 portrait, origin at the bottom left, y up), each batch with an optional clip
// rectangle. The UI canvases and skeleton renderers append to it; the renderer draws it into a
// window or an offscreen surface. Keeping it plain data lets layout and drawing be tested apart.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Fonts.h"

namespace gd {

struct DrawVertex {
    Vector2 position;  // reference units
    Vector2 uv;   // 0..1 within the texture, v counted from its top row (as the file stores it)
    Color color;  // tint and alpha, per vertex
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

struct DrawCommand {
    std::string texture;  // content address of the picture; empty draws untextured (solid colour)
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // triangles
    bool clipped = false;
    Rect clip;
    int sourceObjectId = 0;  // GetInstanceID() of the object that drew it, for tests and picking

    // A run of text: when `text` is not empty the command is one laid-out line (or one style run
    // of a line) and the renderer draws its glyphs instead of a textured quad. `vertices` then
    // hold the run's box as a quad (bottom-left, bottom-right, top-right, top-left), every vertex
    // carrying the text colour; the glyphs start at the box's left edge, the line's top at the
    // box's top, at `textStyle.size` times (box height / Fonts::LineHeight(textStyle)), so a
    // scaled canvas or object scales its text too. `texture` is empty for text.
    // With `textOutline` > 0 the command draws the run's outline instead of its glyphs: the
    // glyphs grown by that radius, in units of the style's size (scaled as the glyphs are), in
    // the vertex colour. A label puts its runs' outlines before their faces, so that no run's
    // outline covers a neighbour's face.
    std::string text;  // UTF-8, one line, no markup
    TextStyle textStyle;
    float textOutline = 0;
    bool isText() const { return !text.empty(); }
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = {0.08f, 0.07f, 0.12f, 1};

    DrawList() = default;
    // A copy is of the commands and the clear colour; the spares stay behind.
    DrawList(const DrawList& o) : commands(o.commands), clearColor(o.clearColor) {}
    DrawList& operator=(const DrawList& o) {
        commands = o.commands;
        clearColor = o.clearColor;
        return *this;
    }
    DrawList(DrawList&&) = default;
    DrawList& operator=(DrawList&&) = default;

    // Empties the list, keeping its commands' buffers for Add: a frame like the last one is then
    // collected without allocating.
    void Clear();
    // A new, empty command at the end of the list (a spare one, buffers and all, when there is
    // one). The reference holds until the next Add or Clear.
    DrawCommand& Add();

  private:
    std::vector<DrawCommand> spare_;
};

}  // namespace gd

#include <functional>

namespace gd {

// Everything that draws registers a source; each frame the renderer collects the sources in
// ascending sorting order (registration order among equals) into one DrawList.
class DrawSources {
  public:
    static int Add(int sortingOrder, std::function<void(DrawList&)> source);
    static void SetOrder(int id, int sortingOrder);
    static void Remove(int id);
    static void Collect(DrawList& out);
    static void Clear();
};

}  // namespace gd
