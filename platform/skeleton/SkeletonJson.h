#pragma once
// Reads our JSON skeleton files (platform/skeleton/FORMAT.md). A file either loads whole or not
// at all; the error names the file and the element that broke a rule.
#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/SkeletonData.h"

namespace gd {

struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;  // null on failure
    std::string error;                         // "<file>: <element>: <what>" on failure
    explicit operator bool() const { return data != nullptr; }
};

class SkeletonJson {
  public:
    // `file` is the content address (or path) the text came from: it names the file in errors
    // and its folder is where default picture addresses point ("<folder>/images/<path>.png").
    static SkeletonLoadResult Read(std::string_view text, std::string_view file);
    // Reads a content file through gd::ContentPaths.
    static SkeletonLoadResult ReadContent(std::string_view address);
};

}  // namespace gd
