#pragma once
// A temporary folder of a test's own: made empty when the object is created, removed with all
// it holds when the object goes. Its name carries the label, the process id and a count, so that
// test programs running at the same time, and two folders of one test, never meet.
#include <filesystem>
#include <string>
#include <string_view>

namespace gdtest {

class TempDir {
  public:
    explicit TempDir(std::string_view label = "gd");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const {
        return path_ / name;
    }
    operator const std::filesystem::path&() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace gdtest
