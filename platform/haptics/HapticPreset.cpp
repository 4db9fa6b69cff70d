/*
 * Keeps the vibration pattern of each preset as fixed data and hands out a reference to it. The
 * vectors are built on the first call and live until the program ends; Haptics::PlayPreset copies
 * one, so playing does not alter them.
 */
#include "platform/haptics/HapticPreset.h"

namespace gd {

const std::vector<HapticSegment>& PresetPattern(HapticPresetType type) {
    static const std::vector<HapticSegment> selection{{0.45f, 0.9f, 0.02}};
    // Steps read amplitude, frequency, seconds: 0.05 s on, a 0.08 s pause, then a stronger 0.08 s,
    // 0.21 s in all.
    static const std::vector<HapticSegment> success{
        {0.5f, 0.7f, 0.05}, {0, 0, 0.08}, {0.8f, 0.8f, 0.08}};
    static const std::vector<HapticSegment> warning{
        {0.8f, 0.6f, 0.08}, {0, 0, 0.1}, {0.5f, 0.5f, 0.06}};
    static const std::vector<HapticSegment> failure{
        {0.7f, 0.4f, 0.07}, {0, 0, 0.06}, {0.7f, 0.4f, 0.07}, {0, 0, 0.06}, {1.0f, 0.3f, 0.12}};
    static const std::vector<HapticSegment> light{{0.35f, 0.8f, 0.03}};
    static const std::vector<HapticSegment> medium{{0.6f, 0.6f, 0.05}};
    static const std::vector<HapticSegment> heavy{{1.0f, 0.4f, 0.07}};
    static const std::vector<HapticSegment> rigid{{0.9f, 1.0f, 0.025}};
    static const std::vector<HapticSegment> soft{{0.5f, 0.2f, 0.09}};
    switch (type) {
        case HapticPresetType::Selection:
            return selection;
        case HapticPresetType::Success:
            return success;
        case HapticPresetType::Warning:
            return warning;
        case HapticPresetType::Failure:
            return failure;
        case HapticPresetType::LightImpact:
            return light;
        case HapticPresetType::MediumImpact:
            return medium;
        case HapticPresetType::HeavyImpact:
            return heavy;
        case HapticPresetType::RigidImpact:
            return rigid;
        case HapticPresetType::SoftImpact:
            return soft;
    }
    // Reached for a value outside the enumerators, such as a cast integer.
    return selection;
}

}  // namespace gd
