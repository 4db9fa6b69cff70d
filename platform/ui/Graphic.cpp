/*
 * Supplies what drawable UI components share: finding their rectangle and canvas, a rectangular
 * hit test, the final vertex colour, and a quad that a derived Populate can append to the draw
 * list.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace gd {

GD_REGISTER_TYPE(gd::Graphic, gd::Behaviour);

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(transform());
}

Canvas* Graphic::canvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::Populate(const UIDrawContext&) const {}

// The point is brought into local space, so rotation and scale are accounted for. A degenerate
// rectangle is refused before its inverse transform is needed.
bool Graphic::Raycast(Vector2 worldPoint) const {
    const RectTransform* rt = rectTransform();
    if (!rt || rt->IsDegenerate()) return false;
    return rt->rect().Contains(rt->WorldToLocal().Apply(worldPoint));
}

Color Graphic::FinalColor(const UIDrawContext& ctx) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * ctx.alpha};
}

// Leaves the texture for the caller to set through the returned reference. A `uv` of {0, 0, 1,
// 0.25} yields v = 1 at the bottom corners and 0.75 at the top ones.
DrawCommand& Graphic::MakeQuad(const UIDrawContext& ctx, const Rect& r, Color c, Rect uv) const {
    DrawCommand& cmd = ctx.list->Add();
    const Affine2D m = transform()->LocalToWorld();
    const Vector2 p[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // uv is given bottom-up (as the picture is laid out); textures count v from the top.
    const Vector2 t[4] = {{uv.x, 1 - uv.y},
                          {uv.x + uv.width, 1 - uv.y},
                          {uv.x + uv.width, 1 - (uv.y + uv.height)},
                          {uv.x, 1 - (uv.y + uv.height)}};
    for (int i = 0; i < 4; ++i) cmd.vertices.push_back({m.Apply(p[i]), t[i], c});
    cmd.indices.insert(cmd.indices.end(), {0, 1, 2, 0, 2, 3});
    cmd.clipped = ctx.clipped;
    cmd.clip = ctx.clip;
    cmd.sourceObjectId = gameObject()->GetInstanceID();
    return cmd;
}

}  // namespace gd
