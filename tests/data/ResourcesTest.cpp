// The built-in store's text kind: a path without extension, through the content folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/ContentPaths.h"
#include "platform/assets/Resources.h"
#include "support/TempDir.h"

namespace {
namespace fs = std::filesystem;

// The tests build a throwaway authored and generated content tree, point gd::ContentPaths at it
// and load assets by path without extension. Text assets work from the start, while another kind,
// here Picture, can be loaded only after RegisterKind has given its extensions and a loader
// function. The content roots are global, so the fixture's destructor sets them back to the
// build's own folders.
struct Picture {
    std::string file;
};

class ResourcesTest : public ::testing::Test {
  protected:
    ResourcesTest() {
        Put("authored/resources/Data/monster.txt", "authored table");
        Put("authored/resources/Language.txt", "English,German");
        Put("authored/resources/Res/pip.png", "png");
        Put("generated/resources/Data/res.txt", "generated table");
        // The same path exists in both roots with different text, so the result shows which root
        // wins.
        Put("authored/resources/Data/res.txt", "stale table");
        // This file is beside the resources folder, where "../secret" and "Data/../../secret"
        // would lead.
        Put("authored/secret.txt", "outside the store");
        gd::ContentPaths::authoredRoot((base / "authored").string());
        gd::ContentPaths::generatedRoot((base / "generated").string());
    }
    ~ResourcesTest() override {
        gd::ContentPaths::authoredRoot(GD_SOURCE_CONTENT_DIR);
        gd::ContentPaths::generatedRoot(GD_GENERATED_CONTENT_DIR);
    }
    void Put(const std::string& relative, const std::string& text) {
        fs::create_directories((base / relative).parent_path());
        std::ofstream(base / relative, std::ios::binary) << text;
    }
    static std::string Text(const char* path) {
        auto asset = gd::Resources::Load<gd::TextAsset>(path);
        // A null asset becomes "(none)", which keeps a missing file distinct from an empty one.
        return asset ? asset->text : "(none)";
    }
    // Members are built before the constructor body runs, so Put can already use this folder
    // there.
    gdtest::TempDir base{"gd-resources"};
};

TEST_F(ResourcesTest, TextIsFoundByPathWithoutExtension) {
    EXPECT_EQ(Text("Data/monster"), "authored table");
    EXPECT_EQ(Text("Language"), "English,German");
    EXPECT_EQ(Text("Data/res"), "generated table");  // the build's output comes first
    EXPECT_EQ(gd::Resources::Load<gd::TextAsset>("Data/monster")->name, "Data/monster");
    // "Data/monster.txt" fails because the extension is added to the given path, and "Res/pip"
    // because it exists only as a .png, which is not a text extension. Paths that are empty,
    // absolute or lead out of the store find nothing.
    for (const char* missing : {"Data/story", "Data/monster.txt", "Res/pip", "", "../secret",
                                "/etc/passwd", "Data/../../secret"})
        EXPECT_EQ(Text(missing), "(none)") << missing;
}

TEST_F(ResourcesTest, OtherKindsPlugInWithTheirOwnExtensions) {
    EXPECT_EQ(gd::Resources::Load<Picture>("Res/pip"), nullptr);  // not registered yet
    gd::Resources::RegisterKind<Picture>({".png", ".jpg"},
                                         [](const std::string& file, std::string_view) {
                                             // The loader keeps only the resolved path, so the
                                             // test can check exactly which file was chosen.
                                             return std::make_shared<Picture>(Picture{file});
                                         });
    auto picture = gd::Resources::Load<Picture>("Res/pip");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->file, (base / "authored/resources/Res/pip.png").string());
    // The file exists, but only as .txt, and a Picture is looked up by its own extensions.
    EXPECT_EQ(gd::Resources::Load<Picture>("Data/monster"), nullptr);
}

}  // namespace
