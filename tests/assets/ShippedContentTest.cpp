#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/ContentPaths.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

namespace fs = std::filesystem;

// Every prefab and scene the game ships builds without an unknown type, an unknown field, a
// value of the wrong shape or an unresolved reference.
class ShippedContent : public GameTest {};

TEST_F(ShippedContent, EveryPrefabAndSceneBuildsCleanly) {
    const fs::path root = gd::ContentPaths::authoredRoot();
    int files = 0;
    std::vector<std::string> errors;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".prefab" && ext != ".scene") continue;
        ++files;
        std::ifstream in(entry.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string rel = fs::relative(entry.path(), root).string();
        auto parsed = gd::PrefabLoader::Parse(text, rel, &errors);
        if (!parsed) continue;
        if (ext == ".prefab") {
            gd::PrefabLoader::Instantiate(*parsed, nullptr, &errors);
        } else {
            gd::PrefabLoader::BuildScene(*parsed, host.engine().CreateScene(rel), &errors);
        }
        Frames(1);  // the objects wake and start like the game's do
    }
    EXPECT_GE(files, 4);
    for (auto& e : errors) ADD_FAILURE() << e;
}

}  // namespace
}  // namespace gdtest
