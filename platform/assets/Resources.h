#pragma once
// The built-in resource store: a synchronous load by a path without extension, resolved by the
// kind of asset asked for. "Data/monster" as text is content/resources/Data/monster.txt.
//
// Each kind registers how its files end and how one is read:
//     Resources::RegisterKind<Sprite>({".png"}, [](const std::string& file) { ... });
// after which Resources::Load<Sprite>("Res/hero") finds content/resources/Res/hero.png.
// Files are looked up through ContentPaths (generated folder first, then the authored one).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace gd {

// A text resource: the whole file as it stands (no line-end or encoding conversion).
struct TextAsset {
    std::string name;  // the path it was loaded by
    std::string text;
};

class Resources {
  public:
    // Reads the file of one resource; null when it cannot be read as this kind.
    using Loader =
        std::function<std::shared_ptr<void>(const std::string& file, std::string_view path)>;

    // The asset at `path` (no extension), or null when there is none of that kind.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadKind(typeid(T), path));
    }

    template <class T>
    static void RegisterKind(std::vector<std::string> extensions, Loader loader) {
        RegisterKind(typeid(T), std::move(extensions), std::move(loader));
    }
    static void RegisterKind(std::type_index kind, std::vector<std::string> extensions,
                             Loader loader);

    // The file a path resolves to for a kind ("" when none), e.g. for messages and tools.
    template <class T>
    static std::string FileOf(std::string_view path) {
        return FileOf(typeid(T), path);
    }
    static std::string FileOf(std::type_index kind, std::string_view path);

    // The folder of the built-in store inside the content folders.
    static constexpr std::string_view kFolder = "resources/";

  private:
    static std::shared_ptr<void> LoadKind(std::type_index kind, std::string_view path);
};

}  // namespace gd
