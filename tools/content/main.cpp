// gearduel-content: checks a content folder and prints every problem with its place.
//
//     gearduel-content [--content DIR] [--generated DIR] [--skip
//     icons|skeletons|portraits|localized]...
//     [--no-assets]
//     gearduel-content --fields
//
// --fields lists the serialised fields of every registered component type, from the type
// registry (what prefab and scene files may set, and what copies take over), and exits.
// Without --content it checks the source tree's content/ together with this build's generated
// folder (where the rasterised art goes). Exit status: 0 no problem, 1 problems, 2 bad usage.
#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "ContentChecker.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"

namespace {

int Usage(const std::string& error) {
    if (!error.empty()) std::cerr << "gearduel-content: " << error << "\n";
    std::cerr << "usage: gearduel-content [--content DIR] [--generated DIR] [--skip "
                 "icons|skeletons|portraits|localized]... "
                 "[--no-assets]\n"
                 "       gearduel-content --fields\n";
    return 2;
}

// One line a type that declares fields, by name: "Type (Base): field, field -> Target, ...".
int PrintFields() {
    auto& registry = gd::TypeRegistry::Instance();
    std::vector<const gd::TypeInfo*> types;
    for (const auto& t : registry.All())
        if (t->isComponent && !t->fields.empty()) types.push_back(t.get());
    std::sort(types.begin(), types.end(),
              [](const gd::TypeInfo* a, const gd::TypeInfo* b) { return a->name < b->name; });
    for (const gd::TypeInfo* t : types) {
        const gd::TypeInfo* base = registry.BaseOf(*t);
        std::cout << t->name << " (" << (base ? base->name : std::string("-")) << "):";
        const char* separator = " ";
        for (const gd::FieldInfo& f : t->fields) {
            std::cout << separator << f.name;
            if (f.reference) {
                const gd::TypeInfo* target = registry.Find(*f.reference);
                std::cout << " -> "
                          << (target                                   ? target->name
                              : *f.reference == typeid(gd::GameObject) ? std::string("GameObject")
                                                                       : std::string("?"));
            }
            separator = ", ";
        }
        std::cout << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    LW::ContentOptions options;
    options.content = GD_SOURCE_CONTENT_DIR;
    bool contentGiven = false, generatedGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (arg == "--content") {
            const char* dir = value("DIR");
            if (!dir) return Usage("--content needs a folder");
            options.content = dir;
            contentGiven = true;
        } else if (arg == "--generated") {
            const char* dir = value("DIR");
            if (!dir) return Usage("--generated needs a folder");
            options.generated = std::filesystem::path(dir);
            generatedGiven = true;
        } else if (arg == "--skip") {
            const char* kind = value("KIND");
            if (!kind) return Usage("--skip needs icons, skeletons, portraits or localized");
            const std::string k = kind;
            if (k == "icons")
                options.icons = false;
            else if (k == "skeletons")
                options.skeletons = false;
            else if (k == "portraits")
                options.portraits = false;
            else if (k == "localized")
                options.localized = false;
            else
                return Usage("unknown asset kind \"" + k + "\"");
        } else if (arg == "--no-assets") {
            options.icons = options.skeletons = options.portraits = options.localized = false;
        } else if (arg == "--fields") {
            return PrintFields();
        } else if (arg == "--help" || arg == "-h") {
            Usage("");
            return 0;
        } else {
            return Usage("unknown option \"" + arg + "\"");
        }
    }
    // The build's own generated folder belongs with the source tree's content, not with another.
    if (!contentGiven && !generatedGiven)
        options.generated = std::filesystem::path(GD_GENERATED_CONTENT_DIR);

    std::error_code ec;
    if (!std::filesystem::is_directory(options.content, ec))
        return Usage("no content folder " + options.content.string());

    LW::ContentChecker checker(options);
    const LW::Report report = checker.Run();
    report.Print(std::cout);
    const size_t count = report.problems().size();
    if (count == 0) {
        std::cout << options.content.string() << ": no problems\n";
        return 0;
    }
    std::cout << count << (count == 1 ? " problem" : " problems") << " in "
              << options.content.string() << "\n";
    return 1;
}
