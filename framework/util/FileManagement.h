#pragma once
// A few file-system operations of the framework's toolkit.
#include <string>
#include <vector>

namespace LW {

class FileManagement {
  public:
    // True if the folder existed; otherwise creates it (with parents) and returns false.
    static bool CreatFolder(const std::string& path);
    // False (and the folder created) when `path` did not exist; otherwise moves it to newName.
    static bool ChangeFolderName(const std::string& path, const std::string& newName);
    static std::vector<std::string> GetPathDirectoriesName(const std::string& path);
    static std::vector<std::string> GetPathFilesName(const std::string& path);
    // Copies without ever overwriting an existing target.
    static void CopyFile(const std::string& fileSelectedPath, const std::string& toPath,
                         const std::string& fileName);
    static void CopyFile(const std::string& fileSelectedPath, const std::string& toPath);
};

}  // namespace LW
