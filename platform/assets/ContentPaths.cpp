/*
 * Maps relative content paths to files on disk and reports whether all content is available yet.
 * The two root folders and the held-back flag are function-local statics, changed through the
 * setters and read afresh by each lookup. ReadText goes through Resolve, which first applies
 * IsSafeRelative and then tries the generated root before the authored one.
 */
#include "platform/assets/ContentPaths.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace gd {
namespace {
std::string& Authored() {
    static std::string dir = GD_SOURCE_CONTENT_DIR;
    return dir;
}
std::string& Generated() {
    static std::string dir = GD_GENERATED_CONTENT_DIR;
    return dir;
}
bool& HeldBack() {
    static bool held = false;
    return held;
}
}  // namespace

bool ContentPaths::Arrived() {
    // Checked first, so arrived(false) wins even after the browser's answer has been remembered.
    if (HeldBack()) return false;
#ifdef __EMSCRIPTEN__
    // The page says when its second pack is in the file system (web/index.html); a page that
    // never said it has but the one pack. Once in, it stays in.
    static bool in = false;
    if (!in) in = EM_ASM_INT({ return Module.gdContentArriving ? 0 : 1; }) != 0;
    return in;
#else
    return true;
#endif
}
void ContentPaths::arrived(bool yes) {
    HeldBack() = !yes;
}

const std::string& ContentPaths::authoredRoot() {
    return Authored();
}
void ContentPaths::authoredRoot(std::string dir) {
    Authored() = std::move(dir);
}
const std::string& ContentPaths::generatedRoot() {
    return Generated();
}
void ContentPaths::generatedRoot(std::string dir) {
    Generated() = std::move(dir);
}

bool ContentPaths::IsSafeRelative(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' ||
        relative.find('\\') != std::string_view::npos)
        return false;
    // Compares whole path parts: "a/../b" is refused even though it stays inside the folder, while
    // "a..b" passes.
    for (const auto& part : std::filesystem::path(relative))
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ContentPaths::Resolve(std::string_view relative) {
    if (!IsSafeRelative(relative)) return std::nullopt;
    std::error_code ec;
    for (const std::string* root : {&Generated(), &Authored()}) {
        // An empty root would make the path relative to the working directory.
        if (root->empty()) continue;
        std::filesystem::path p = std::filesystem::path(*root) / relative;
        // The error_code overload turns a file system error into "not found" instead of an
        // exception.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return std::nullopt;
}

std::optional<std::string> ContentPaths::ReadText(std::string_view relative) {
    auto path = Resolve(relative);
    if (!path) return std::nullopt;
    // Binary mode keeps line endings as they are in the file. An empty file gives an empty string,
    // not nullopt.
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace gd
