// The rasterised art against its picture list (content/art/manifest.txt), and the list against the
// tables that name pictures: every gear row needs an icon and skeleton part art, every dialogue
// speaker a portrait.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/Tools.h"

namespace fs = std::filesystem;

namespace {

// A manifest address such as Bundle/Equip/x.png names two files: the source
// kSource/art/Bundle/Equip/x.svg and the picture kGenerated/Bundle/Equip/x.png.
const fs::path kSource = GD_SOURCE_CONTENT_DIR;
const fs::path kGenerated = GD_GENERATED_CONTENT_DIR;

// The listed size in pixels. A manifest row without readable numbers leaves zeros, which then fail
// the comparison with the real picture.
struct Picture {
    int width = 0;
    int height = 0;
};

// Binary mode keeps PNG bytes unchanged. A file that cannot be opened gives an empty string and no
// error, so callers check for emptiness.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each row is an address, a width and a height separated by whitespace, so an address cannot
// contain a space. If an address is listed twice, the later row wins.
std::map<std::string, Picture> ReadManifest() {
    std::map<std::string, Picture> out;
    std::istringstream in(ReadAll(kSource / "art" / "manifest.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        std::string address;
        Picture p;
        row >> address >> p.width >> p.height;
        out[address] = p;
    }
    return out;
}

// Rows of a comma-separated content table: the first three non-empty lines are headers.
std::vector<std::vector<std::string>> ReadTable(const fs::path& p) {
    std::vector<std::vector<std::string>> rows;
    // Turning every CR into LF lets CR, LF and CR LF files all split the same way; the blank lines
    // this creates after a CR LF are skipped below and do not count as headers.
    std::string text = ReadAll(p);
    for (char& c : text)
        if (c == '\r') c = '\n';
    std::istringstream in(text);
    std::string line;
    int headers = 3;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (headers > 0) {
            --headers;
            continue;
        }
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream cs(line);
        while (std::getline(cs, cell, ',')) cells.push_back(cell);
        // getline yields no cell after a trailing comma, so it is added here: "a,b," gives three
        // cells, not two. The tests rely on the cell count before they index a row.
        if (!line.empty() && line.back() == ',') cells.push_back("");
        rows.push_back(cells);
    }
    return rows;
}

// Strips spaces and tabs at both ends; a string of nothing else becomes empty.
std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
    return s;
}

// The bytes 00 00 02 D0 give 2 * 256 + 208 = 720. The cast to uint8_t comes first because a signed
// char D0 would extend its sign and fill the upper bits. The caller makes sure that at + 3 is
// inside the string.
std::uint32_t BigEndian(const std::string& bytes, size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// Which dress images a gear skeleton holds for the part it dresses.
const std::map<std::string, std::vector<std::string>> kPartSlots = {
    {"head", {"head_gear"}},
    {"body", {"torso_gear"}},
    {"arm", {"upper_arm_gear", "forearm_gear"}},
    {"leg", {"thigh_gear", "shin_gear"}},
};

}  // namespace

TEST(Art, ManifestListsExactlyTheSvgSources) {
    const auto manifest = ReadManifest();
    // Some tests below only loop over the manifest and would pass on an empty one, so an
    // unreadable list has to fail here.
    ASSERT_FALSE(manifest.empty()) << "content/art/manifest.txt is missing or empty";
    std::set<std::string> sources;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "art")) {
        if (e.path().extension() != ".svg") continue;
        // generic_string writes forward slashes on every platform, as the manifest does; the four
        // characters cut next are ".svg".
        std::string rel = fs::relative(e.path(), kSource / "art").generic_string();
        sources.insert(rel.substr(0, rel.size() - 4) + ".png");
    }
    for (const auto& s : sources)
        EXPECT_TRUE(manifest.count(s)) << s << " has an SVG but is not in the manifest";
    for (const auto& [address, _] : manifest)
        EXPECT_TRUE(sources.count(address)) << address << " is listed but has no SVG source";
}

