#pragma once
// Draws a DrawList with an SDL_Renderer (a window's or an offscreen surface's). The 720x1280
// reference area is scaled to the largest rectangle of its shape that fits the output, centred,
// with black bars around it (letterboxing); nothing is drawn into the bars. It is the mapping
// of the UI's ReferenceSpace with gd::Screen at the output's size, so layout and pointer agree.
//
// Commands become SDL_RenderGeometry calls: textured or solid triangles with per-vertex tint and
// alpha, blended, clipped by the command's clip rectangle. Consecutive commands with the same
// texture and clip are drawn in one call. A text command is laid out with Fonts (the same
// faces and pen positions the UI measured) and drawn from the glyph atlas, rasterised at the
// output's scale; an outline command draws the glyphs' outlines from the atlas the same way.
// On the software renderer an upright run is one copy of the run baked whole (TextRuns).
#include <SDL.h>

#include <set>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/TextureCache.h"

namespace gd {

class Renderer {
  public:
    static constexpr float kReferenceWidth = 720;
    static constexpr float kReferenceHeight = 1280;
    // Screenfuls of the output that resampled copies of pictures not drawn this frame may take.
    static constexpr int kScaledScreens = 8;

    // Does not own `renderer`; destroy this first.
    explicit Renderer(SDL_Renderer* renderer);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output and draws the list; the caller presents.
    void Draw(const DrawList& list);

    // The letterboxed reference area inside an output of w x h pixels.
    static SDL_Rect Viewport(int w, int h);
    // Output pixel (origin top left) of a reference point, for the last drawn frame's output.
    Vector2 ToPixels(Vector2 reference) const;

    // One-colour picture quads that are rectangles (upright, turned or mirrored) are copied
    // instead of filled as triangles: on by default for the software renderer, where that is
    // much faster. Tests switch it to cover both paths.
    bool copiesRects() const { return software_; }
    void copiesRects(bool on) { software_ = on; }

    TextureCache& textures() { return textures_; }
    GlyphAtlas& glyphs() { return glyphs_; }
    TextRuns& runs() { return runs_; }
    SDL_Renderer* sdl() const { return renderer_; }

    struct Stats {
        int commands = 0;  // commands drawn (missing pictures and empty ones excluded)
        int batches = 0;   // SDL_RenderGeometry calls
        int triangles = 0;
        int copies = 0;  // quads, glyphs and baked runs of text drawn as rectangle copies
        int turned = 0;  // of the copies, those turned or mirrored
    };
    const Stats& stats() const { return stats_; }

  private:
    void DrawShape(const DrawCommand& c, const SDL_Rect& clip);
    bool DrawAsRect(const DrawCommand& c, const CachedTexture* t, const SDL_Rect& clip);
    bool DrawAsTurnedRect(const DrawCommand& c, const CachedTexture* t, const SDL_Rect& clip);
    void DrawText(const DrawCommand& c, const SDL_Rect& clip);
    void Batch(SDL_Texture* texture, const SDL_Rect& clip);
    void Flush();
    bool ClipOf(const DrawCommand& c, SDL_Rect& out) const;
    void ReportOnce(int sourceObjectId, const char* what);

    SDL_Renderer* renderer_;
    bool software_ = false;
    TextureCache textures_;
    GlyphAtlas glyphs_;
    TextRuns runs_;
    SDL_Rect viewport_{0, 0, 720, 1280};
    float scale_ = 1, originX_ = 0,
          originY_ = 0;  // output pixels per reference unit; the area's corner

    SDL_Texture* batchTexture_ = nullptr;
    SDL_Rect batchClip_{};
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    Stats stats_;
    std::set<std::pair<int, const char*>> reported_;
};

}  // namespace gd
