/*
 * Evaluates keyed timelines at a given time and writes the results into a skeleton's bones and
 * slots. For each timeline, Locate finds the segment around the time, Curve::Apply eases the
 * fraction within it, and Lerp blends the two key values. Keys must be sorted by time, because the
 * lookups are binary searches. Only local bone values change here, so
 * Skeleton::UpdateWorldTransform has to run afterwards for the world matrices to follow.
 */
#include "platform/skeleton/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/Skeleton.h"

namespace gd {

namespace {
float BezierCoord(float p1, float p2, float s) {
    // Cubic Bezier with end points 0 and 1.
    const float u = 1 - s;
    return 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s;
}
// The derivative of BezierCoord with respect to s, which the Newton steps in Curve::Apply divide
// by.
float BezierSlope(float p1, float p2, float s) {
    const float u = 1 - s;
    return 3 * u * u * p1 + 6 * u * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

// Finds the segment holding `time` and the eased fraction within it. Returns the index of the
// segment's first key, or -1 before the first key / the last index after the last key (with
// fraction 0).
template <class Key>
int Locate(const std::vector<Key>& keys, float time, float& fraction) {
    fraction = 0;
    // Needs at least one key, which SampleKeys checks first. Early times hold the first key's
    // value.
    if (time <= keys.front().time) return 0;
    // Finds the first key later than `time`, so a key exactly at `time` begins the segment. The
    // check above guarantees that next is at least 1.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
    const int next = static_cast<int>(it - keys.begin());
    if (next >= static_cast<int>(keys.size())) return static_cast<int>(keys.size()) - 1;
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    const float span = b.time - a.time;
    // With keys at 1 and 3, time 1.5 gives 0.25.
    const float t = span > 0 ? (time - a.time) / span : 1;
    fraction = a.curve.Apply(std::clamp(t, 0.0f, 1.0f));
    return next - 1;
}

float Lerp(float a, float b, float f) {
    return a + (b - a) * f;
}
Vector2 Lerp(Vector2 a, Vector2 b, float f) {
    return {Lerp(a.x, b.x, f), Lerp(a.y, b.y, f)};
}
Color Lerp(Color a, Color b, float f) {
    return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}

template <class Key>
auto SampleKeys(const std::vector<Key>& keys, float time) -> std::optional<decltype(Key::value)> {
    if (keys.empty()) return std::nullopt;
    float f = 0;
    const int i = Locate(keys, time, f);
    // A fraction of 0 means the key's own value: outside the keyed range, exactly on a key, or
    // anywhere inside a stepped segment.
    if (f == 0 || i + 1 >= static_cast<int>(keys.size())) return keys[i].value;
    return Lerp(keys[i].value, keys[i + 1].value, f);
}
}  // namespace

float Curve::Apply(float t) const {
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return t >= 1 ? 1.0f : 0.0f;
        case Type::Bezier:
            break;
    }
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Solve x(s) = t for s: Newton steps, falling back to bisection where the slope is flat.
    float lo = 0, hi = 1, s = t;
    for (int i = 0; i < 12; ++i) {
        const float x = BezierCoord(cx1, cx2, s) - t;
        if (std::fabs(x) < 1e-6f) break;
        // Keeps the root between lo and hi, given that x rises with s, as it does for cx1 and cx2
        // within 0..1.
        if (x > 0)
            hi = s;
        else
            lo = s;
        const float d = BezierSlope(cx1, cx2, s);
        float next = d > 1e-6f ? s - x / d : (lo + hi) / 2;
        // A Newton step that leaves the bracket is replaced by its midpoint, so a steep or flat
        // curve cannot throw s outside 0..1.
        if (next <= lo || next >= hi) next = (lo + hi) / 2;
        s = next;
    }
    return BezierCoord(cy1, cy2, s);
}

std::optional<float> Animation::Sample(const std::vector<FloatKey>& keys, float time) {
    return SampleKeys(keys, time);
}
std::optional<Vector2> Animation::Sample(const std::vector<Vector2Key>& keys, float time) {
    return SampleKeys(keys, time);
}
std::optional<Color> Animation::Sample(const std::vector<ColorKey>& keys, float time) {
    return SampleKeys(keys, time);
}

void Animation::Apply(Skeleton& skeleton, float time) const {
    auto& bonesOut = skeleton.bones();
    for (const auto& t : bones) {
        if (t.bone < 0 || t.bone >= static_cast<int>(bonesOut.size())) continue;
        Bone& bone = bonesOut[t.bone];
        const BoneData& setup = *bone.data;
        // Built from the setup value, not the current one, so repeated calls do not accumulate:
        // setup 30 and key 15 give 45 each time.
        if (auto r = Sample(t.rotate, time)) bone.rotation = setup.rotation + *r;
        if (auto p = Sample(t.translate, time)) {
            bone.x = setup.x + p->x;
            bone.y = setup.y + p->y;
        }
        if (auto s = Sample(t.scale, time)) {
            bone.scaleX = setup.scaleX * s->x;
            bone.scaleY = setup.scaleY * s->y;
        }
    }
    auto& slotsOut = skeleton.slots();
    for (const auto& t : slots) {
        if (t.slot < 0 || t.slot >= static_cast<int>(slotsOut.size())) continue;
        if (!t.attachment.empty()) {
            // Attachment keys are always stepped: the last key at or before `time` wins.
            auto it = std::upper_bound(t.attachment.begin(), t.attachment.end(), time,
                                       [](float v, const AttachmentKey& k) { return v < k.time; });
            // Before the first key its attachment already applies, matching how Locate treats
            // early times.
            const AttachmentKey& k = it == t.attachment.begin() ? t.attachment.front() : *(it - 1);
            skeleton.SetAttachment(t.slot, k.name ? std::string_view(*k.name) : std::string_view());
        }
        // The keyed colour replaces the slot's colour outright; it is not combined with the setup
        // colour.
        if (auto c = Sample(t.color, time)) slotsOut[t.slot].color = *c;
    }
}

}  // namespace gd
