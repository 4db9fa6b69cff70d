/*
 * Walks the slots of a posed skeleton in order and writes a tinted quad for each visible
 * attachment into the draw list. Colour and transform are both folded into the vertices, so quads
 * from different bones can share a command. The skeleton itself is only read.
 */
#include "platform/skeleton/SkeletonMesh.h"

namespace gd {

namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
}  // namespace

void SkeletonMesh::Append(const Skeleton& skeleton, const Affine2D& toWorld, Color tint,
                          int sourceObjectId, DrawList& out) {
    const Color base = Multiply(tint, skeleton.color);
    const auto& bones = skeleton.bones();
    // Quads merge only with commands this call appended.
    const std::size_t firstOwn = out.commands.size();
    for (const Slot& slot : skeleton.slots()) {
        const RegionAttachment* a = slot.attachment.get();
        if (!a || slot.bone < 0 || slot.bone >= static_cast<int>(bones.size())) continue;
        const Color c = Multiply(Multiply(base, slot.color), a->color);
        if (c.a <= 0) continue;
        // Applied from right to left: the attachment's own placement first, then its bone's world
        // matrix, then toWorld.
        const Affine2D m = toWorld * bones[slot.bone].world *
                           Affine2D::TRS({a->x, a->y}, a->rotation, {a->scaleX, a->scaleY});
        const float hw = a->width / 2, hh = a->height / 2;
        // Bottom-left, bottom-right, top-right, top-left; uv (0,0) is the picture's top-left.
        const Vector2 corners[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
        const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};

        DrawCommand* cmd = nullptr;
        // Only the last command is tried, since joining an earlier one would draw this quad
        // beneath those in between.
        if (out.commands.size() > firstOwn && out.commands.back().texture == a->image)
            cmd = &out.commands.back();
        if (!cmd) {
            cmd = &out.Add();
            cmd->texture = a->image;
            cmd->sourceObjectId = sourceObjectId;
        }
        const int base0 = static_cast<int>(cmd->vertices.size());
        for (int i = 0; i < 4; ++i) cmd->vertices.push_back({m.Apply(corners[i]), uvs[i], c});
        // Two triangles share the diagonal from corner 0 to corner 2. With 4 vertices already
        // present, the indices are 4, 5, 6, 4, 6, 7.
        for (int i : {0, 1, 2, 0, 2, 3}) cmd->indices.push_back(base0 + i);
    }
}

}  // namespace gd
