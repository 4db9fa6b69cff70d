/*
 * Keeps a file under a new, dated name in its own folder, by renaming or by copying it. Both ways
 * run the same steps: find a free name that sorts last, do the file operation, then remove the
 * oldest kept files. No record is held in memory; the folder listing is the only state, and the
 * names alone tell the age. The sort order of the names must therefore match the order of keeping,
 * or the wrong file is removed.
 */
#include "platform/device/FileAside.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace gd {
namespace {
namespace fs = std::filesystem;

// Both the making and the finding of names use this: "save.json" with label "bad" gives
// "save.json.bad-".
std::string Prefix(const std::string& path, const std::string& label) {
    return fs::path(path).filename().string() + "." + label + "-";
}

// "<file>.<label>-20261225T160315Z", or with "-01" ... "-99" after it when kept more than once
// in a second: the names sort in the order they were made.
std::optional<fs::path> FreeName(const std::string& path, const std::string& label) {
    // UTC with fixed-width fields, largest unit first, makes text order the same as time order,
    // whatever the time zone or daylight saving.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = fs::path(path).parent_path() / (Prefix(path, label) + stamp);
    // The new name sorts after every kept one, so that keeping it never makes it the oldest.
    const std::vector<std::string> kept = FileAside::List(path, label);
    std::error_code ec;
    // The first try has no suffix. If the newest kept name of this second ends in "-02", then the
    // bare name, "-01" and "-02" are passed over and "-03" is taken. A failed existence check also
    // rejects a name.
    for (int n = 0; n < 100; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d", n);
        fs::path candidate = base;
        if (n > 0) candidate += suffix;
        if ((kept.empty() || candidate.string() > kept.back()) && !fs::exists(candidate, ec) && !ec)
            return candidate;
    }
    // A clock set back: the name follows the newest kept one instead.
    if (!kept.empty()) {
        // A longer name sorts after the one it extends, so "...Z" is followed by "...Z-1". This is
        // also reached when the hundred names of one second are used up.
        fs::path after = kept.back() + "-1";
        if (!fs::exists(after, ec)) return after;
    }
    return std::nullopt;
}

void Prune(const std::string& path, const std::string& label) {
    std::vector<std::string> kept = FileAside::List(path, label);
    std::error_code ec;
    // With five kept files, indexes 0 and 1 go and the newest three stay. The sum is on the left
    // because subtracting from an unsigned size below three would wrap round. A file that cannot
    // be removed is passed over.
    for (std::size_t i = 0; i + FileAside::kKept < kept.size(); ++i) fs::remove_all(kept[i], ec);
}

// `act` does the file operation and reports failure only through its error code. Pruning comes
// after success, so a failed attempt never costs an older kept file.
template <class Act>
std::optional<std::string> Aside(const std::string& path, const std::string& label,
                                 std::string& error, Act act) {
    auto target = FreeName(path, label);
    if (!target) {
        error = "no free name beside " + path;
        return std::nullopt;
    }
    std::error_code ec;
    act(fs::path(path), *target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    Prune(path, label);
    return target->string();
}
}  // namespace

std::optional<std::string> FileAside::Move(const std::string& path, const std::string& label,
                                           std::string& error) {
    return Aside(path, label, error,
                 [](const fs::path& from, const fs::path& to, std::error_code& ec) {
                     // A rename can replace an existing target, so it relies on the name having
                     // been found free.
                     fs::rename(from, to, ec);
                 });
}

std::optional<std::string> FileAside::Copy(const std::string& path, const std::string& label,
                                           std::string& error) {
    return Aside(path, label, error,
                 [](const fs::path& from, const fs::path& to, std::error_code& ec) {
                     // With no options set, an existing target is an error and is not overwritten.
                     fs::copy_file(from, to, fs::copy_options::none, ec);
                 });
}

std::vector<std::string> FileAside::List(const std::string& path, const std::string& label) {
    // A bare file name has an empty parent path, which cannot be listed, so the current folder
    // stands for it.
    const fs::path folder =
        fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path();
    const std::string prefix = Prefix(path, label);
    std::vector<std::string> found;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, the same as one with nothing kept.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace gd
