#pragma once
// Keeping a file the program cannot use (a save it cannot read) beside it under a new name, so
// that nothing written later replaces it: "<file>.<label>-<UTC time>", a few kept per label.
#include <optional>
#include <string>
#include <vector>

namespace gd {

class FileAside {
  public:
    // How many kept files of one label stay beside a file; keeping one more removes the oldest.
    static constexpr int kKept = 3;

    // Renames `path` aside (works on a file the process may not read). The new path, or nullopt
    // with `error`.
    static std::optional<std::string> Move(const std::string& path, const std::string& label,
                                           std::string& error);
    // Copies `path` aside and leaves it in place.
    static std::optional<std::string> Copy(const std::string& path, const std::string& label,
                                           std::string& error);
    // The kept files of `label` beside `path`, oldest first.
    static std::vector<std::string> List(const std::string& path, const std::string& label);
};

}  // namespace gd
