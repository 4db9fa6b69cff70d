/*
 * Lists, creates, renames and copies files and folders by path. The two listing calls share List
 * and the two copy calls share CopyIfAbsent. Failed renames and copies are logged.
 */
#include "framework/util/FileManagement.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/engine/Debug.h"

namespace fs = std::filesystem;

namespace LW {
namespace {
// A path that is missing or not a directory gives an empty list.
std::vector<std::string> List(const std::string& path, bool directories) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return out;
    for (auto& entry : fs::directory_iterator(path, ec)) {
        const bool isDir = entry.is_directory(ec);
        // Entries that are neither directories nor regular files appear in neither listing.
        if (isDir == directories && (directories || entry.is_regular_file(ec)))
            out.push_back(entry.path().filename().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// An existing target is kept as it is. The target's folder must exist, since copy_file does not
// create it.
void CopyIfAbsent(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (fs::exists(to, ec)) return;
    fs::copy_file(from, to, fs::copy_options::skip_existing, ec);
    if (ec)
        gd::Debug::LogError("CopyFile " + from.string() + " -> " + to.string() + ": " +
                            ec.message());
}
}  // namespace

// True means the folder was already there; a folder created by this call returns false.
bool FileManagement::CreatFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    return false;
}

bool FileManagement::ChangeFolderName(const std::string& path, const std::string& newName) {
    if (!CreatFolder(path)) return false;
    std::error_code ec;
    // newName is a complete target path: a bare name resolves against the working directory, not
    // the folder's parent.
    fs::rename(path, newName, ec);
    if (ec)
        gd::Debug::LogError("ChangeFolderName " + path + " -> " + newName + ": " + ec.message());
    return !ec;
}

std::vector<std::string> FileManagement::GetPathDirectoriesName(const std::string& path) {
    return List(path, true);
}

std::vector<std::string> FileManagement::GetPathFilesName(const std::string& path) {
    return List(path, false);
}

void FileManagement::CopyFile(const std::string& fileSelectedPath, const std::string& toPath,
                              const std::string& fileName) {
    CopyIfAbsent(fs::path(fileSelectedPath) / fileName, fs::path(toPath) / fileName);
}

void FileManagement::CopyFile(const std::string& fileSelectedPath, const std::string& toPath) {
    // Keeps the source's file name: a/b.txt copied to c becomes c/b.txt.
    CopyIfAbsent(fileSelectedPath, fs::path(toPath) / fs::path(fileSelectedPath).filename());
}

}  // namespace LW
