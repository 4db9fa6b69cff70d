#pragma once
// Animations: keyed timelines for bones (rotate, translate, scale) and slots (attachment,
// colour), each key shaping the segment to the next one (linear, stepped or a Bezier curve).
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace gd {

class Skeleton;

struct Curve {
    enum class Type { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;  // Bezier control points, (0,0) to (1,1)

    static Curve Linear() { return {}; }
    static Curve Stepped() { return {Type::Stepped}; }
    static Curve Bezier(float x1, float y1, float x2, float y2) {
        return {Type::Bezier, x1, y1, x2, y2};
    }
    // Maps the elapsed fraction of a segment (0..1) to the fraction of the value change.
    float Apply(float t) const;
};

struct FloatKey {
    float time = 0;
    float value = 0;
    Curve curve;
};
struct Vector2Key {
    float time = 0;
    Vector2 value;
    Curve curve;
};
struct ColorKey {
    float time = 0;
    Color value;
    Curve curve;
};
struct AttachmentKey {
    float time = 0;
    std::optional<std::string> name;  // nullopt hides the slot
};

struct BoneTimelines {
    int bone = -1;
    std::vector<FloatKey> rotate;       // degrees, added to the setup rotation
    std::vector<Vector2Key> translate;  // added to the setup position
    std::vector<Vector2Key> scale;      // multiplies the setup scale
};

struct SlotTimelines {
    int slot = -1;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

class Animation {
  public:
    Animation(std::string name, float duration) : name_(std::move(name)), duration_(duration) {}

    const std::string& name() const { return name_; }
    float duration() const { return duration_; }

    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;

    // Poses what the timelines key at `time` (seconds from the animation's start) over the
    // skeleton's current pose; what they don't key is left alone.
    void Apply(Skeleton& skeleton, float time) const;

    // Samples one keyed value at `time` (for tests and tools); nullopt without keys.
    static std::optional<float> Sample(const std::vector<FloatKey>& keys, float time);
    static std::optional<Vector2> Sample(const std::vector<Vector2Key>& keys, float time);
    static std::optional<Color> Sample(const std::vector<ColorKey>& keys, float time);

  private:
    std::string name_;
    float duration_ = 0;
};

}  // namespace gd
