#pragma once
// Contact sheets of a skeleton's animations, for tuning poses by eye: one PNG per animation,
// fifteen frames spread over its duration.
#include <string>

namespace skeletongen {

// Renders skeleton `address` into `outDir`/<animation>.png; returns false (and says why on
// stderr) when it cannot.
bool WriteSheets(const std::string& address, const std::string& outDir, const std::string& skin);

}  // namespace skeletongen
