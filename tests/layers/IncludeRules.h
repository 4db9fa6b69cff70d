#pragma once
// The layer rules, read from the #include lines of a source tree:
// - platform/ never includes the game (framework/ data/ battle/ equipment/ screens/ services/)
//   nor app/ or tools/;
// - the game never includes SDL, libcurl or nlohmann/json itself: it reaches them through
//   platform/;
// - the parts of platform/ (engine, ui, tween, ...) never include each other in a circle.
// docs/layers.md draws the same rules.
#include <filesystem>
#include <string>
#include <vector>

namespace gdtest::layers {

struct Include {
    std::string file;    // relative to the root, with '/'
    int line = 0;        // 1-based
    std::string target;  // what is between the quotes or angle brackets
    bool angled = false;
};

// Every #include of the .h/.hpp/.cpp/.cc files below root/<folder> for each folder given.
std::vector<Include> ReadIncludes(const std::filesystem::path& root,
                                  const std::vector<std::string>& folders);

// The broken rules, one message each ("platform/ui/X.cpp:3: ..."), in a stable order; empty
// when the tree keeps to every rule.
std::vector<std::string> CheckLayers(const std::filesystem::path& root);

}  // namespace gdtest::layers
