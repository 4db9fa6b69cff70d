/*
 * Keeps the progress record as a file in the device's data folder and replaces it by a rename, so
 * the path holds either the old record or the complete new one. WriteFile and ReadFile take full
 * paths and hand errors to the caller; BinarySerialize and BinaryDeserialize take a file name and
 * log them. guard_ links loading to saving: it marks a file that was unreadable or was passed to
 * KeepOriginal, and BinarySerialize does not replace that file until KeepAside has kept it or
 * found it gone.
 */
#include "data/StandaloneSaveManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/device/Device.h"
#include "platform/device/FileAside.h"
#include "platform/engine/Debug.h"
#include "platform/serial/Nrbf.h"
#include "platform/serial/PrintableText.h"

namespace LW {
namespace {
// A save is a few hundred bytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxSaveBytes = 16 * 1024 * 1024;

// Reads errno, so it has to run right after the failing call, before another system call such as
// close can change the value.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped: if 200 of 300
// bytes are taken, the next call starts at byte 200 and asks for 100. A call interrupted by a
// signal before writing anything is repeated.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

// Unlike BinarySerialize, this does not create a missing folder but reports it as an error.
bool StandaloneSaveManager::WriteFile(const std::string& path, const GameData& data,
                                      std::string& error) {
    std::error_code ec;
    if (auto folder = std::filesystem::path(path).parent_path();
        !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        error = "the folder " + folder.string() + " does not exist";
        return false;
    }
    return WriteRecord(path, data, error);
}

bool StandaloneSaveManager::WriteRecord(const std::string& path, const GameData& data,
                                        std::string& error) {
    std::vector<uint8_t> bytes;
    try {
        // Encoding comes before any file is opened, so a record that cannot be encoded leaves the
        // disk untouched.
        bytes = gd::nrbf::Encode(data.ToRecord());
    } catch (const gd::nrbf::Error& e) {
        error = e.what();
        return false;
    }
    // The temporary file lies beside the target because rename can replace a file in one step only
    // within the same file system.
    const std::string temp = path + ".tmp";
    // The player's progress is theirs alone: readable by the user only.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Errno("cannot write", temp);
    // The data has to reach the disk before the rename; otherwise a power loss could leave the
    // final name on a file with incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Errno("cannot flush", temp);
    }
    // close runs even after an earlier failure so the descriptor is not leaked, and testing ok
    // keeps the first error as the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Errno("cannot close", temp);
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = Errno("cannot replace", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent path, so the current directory is opened instead. The outcome
    // of this step does not change the result, as the new record is already in place.
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    gd::Device::PersistentDataChanged();
    return true;
}

bool StandaloneSaveManager::ReadFile(const std::string& path, GameData& out, std::string& error) {
    const bool ok = ReadRecord(path, out, error);
    // The error can quote text from the file itself, such as the class name found in it, so it is
    // made printable before it reaches a log.
    if (!ok) error = gd::PrintableText(error);
    return ok;
}

bool StandaloneSaveManager::ReadRecord(const std::string& path, GameData& out, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (size > kMaxSaveBytes) {
        error = path + " is " + std::to_string(size) + " bytes, too large for a save";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    try {
        return GameData::FromRecord(gd::nrbf::Decode(bytes), out, error);
    } catch (const gd::nrbf::Error& e) {
        error = e.what();
        return false;
    }
}

void StandaloneSaveManager::BinarySerialize(const std::string& filename, const GameData& data) {
    const std::string path = GetFullPath(filename);
    std::string error, kept;
    // The guard matters only for its own path. If keeping the file aside fails, guard_ stays set
    // and the next save tries again.
    if (guard_ && guard_->path == path && !KeepAside(kept, error)) {
        gd::Debug::Log("BinarySerialize failed: " + path +
                       " is not replaced: it could not be kept aside (" + error + ")");
        return;
    }
    if (!kept.empty())
        gd::Debug::LogWarning("the save " + path + " that could not be used is kept as " + kept);
    // The data folder is the game's own: made again, the user's alone, if it went missing.
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    // create_directories returns true only when it made a folder, so the permissions of an
    // existing one are left alone.
    if (!folder.empty() && std::filesystem::create_directories(folder, ec))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
    if (!WriteRecord(path, data, error)) gd::Debug::Log("BinarySerialize failed: " + error);
}

std::optional<GameData> StandaloneSaveManager::BinaryDeserialize(const std::string& filename) {
    GameData data;
    if (!FileExists(filename)) return data;
    const std::string path = GetFullPath(filename);
    std::string error;
    if (ReadFile(path, data, error)) return data;
    gd::Debug::Log("BinaryDeserialize failed: " + error);
    // The guard is set before the first attempt to move the file, so if that attempt fails, later
    // saves are still held back.
    guard_ = Guard{path, "unreadable", true};
    std::string kept, why;
    if (KeepAside(kept, why))
        gd::Debug::LogWarning("the save " + path + " cannot be read (" + error +
                              "); it is kept as " + kept + " and a new game starts");
    else
        gd::Debug::LogWarning("the save " + path + " cannot be read (" + error +
                              ") and cannot be moved aside (" + why +
                              "); a new game starts, and no save replaces the file until it can");
    return std::nullopt;
}

// Copies rather than moves, so the original stays in place until the next save replaces it. The
// result is the copy's name, or empty when copying failed or the file no longer exists.
std::string StandaloneSaveManager::KeepOriginal(const std::string& filename) {
    guard_ = Guard{GetFullPath(filename), "invalid", false};
    std::string kept, why;
    if (KeepAside(kept, why)) return kept;
    gd::Debug::LogWarning("the save " + guard_->path + " cannot be copied aside (" + why +
                          "); no save replaces it until it can");
    return "";
}

// Returns true when nothing stands in the way of a save, which includes having no guard or finding
// the file gone. `kept` is set only when a file was really put aside, so callers can tell the
// cases apart by passing in an empty string. The existence test does not follow symbolic links, so
// a link with a missing target still counts as a file to keep.
bool StandaloneSaveManager::KeepAside(std::string& kept, std::string& error) {
    if (!guard_) return true;
    std::error_code ec;
    // Gone in the meantime (deleted by the player): nothing is left to keep.
    if (!std::filesystem::exists(std::filesystem::symlink_status(guard_->path, ec))) {
        guard_.reset();
        return true;
    }
    auto done = guard_->move ? gd::FileAside::Move(guard_->path, guard_->label, error)
                             : gd::FileAside::Copy(guard_->path, guard_->label, error);
    if (!done) return false;
    kept = *done;
    guard_.reset();
    return true;
}

void StandaloneSaveManager::Delete(const std::string& filename) {
    std::error_code ec;
    // remove returns false when there was no file, so a change is reported only after a real
    // deletion.
    if (std::filesystem::remove(GetFullPath(filename), ec)) gd::Device::PersistentDataChanged();
}

bool StandaloneSaveManager::FileExists(const std::string& filename) {
    std::error_code ec;
    return std::filesystem::exists(GetFullPath(filename), ec);
}

// BinarySerialize compares this result with guard_->path as plain text, so both have to be built
// here.
std::string StandaloneSaveManager::GetFullPath(const std::string& filename) {
    return (std::filesystem::path(gd::Device::persistentDataPath()) / filename).string();
}

}  // namespace LW
