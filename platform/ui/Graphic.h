#pragma once
// The base of everything a canvas draws: a colour, whether it receives touches, and how it turns
// itself into draw commands. Images, texts and other engines' UI graphics (an on-screen skeleton)
// derive from it; the canvas walks its hierarchy and asks each enabled graphic to populate.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace gd {

class Canvas;
class RectTransform;

// What a graphic draws under: the clip of the enclosing rectangle masks and the alpha of the
// enclosing canvas groups.
struct UIDrawContext {
    DrawList* list = nullptr;
    bool clipped = false;
    Rect clip;
    float alpha = 1;
    bool blocksRaycasts = true;
};

class Graphic : public Behaviour {
  public:
    Color color() const { return color_; }
    void color(Color c) { color_ = c; }
    // False: touches pass through to what lies beneath.
    bool raycastTarget() const { return raycastTarget_; }
    void raycastTarget(bool v) { raycastTarget_ = v; }
    // A multiplier that controls (buttons, toggles) apply on top of the colour.
    Color tint() const { return tint_; }
    void tint(Color c) { tint_ = c; }
    // Sets only the alpha of the colour.
    void SetAlpha(float a) { color_.a = a; }

    RectTransform* rectTransform() const;
    // The nearest canvas among this object and its parents.
    Canvas* canvas() const;

    // Appends this graphic's draw commands; the default draws nothing.
    virtual void Populate(const UIDrawContext& ctx) const;
    // Whether a world point hits this graphic; the default tests its rectangle.
    virtual bool Raycast(Vector2 worldPoint) const;

    // The colour a vertex gets: colour, tint and the enclosing groups' alpha.
    Color FinalColor(const UIDrawContext& ctx) const;
    // A quad of the given local rectangle in world (reference) units, added to the context's
    // list; `uv` is the part of the picture it shows, as fractions from the picture's bottom
    // left.
    DrawCommand& MakeQuad(const UIDrawContext& ctx, const Rect& local, Color c,
                          Rect uv = {0, 0, 1, 1}) const;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace gd
