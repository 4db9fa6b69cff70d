#pragma once
// The named patterns of the haptics service, shaped after the usual mobile feedback kinds.
#include <vector>

namespace gd {

enum class HapticPresetType {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// One step of a pattern; amplitude 0 is a pause.
struct HapticSegment {
    float amplitude;
    float frequency;
    double seconds;
};

// The steps of a preset, in order.
const std::vector<HapticSegment>& PresetPattern(HapticPresetType type);

}  // namespace gd
