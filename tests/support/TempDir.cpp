/*
 * Gives each object its own folder under the system's temporary directory.
 */
#include "support/TempDir.h"

#include <unistd.h>

#include <atomic>

namespace gdtest {
namespace {
std::atomic<int> made{0};
}  // namespace

TempDir::TempDir(std::string_view label) {
    namespace fs = std::filesystem;
    path_ = fs::temp_directory_path() /
            (std::string(label) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made));
    // Process ids are reused, so an earlier run may have left this path behind.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace gdtest