TEST(Art, EveryPictureIsRasterisedAtItsListedSizeAndShowsSomething) {
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    for (const auto& [address, want] : ReadManifest()) {
        SCOPED_TRACE(address);
        const fs::path png = kGenerated / address;
        ASSERT_TRUE(fs::exists(png)) << "not rasterised: " << png;
        const std::string bytes = ReadAll(png);
        // A PNG starts with an 8-byte signature, then the length and type of its header chunk. The
        // width follows at byte 16 and the height at byte 20, so 24 bytes are the least that can
        // be read.
        ASSERT_GE(bytes.size(), 24u);
        ASSERT_EQ(bytes.substr(1, 3), "PNG");
        EXPECT_EQ(int(BigEndian(bytes, 16)), want.width);
        EXPECT_EQ(int(BigEndian(bytes, 20)), want.height);

        // A broken reference (a gradient id, a clip) renders as nothing at all.
        SDL_Surface* loaded = IMG_Load(png.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // In RGBA32 the bytes lie in the order R, G, B, A on any machine, so alpha is at offset 3
        // whatever format the file was loaded in.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        long visible = 0;
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
        // Rows are stepped by pitch, because a surface may pad them beyond width * 4. A pixel
        // counts as visible when its alpha is above 16 of 255.
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                if (px[y * rgba->pitch + x * 4 + 3] > 16) ++visible;
        const long total = long(rgba->w) * rgba->h;
        SDL_FreeSurface(rgba);
        // A 720 x 1280 picture has 921600 pixels and needs more than 46080 visible ones.
        EXPECT_GT(visible * 20, total) << "less than 5% of the picture is visible";
    }
    IMG_Quit();
}

// Full-screen pictures leave the bottom strip, where the advert banner may sit, to their
// background: each row there is one colour from edge to edge (a vertical gradient at most).
TEST(Art, FullScreenPicturesPaintNothingUnderTheBannerStrip) {
    constexpr int kStrip = 200;
    ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG) << IMG_GetError();
    int checked = 0;
    for (const auto& [address, size] : ReadManifest()) {
        // Only pictures of exactly the screen size are looked at, and those under Bundle/UI/bg/
        // are left out; rfind with position 0 tests for a prefix.
        if (size.width != 720 || size.height != 1280 || address.rfind("Bundle/UI/bg/", 0) == 0)
            continue;
        SCOPED_TRACE(address);
        SDL_Surface* loaded = IMG_Load((kGenerated / address).string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr);
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
        int painted = -1;
        // Each pixel is compared with the first one of its own row, never with another row, which
        // is why a vertical gradient passes. A channel may differ by up to 3. For a height of 1280
        // the rows are 1080 to 1279, and the search stops at the first row that fails.
        for (int y = rgba->h - kStrip; y < rgba->h && painted < 0; ++y)
            for (int x = 1; x < rgba->w && painted < 0; ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(px[y * rgba->pitch + x * 4 + c] - px[y * rgba->pitch + c]) > 3)
                        painted = y;
        SDL_FreeSurface(rgba);
        EXPECT_LT(painted, 0) << "something is painted at row " << painted;
        ++checked;
    }
    IMG_Quit();
    EXPECT_GE(checked, 1);  // the full-screen promotion
}

// The backquotes are part of the search, so an address does not count as documented merely because
// it is the end of a longer one.
TEST(Art, ReadmeDocumentsEveryAddress) {
    const std::string readme = ReadAll(kSource / "art" / "README.md");
    for (const auto& [address, _] : ReadManifest())
        EXPECT_NE(readme.find("`" + address + "`"), std::string::npos)
            << address << " is missing from content/art/README.md";
}

// Cells 1 and 2 name the skeletons of the two views, cell 3 the part and cell 4 the icon. An arm
// row therefore needs five manifest entries: its icon, and an upper arm and a forearm image for
// each skeleton.
TEST(Art, EveryGearRowHasAnIconAndPartArtForBothViews) {
    const fs::path res = kSource / "resources" / "Data" / "res.txt";
    if (!fs::exists(res)) GTEST_SKIP() << "no gear table yet";
    const auto manifest = ReadManifest();
    const auto rows = ReadTable(res);
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows) {
        ASSERT_GE(row.size(), 5u) << "short gear row";
        SCOPED_TRACE("gear " + row[0]);
        const std::string part = Trim(row[3]);
        // Has to stop the test, since kPartSlots.at(part) below would throw for an unknown part.
        ASSERT_TRUE(kPartSlots.count(part)) << "unknown part " << part;
        EXPECT_TRUE(manifest.count("Bundle/Equip/" + Trim(row[4]) + ".png"))
            << "no icon " << row[4];
        for (const std::string& skeleton : {Trim(row[1]), Trim(row[2])})
            for (const auto& slot : kPartSlots.at(part))
                EXPECT_TRUE(manifest.count("Bundle/Spine/" + skeleton + "/images/" + slot + ".png"))
                    << "no " << slot << " for skeleton " << skeleton;
    }
}

TEST(Art, EveryDialogueSpeakerHasAPortrait) {
    const fs::path data = kSource / "resources" / "Data";
    if (!fs::exists(data)) GTEST_SKIP() << "no tables yet";
    const auto manifest = ReadManifest();
    int tables = 0;
    for (const auto& e : fs::directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        // The prefix is spelled as the table files are named; correcting it here alone would match
        // no table and turn the test into a skip.
        if (name.rfind("contant", 0) != 0 || e.path().extension() != ".txt") continue;
        ++tables;
        for (const auto& row : ReadTable(e.path())) {
            if (row.size() < 3) continue;
            const std::string portrait = Trim(row[2]);
            EXPECT_TRUE(manifest.count("resources/Res/" + portrait + ".png"))
                << name << " line " << row[0] << ": no portrait " << portrait;
        }
    }
    // Without this, a folder holding no dialogue table would be reported as a pass although
    // nothing was compared.
    if (tables == 0) GTEST_SKIP() << "no dialogue tables yet";
}

TEST(Art, CommittedSourcesMatchTheGenerator) {
    if (!gdtest::OnPath("python3")) GTEST_SKIP() << "python3 not installed";
    const fs::path generator = kSource.parent_path() / "tools" / "art" / "generate.py";
    const gdtest::ToolResult run = gdtest::RunTool({"python3", {generator, "--check"}});
    // The generator reports a difference through a non-zero exit code, and its output is added to
    // the failure message.
    EXPECT_EQ(run.exitCode, 0) << "content/art differs from tools/art/generate.py: run it\n"
                               << run.output;
}
