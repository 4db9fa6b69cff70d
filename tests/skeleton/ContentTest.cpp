// The shipped skeletons: they load, carry the skins and animations the game asks for, dress
// with every piece of gear, address pictures that exist, and match what the generator writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/ContentPaths.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonJson.h"
#include "support/Tools.h"

namespace {

namespace fs = std::filesystem;

// The root comes from a macro rather than from the working directory. Addresses from Address(),
// the gear table and the art folder are joined onto it.
const fs::path kContent = GD_SOURCE_CONTENT_DIR;

// The name serves as both folder and file stem: "start_countdown" gives
// "Bundle/Spine/start_countdown/start_countdown_SkeletonData.asset". The result is relative to
// kContent.
std::string Address(const std::string& name) {
    return "Bundle/Spine/" + name + "/" + name + "_SkeletonData.asset";
}

// Parses the file afresh on each call. The address goes to the reader along with the text, because
// picture paths and error messages are built from it. A file that cannot be opened leaves the text
// empty, which the reader reports as invalid JSON. The failure is recorded without stopping the
// test, and the caller then receives null.
std::shared_ptr<const gd::SkeletonData> Load(const std::string& name) {
    std::ifstream in(kContent / Address(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    auto r = gd::SkeletonJson::Read(s.str(), Address(name));
    EXPECT_TRUE(r.data) << r.error;
    return r.data;
}

struct GearRow {
    std::string id, front, side, part;
};

// Splits on plain commas with no quoting, keeps the first four cells and ignores the rest:
// "7,a,b,head,9" becomes {7, a, b, head}. A row such as "a,b,c," is dropped, since getline yields
// no cell after the final comma and only three are counted. A missing file gives an empty table,
// not an error.
std::vector<GearRow> GearTable() {
    std::ifstream in(kContent / "resources/Data/res.txt");
    std::vector<GearRow> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        // The counter includes blank lines, so it is the first three physical lines that are
        // skipped, whatever they hold.
        if (n <= 3 || line.empty()) continue;
        std::vector<std::string> c;
        std::stringstream ls(line);
        for (std::string cell; std::getline(ls, cell, ',');) c.push_back(cell);
        if (c.size() >= 4) rows.push_back({c[0], c[1], c[2], c[3]});
    }
    return rows;
}

TEST(ShippedSkeletons, EveryFileLoads) {
    int files = 0;
    for (const auto& dir : fs::directory_iterator(kContent / "Bundle/Spine")) {
        const std::string name = dir.path().filename().string();
        // A folder counts as a skeleton only if it holds an asset named after itself; other
        // entries are passed over without failing.
        if (!fs::exists(dir.path() / (name + "_SkeletonData.asset"))) continue;
        auto data = Load(name);
        ASSERT_TRUE(data);
        EXPECT_EQ(data->name, name);
        ++files;
    }
    // Without this count the test would pass on a folder where no entry matched the naming rule.
    EXPECT_GT(files, 0);
}

TEST(ShippedSkeletons, FightersCarryTheSkinsAndAnimationsTheGamePlays) {
    const std::vector<std::string> combat = {"await", "kick",  "punch",   "jump",       "defense",
                                             "hit_1", "hit_2", "start1",  "start2",     "start3",
                                             "win",   "fail",  "attack1", "be_attacked"};
    // These are exact folder names. Both "moster" and "monster" occur as separate entries, so the
    // spelling here has to follow the content folders.
    for (const char* name :
         {"front_spine_moster_1", "side_spine_moster_1", "side_spine_monster_1"}) {
        auto data = Load(name);
        ASSERT_TRUE(data);
        for (const char* skin : {"head", "body", "arm", "leg", "skin_1"})
            EXPECT_TRUE(data->FindSkin(skin)) << name << " lacks skin " << skin;
        // The front view is held to the skins only; the combat animations are looked up just for
        // names beginning with "side". The front view's "idle" is checked after the loop.
        if (!std::string(name).starts_with("side")) continue;
        for (const auto& a : combat) EXPECT_TRUE(data->FindAnimation(a)) << name << " lacks " << a;
    }
    EXPECT_TRUE(Load("front_spine_moster_1")->FindAnimation("idle"));
    auto start = Load("start_countdown");
    ASSERT_TRUE(start);
    EXPECT_TRUE(start->FindAnimation("play"));
    for (const char* banner : {"result_victory", "result_defeat"}) {
        auto data = Load(banner);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->FindAnimation("show") && data->FindAnimation("idle")) << banner;
    }
}

TEST(ShippedSkeletons, TimingsTheFightRelies) {
    // A blow's damage lands 0.8 s after the defender is hurt; the attacker only reaches its
    // victory pose if its attack is still playing then. The final blow lands 0.35 s into
    // "be_attacked", and the start animation should leave time to read the countdown.
    auto side = Load("side_spine_moster_1");
    ASSERT_TRUE(side);
    // The comparison is strict, so an attack of exactly 0.8 s fails, while the countdown below may
    // last exactly 2 s.
    EXPECT_GT(side->FindAnimation("kick")->duration(), 0.8f);
    EXPECT_GT(side->FindAnimation("punch")->duration(), 0.8f);
    EXPECT_GT(side->FindAnimation("be_attacked")->duration(), 0.35f);
    EXPECT_GE(Load("start_countdown")->FindAnimation("play")->duration(), 2.0f);
    // Nothing of the start animation shows before it plays or once it is over.
    gd::Skeleton start(Load("start_countdown"));
    // The skin is put on before the reset, because the reset is what fills the slots from the skin
    // being worn.
    start.SetSkin("default");
    start.SetSlotsToSetupPose();
    for (const auto& slot : start.slots()) EXPECT_EQ(slot.attachment, nullptr) << slot.data->name;
}

// Each table row is tried twice: its front piece on the front base and its side piece on the side
// base. The skin looked up in both is the one named by the row's part.
TEST(ShippedSkeletons, EveryPieceOfGearDressesItsView) {
    const auto rows = GearTable();
    ASSERT_FALSE(rows.empty());
    auto front = Load("front_spine_moster_1"), side = Load("side_spine_moster_1");
    for (const auto& g : rows) {
        for (auto [piece, base] : {std::pair{g.front, front}, std::pair{g.side, side}}) {
            auto data = Load(piece);
            ASSERT_TRUE(data) << "gear " << g.id;
            // This points into the data loaded just above, so it is valid only while that data is
            // held, here to the end of the loop body.
            const gd::Skin* skin = data->FindSkin(g.part);
            ASSERT_TRUE(skin) << piece << " has no skin " << g.part;
            // Composed onto the base, the piece shows its own pictures in every slot it fills.
            gd::Skin working;
            // Only the piece's own skin is added. With the base's part skins mixed in, a slot the
            // piece failed to fill could show the base's picture instead of null.
            working.AddSkin(*skin);
            gd::Skeleton sk(base);
            sk.SetSkin(&working);
            sk.SetSlotsToSetupPose();
            int shown = 0;
            for (const auto& [slot, atts] : skin->entries()) {
                const gd::Slot* s = sk.FindSlot(slot);
                ASSERT_TRUE(s) << piece << ": base has no slot " << slot;
                // The base's setup pose chooses the attachment name and the piece must offer that
                // same name. If the base asks for "head" and the piece has only "helmet" in that
                // slot, the slot stays empty and this stops the test.
                ASSERT_TRUE(s->attachment) << piece << ": " << slot;
                EXPECT_TRUE(s->attachment->image.starts_with("Bundle/Spine/" + piece + "/images/"))
                    << s->attachment->image;
                ++shown;
            }
            // A skin with no entries would skip the loop above and pass unnoticed without this.
            EXPECT_GT(shown, 0) << piece;
        }
    }
}

TEST(ShippedSkeletons, EveryPictureExists) {
    // A picture is either shipped as a PNG or drawn as an SVG that the build rasterises.
    std::set<std::string> missing;
    // Walks the skins of each skeleton found, not just the ones a fighter wears, and gathers the
    // failures so that one run lists them together. The set keeps a picture shared by several
    // skins to a single mention.
    for (const auto& dir : fs::directory_iterator(kContent / "Bundle/Spine")) {
        const std::string name = dir.path().filename().string();
        if (!fs::exists(dir.path() / (name + "_SkeletonData.asset"))) continue;
        auto data = Load(name);
        ASSERT_TRUE(data);
        for (const auto& skin : data->skins)
            for (const auto& [slot, atts] : skin->entries())
                for (const auto& [att, a] : atts) {
                    // Drops the four characters of ".png" and adds ".svg", so
                    // ".../images/head.png" is looked for as ".../images/head.svg" under the art
                    // folder.
                    const std::string svg = a->image.substr(0, a->image.size() - 4) + ".svg";
                    if (!gd::ContentPaths::Resolve(a->image) && !fs::exists(kContent / "art" / svg))
                        missing.insert(a->image);
                }
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(ShippedSkeletons, CommittedFilesMatchTheGenerator) {
    const fs::path tool = gdtest::BuiltProgram("gearduel-skeleton-gen");
    // The generator is a separate program that may not have been built. The test then counts as
    // skipped, which says nothing about whether the files match.
    if (!fs::exists(tool)) GTEST_SKIP() << "generator not built: " << tool;
    // Exit code 0 is taken as agreement; the tool's own output is added to the failure message to
    // show what differs.
    const gdtest::ToolResult run = gdtest::RunTool({tool, {"--check", "--content", kContent}});
    EXPECT_EQ(run.exitCode, 0) << "run gearduel-skeleton-gen and commit the result\n" << run.output;
}

}  // namespace
