#pragma once
// Where content files are. A relative content path ("resources/Data/monster.txt",
// "Bundle/UI/common/shade.png") is looked up first in the generated folder (what the build makes,
// such as rasterised art), then in the authored folder. `--content DIR` replaces the authored one.
#include <optional>
#include <string>
#include <string_view>

namespace gd {

class ContentPaths {
  public:
    static const std::string& authoredRoot();
    static void authoredRoot(std::string dir);
    static const std::string& generatedRoot();
    static void generatedRoot(std::string dir);

    // The file for a relative content path, or nullopt when neither folder has it. Paths that
    // climb out of the content folders ("..", absolute paths) are refused.
    static std::optional<std::string> Resolve(std::string_view relative);
    // Reads a whole content file; nullopt when missing or unreadable.
    static std::optional<std::string> ReadText(std::string_view relative);
    static bool IsSafeRelative(std::string_view relative);

    // False while part of the content is still on its way: the browser's page downloads what
    // the loading screen does not show as a second pack while that screen is up. Always true
    // on the desktop, unless a test holds it back with arrived(false).
    static bool Arrived();
    static void arrived(bool yes);
};

}  // namespace gd
