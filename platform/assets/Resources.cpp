/*
 * Keeps a table from asset type to file extensions and loader, and uses it to turn a path without
 * extension into a loaded asset. RegisterKind fills the table, FileOf finds the file, and LoadKind
 * hands that file to the loader. The table and its mutex are function statics, so initializers in
 * other source files can register kinds before main.
 */
#include "platform/assets/Resources.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <unordered_map>

#include "platform/assets/ContentPaths.h"

namespace gd {
namespace {
struct Kind {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

std::unordered_map<std::type_index, Kind>& Kinds() {
    static std::unordered_map<std::type_index, Kind> kinds = [] {
        std::unordered_map<std::type_index, Kind> k;
        k.emplace(
            typeid(TextAsset),
            Kind{{".txt"},
                 [](const std::string& file, std::string_view path) -> std::shared_ptr<void> {
                     std::ifstream in(file, std::ios::binary);
                     if (!in) return nullptr;
                     std::ostringstream ss;
                     // An empty file still gives a TextAsset, with empty text; only one that
                     // cannot be opened gives null.
                     ss << in.rdbuf();
                     return std::make_shared<TextAsset>(TextAsset{std::string(path), ss.str()});
                 }});
        return k;
    }();
    return kinds;
}

std::mutex& KindsMutex() {
    static std::mutex m;
    return m;
}

const Kind* FindKind(std::type_index kind) {
    std::lock_guard lock(KindsMutex());
    auto it = Kinds().find(kind);
    return it == Kinds().end() ? nullptr : &it->second;
}
}  // namespace

void Resources::RegisterKind(std::type_index kind, std::vector<std::string> extensions,
                             Loader loader) {
    std::lock_guard lock(KindsMutex());
    // A later registration for the same type replaces the earlier one.
    Kinds().insert_or_assign(kind, Kind{std::move(extensions), std::move(loader)});
}

std::string Resources::FileOf(std::type_index kind, std::string_view path) {
    const Kind* k = FindKind(kind);
    if (!k || path.empty()) return {};
    // Extensions are tried in registered order and the first that resolves wins.
    for (const std::string& ext : k->extensions) {
        std::string relative = std::string(kFolder) + std::string(path) + ext;
        if (auto file = ContentPaths::Resolve(relative)) return *file;
    }
    return {};
}

std::shared_ptr<void> Resources::LoadKind(std::type_index kind, std::string_view path) {
    const Kind* k = FindKind(kind);
    if (!k) return nullptr;
    std::string file = FileOf(kind, path);
    if (file.empty()) return nullptr;
    // Called without the mutex held, so a loader may itself load other resources.
    return k->loader(file, path);
}

}  // namespace gd
