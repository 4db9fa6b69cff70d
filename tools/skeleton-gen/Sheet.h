#pragma once
// Contact sheets of a skeleton's animations, for tuning poses by eye: one PNG per animation,
// fifteen frames spread over its duration.
#include <string>
#include <vector>

namespace skeletongen {

// Renders skeleton `address` into `outDir`/<animation>.png, wearing `skin` (empty: the first), or
// dressed in the gear skeletons `worn` (each given by address; its one skin names its part) over
// the base's part skins. Returns false (and says why on stderr) when it cannot.
bool WriteSheets(const std::string& address, const std::string& outDir, const std::string& skin,
                 const std::vector<std::string>& worn);

}  // namespace skeletongen
