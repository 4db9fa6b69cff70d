/*
 * Runs CheckLayers on the real source tree and on small made-up ones. A parameterized test writes
 * the files of a case into a temporary folder, runs the check there and compares the messages with
 * expected fragments, position by position. The expected order therefore has to follow the order
 * in which the checker reads folders and files, not the order in which a case lists them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "layers/IncludeRules.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using gdtest::layers::CheckLayers;
using gdtest::layers::ReadIncludes;

namespace {

// Puts the messages on lines of their own, so a failed check shows the full list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

// A throwaway source tree: path -> contents.
class Tree {
  public:
    // root_ is already built when this body runs. The parent folders have to be made first because
    // ofstream creates none, and the temporary stream closes at the end of its statement, so the
    // text is on disk before the tree is checked.
    explicit Tree(const std::map<std::string, std::string>& files) {
        for (const auto& [path, text] : files) {
            fs::create_directories((root_ / path).parent_path());
            std::ofstream(root_ / path) << text;
        }
    }
    // The reference points into this object, so the Tree has to outlive its use.
    const fs::path& root() const { return root_.path(); }

  private:
    gdtest::TempDir root_{"gd-layers"};
};

}  // namespace

TEST(IncludeRulesTest, TheRepositoryKeepsToTheLayers) {
    const auto broken = CheckLayers(GD_SOURCE_ROOT);
    EXPECT_TRUE(broken.empty()) << Joined(broken);
    // The walk did read the tree: a known include of the platform is among what it found.
    bool seen = false;
    // CheckLayers skips missing folders, so a wrong GD_SOURCE_ROOT would give no messages and the
    // check above would pass for nothing. Finding one known include rules that out; if Text.cpp
    // moves or drops it, this line has to follow.
    for (const auto& inc : ReadIncludes(GD_SOURCE_ROOT, {"platform"}))
        seen = seen || (inc.file == "platform/ui/Text.cpp" && inc.target == "platform/ui/Text.h");
    EXPECT_TRUE(seen);
}

struct Case {
    // Also the source of the test's name, so two cases must still differ once everything but
    // letters and digits is taken out.
    const char* what;
    std::map<std::string, std::string> files;
    std::vector<std::string> expected;  // a fragment of each message, in order; none: clean
};

class IncludeRulesCases : public ::testing::TestWithParam<Case> {};

TEST_P(IncludeRulesCases, FindsWhatBreaksALayer) {
    const Case& c = GetParam();
    Tree tree(c.files);
    const auto broken = CheckLayers(tree.root());
    // An ASSERT, because the loop below indexes both lists and relies on equal sizes.
    ASSERT_EQ(broken.size(), c.expected.size()) << Joined(broken);
    for (size_t i = 0; i < broken.size(); ++i)
        EXPECT_NE(broken[i].find(c.expected[i]), std::string::npos)
            << "message: " << broken[i] << "\nexpected: " << c.expected[i];
}

// In the first case platform/ may use SDL and nlohmann/json, and app/ is not scanned at all. In
// the third, framework/ is expected before data/ and battle/, following the checker's folder list.
// In the last, d and e hang off b without leading back, so they stay out of the reported chain.
INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeRulesCases,
    ::testing::Values(
        Case{"what the layers allow",
             {{"platform/ui/Text.h", "#include \"platform/engine/Object.h\"\n#include <SDL.h>\n"},
              {"platform/engine/Object.h", "#include <nlohmann/json.hpp>\n"},
              {"screens/Panel.cpp",
               "#include \"platform/ui/Text.h\"\n#include \"framework/core/X.h\"\n"
               "// #include <SDL.h> is only mentioned here\n"
               "/*\n#include <curl/curl.h>\n*/\n"},
              {"app/main.cpp", "#include <SDL.h>\n#include \"screens/Panel.h\"\n"}},
             {}},
        Case{"the platform including game code, the app or a tool",
             {{"platform/ui/Text.cpp",
               "#include \"platform/ui/Text.h\"\n  #  include \"services/Hub.h\"\n"},
              {"platform/render/Fonts.cpp", "\n\n#include \"app/Options.h\"\n"},
              {"platform/assets/Prefab.cpp", "#include \"tools/content/Report.h\"\n"}},
             {"platform/assets/Prefab.cpp:1: platform/ includes tools/",
              "platform/render/Fonts.cpp:3: platform/ includes app/",
              "platform/ui/Text.cpp:2: platform/ includes services/ (services/Hub.h)"}},
        Case{"the game including an outside library itself",
             {{"battle/Actor.cpp", "#include <SDL2/SDL.h>\n"},
              {"framework/ui/Panel.h", "#include <nlohmann/json.hpp>\n"},
              {"services/Net.cpp",
               "#include \"platform/net/WebRequest.h\"\n#include <curl/curl.h>\n"},
              {"data/Table.cpp", "#include \"SDL_ttf.h\"\n"}},
             {"framework/ui/Panel.h:1: the game includes nlohmann/json directly",
              "data/Table.cpp:1: the game includes SDL directly",
              "battle/Actor.cpp:1: the game includes SDL directly (SDL2/SDL.h)",
              "services/Net.cpp:2: the game includes libcurl directly"}},
        Case{"two platform parts including each other",
             {{"platform/ui/Pager.cpp", "#include \"platform/tween/Tween.h\"\n"},
              {"platform/tween/Shortcuts.cpp",
               "#include \"platform/engine/Math.h\"\n"
               "#include \"platform/ui/Text.h\"\n"}},
             {"circle: tween -> ui -> tween (platform/tween/Shortcuts.cpp:2, "
              "platform/ui/Pager.cpp:1)"}},
        Case{"a longer circle, reported once",
             {{"platform/a/A.h", "#include \"platform/b/B.h\"\n"},
              {"platform/b/B.h", "#include \"platform/c/C.h\"\n#include \"platform/d/D.h\"\n"},
              {"platform/c/C.h", "#include \"platform/a/A.h\"\n"},
              {"platform/d/D.h", "#include \"platform/e/E.h\"\n"}},
             {"circle: a -> b -> c -> a"}}),
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        // GoogleTest wants plain names for parameters, so "what the layers allow" becomes
        // "whatthelayersallow". The cast matters because isalnum is undefined for negative char
        // values.
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });
