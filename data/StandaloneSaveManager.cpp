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
#include "platform/engine/Debug.h"
#include "platform/serial/Nrbf.h"

namespace LW {
namespace {
// A save is a few hundred bytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxSaveBytes = 16 * 1024 * 1024;

std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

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

bool StandaloneSaveManager::WriteFile(const std::string& path, const GameData& data,
                                      std::string& error) {
    std::vector<uint8_t> bytes;
    try {
        bytes = gd::nrbf::Encode(data.ToRecord());
    } catch (const gd::nrbf::Error& e) {
        error = e.what();
        return false;
    }
    const std::string temp = path + ".tmp";
    std::error_code ec;
    if (auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
        std::filesystem::create_directories(folder, ec);
    // The player's progress is theirs alone: readable by the user only.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = Errno("cannot create", temp);
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) error = Errno("cannot write", temp);
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        error = Errno("cannot flush", temp);
    }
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
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (size > kMaxSaveBytes) {
        error = path + " is " + std::to_string(size) + " bytes, too large for a save";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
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
    std::string error;
    if (!WriteFile(GetFullPath(filename), data, error))
        gd::Debug::Log("BinarySerialize failed: " + error);
}

std::optional<GameData> StandaloneSaveManager::BinaryDeserialize(const std::string& filename) {
    GameData data;
    if (!FileExists(filename)) return data;
    std::string error;
    if (!ReadFile(GetFullPath(filename), data, error)) {
        gd::Debug::Log("BinaryDeserialize failed: " + error);
        return std::nullopt;
    }
    return data;
}

void StandaloneSaveManager::Delete(const std::string& filename) {
    std::error_code ec;
    if (std::filesystem::remove(GetFullPath(filename), ec)) gd::Device::PersistentDataChanged();
}

bool StandaloneSaveManager::FileExists(const std::string& filename) {
    std::error_code ec;
    return std::filesystem::exists(GetFullPath(filename), ec);
}

std::string StandaloneSaveManager::GetFullPath(const std::string& filename) {
    return (std::filesystem::path(gd::Device::persistentDataPath()) / filename).string();
}

}  // namespace LW
