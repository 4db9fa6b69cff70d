// Runs the real gearduel-content program over the shipped content and over small broken copies
// of a tiny content folder, and checks what it prints and its exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/TypeRegistry.h"
#include "support/TempDir.h"
#include "support/Tools.h"

namespace fs = std::filesystem;

namespace {

// GD_CONTENT_TOOL wins whenever it is set, even to an empty value. Otherwise the path is worked
// out from the generated content directory: /build/content gives /build/bin/gearduel-content. That
// directory must be given without a trailing slash, because parent_path() would then strip only
// the slash and the program would be looked for one level too deep.
fs::path ToolPath() {
    if (const char* path = std::getenv("GD_CONTENT_TOOL")) return path;
    return fs::path(GD_GENERATED_CONTENT_DIR).parent_path() / "bin" / "gearduel-content";
}

// The result of one run of the program. Tests compare `lines` with the expected reports and print
// `output`, which is left uncut, when a check fails.
struct ToolRun {
    // 0 when the content has no problems, 1 when problems were reported, 2 when the command line
    // is refused. It stays -1 until a run fills it in.
    int status = -1;
    std::vector<std::string> lines;  // without the closing summary line
    std::string output;
};

// Takes the last line off without looking at it, since a content check ends with a summary. In a
// mode that prints no summary this would drop a real line, so the --fields test splits `output`
// itself. The emptiness test is needed because pop_back() on an empty vector is undefined.
ToolRun RunTool(const std::vector<std::string>& arguments) {
    const gdtest::ToolResult result = gdtest::RunTool({ToolPath(), arguments});
    ToolRun run{result.exitCode, result.Lines(), result.output};
    if (!run.lines.empty()) run.lines.pop_back();
    return run;
}

// Ends every line with CR LF, the last one included. The broken cases rely on this: they delete a
// whole row by replacing its text plus "\r\n" with nothing, which leaves no blank line behind.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A tiny, complete content folder: two levels, one page of board, a launch story and a battle
// story in English and Chinese. Each test breaks one thing in it.
class ContentFolder {
  public:
    // Writes the whole folder at once, so a test can run the program straight away or edit a file
    // first. The tables refer to each other by number, and the expected messages quote their line
    // and column numbers. Adding a row or a column here therefore shifts the positions in many
    // cases below.
    explicit ContentFolder(const std::string& name) : root_("gd_content_" + name) {
        std::vector<std::string> res = {
            "res_id,front_spine_na,side_spine_na,spine_act,icon_na,c_atk,c_def,c_dex,c_hp",
            "int,string,string,string,string,int,int,int,int", "gear"};
        std::vector<std::string> board = {"res_id,level_id,times", "int,int,int", "board"};
        const char* parts[] = {"head", "body", "arm", "leg"};
        // Fourteen pieces fill exactly one board page. The part repeats every four ids: 1 is head,
        // 2 body, 3 arm, 4 leg, 5 head again, and 14 is body because (14 - 1) % 4 is 1. The same
        // formula is repeated in the asset test, and both must agree or its skeletons get the
        // wrong skins.
        for (int id = 1; id <= 14; ++id) {
            const std::string n = std::to_string(id);
            res.push_back(n + ",f" + n + ",s" + n + "," + parts[(id - 1) % 4] + ",i" + n +
                          ",1,1,1,10");
            // Ids 1 to 10 go to level 20001 and 11 to 14 to level 20002. Only the last cell has a
            // `times` of 2, which makes "14,20002,2" a text the cases can find and replace.
            board.push_back(n + "," + (id <= 10 ? "20001" : "20002") + "," +
                            (id == 14 ? "2" : "0"));
        }
        Table("res", res);
        Table("front_page", board);
        Table("monster", {"level_id,get_res_id,res_id_head,res_id_hand,res_id_leg,res_id_body,m_"
                          "atk,m_def,m_dex,m_hp",
                          "int,int,int,int,int,int,int,int,int,int", "levels",
                          "20001,11,1,3,4,2,20,2,40,80", "20002,0,5,0,0,0,30,3,45,120"});
        // The fighter's attributes are read from row 30001. When a cell of this row is not a
        // number the row is lost as well, which is why number_cell_with_text expects two reports
        // for one edit.
        Table("initial", {"player_id,d_atk,d_def,d_dex,d_hp", "int,int,int,int,int", "base",
                          "30001,20,5,60,200"});
        Table("story", {"storyid,trigger_pos,level_id,contant_id", "int,int,int,string", "stories",
                        "1,40001,1,101%102", "2,40003,2,201"});
        const std::vector<std::string> header = {"contant_id,hero_pos,hero_res,hero_name,contant",
                                                 "int,int,string,string,string", "lines"};
        // Both languages start from the same header and must keep the same ids, sides and
        // portraits, since the program compares them row by row. Only the names and the spoken
        // text may differ.
        auto lines = header;
        // A comma would split the cell, so the English text has # in its place. The
        // comma_in_a_line case puts a comma back and the row grows from 5 cells to 6.
        lines.insert(lines.end(), {"101,0,pip,Pip,Hello# Nana!", "102,1,nana,Nana,Hello# Pip.",
                                   "201,0,pip,Pip,Fight!"});
        Table("contant_English", lines);
        lines = header;
        // The commas inside the Chinese sentences are full-width characters, not the ASCII
        // separator, so these rows still have five cells.
        lines.insert(lines.end(), {"101,0,pip,皮普,你好，奶奶！", "102,1,nana,奶奶,你好，皮普。",
                                   "201,0,pip,皮普,开战！"});
        // The Chinese lines sit in the table without a language suffix, while English has its own
        // suffix. Other languages follow the English pattern, as the Korean case shows with
        // contant_Korean.
        Table("contant", lines);
        // Text 1 is the one the home layout's label refers to. Text 2 is used by no layout, so the
        // case that removes it from Chinese gets just the report about the missing translation.
        Table("English", {"id,content", "int,string", "labels", "1,FIGHT", "2,Home"});
        Table("Chinese", {"id,content", "int,string", "labels", "1,开战", "2,主页"});
        Write("resources/Language.txt", "English,Chinese");
        // Builds the four advert sections as one JSON fragment. The comma goes before each section
        // except the first, so the result can be placed between the braces of "ad" as it is.
        std::string sections;
        for (const char* section : {"banner", "autobanner", "reward", "interaction"})
            sections += std::string(sections.empty() ? "" : ",") + "\"" + section +
                        "\":{\"enable\":true,\"cacheCount\":1,\"network\":[{\"p\":\"sim\",\"w\":1,"
                        "\"duration\":30,"
                        "\"placementid\":\"" +
                        section + "-1\"}]}";
        Write(
            "Bundle/UIPrefab/UIHome.prefab",
            R"({"name": "UIHome", "children": [{"name": "start_Btn", "children": [{"name": "Label",
                  "components": [{"type": "Text"}, {"type": "Localization", "localType": "Text", "id": 1}]}]}]})");
        // The document is a single line, and configuration_number_out_of_range expects its error
        // at column 506 of it. Any change in length before reviewLevel, including in the sections
        // above, moves that column.
        Write("packaged/config.json",
              "{\"ad\":{" + sections +
                  "},\"fea\":{\"interactionLoca\":[1],\"reviewLevel\":1,\"bannerMode\":0,"
                  "\"AdLaunchTime\":30,\"AdCloseProb\":20,\"homeInteractionSwitch\":1}}");
    }
    // Replaces the whole table if it already exists. The asset test uses this to give the label
    // tables a third text.
    void Table(const std::string& name, const std::vector<std::string>& lines) {
        Write("resources/Data/" + name + ".txt", Crlf(lines));
    }
    // Creates missing parent folders first, because opening a stream does not. Binary mode keeps
    // the bytes as given, which matters for the CR LF endings, the byte-order mark and the text
    // that is deliberately not UTF-8.
    void Write(const std::string& relative, const std::string& text) const {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    std::string Read(const std::string& relative) const {
        std::ifstream in(root_ / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Replaces the one occurrence of `from` in a file.
    void Edit(const std::string& relative, const std::string& from, const std::string& to) const {
        // The search stops at the first match, so `from` has to be long enough to be unique in the
        // file. An empty `to` deletes the text.
        std::string text = Read(relative);
        const size_t at = text.find(from);
        // Catches a case whose text no longer occurs after the folder's contents were changed. The
        // assertion returns from Edit only: the calling test carries on with the unedited folder
        // and then fails on its own checks too.
        ASSERT_NE(at, std::string::npos) << from << " not in " << relative;
        text.replace(at, from.size(), to);
        Write(relative, text);
    }
    const fs::path& root() const { return root_.path(); }
    std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  private:
    gdtest::TempDir root_;
};

// Unlike the runs over the tiny folder this one leaves out --no-assets, so pictures and skeletons
// are looked up in both the source and the generated directory.
TEST(ContentChecker, ShippedContentHasNoProblems) {
    // Tables, their references, the configuration, the layouts' localized widgets, and every
    // picture and skeleton they name (pictures may still be SVG sources the build rasterises).
    const ToolRun run =
        RunTool({"--content", GD_SOURCE_CONTENT_DIR, "--generated", GD_GENERATED_CONTENT_DIR});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.lines.empty()) << run.output;
}

// The baseline for the broken cases. As long as the unedited folder gives no reports, whatever a
// case prints comes from its single edit. --no-assets is needed because the constructor writes no
// pictures or skeletons.
TEST(ContentChecker, TheTinyFolderIsClean) {
    ContentFolder folder("clean");
    const ToolRun run = RunTool({"--no-assets", "--content", folder.root().string()});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(run.lines.empty()) << run.output;
}

// One edit and the reports it must cause. The cases are filled in by position, so the order of the
// fields matters.
struct BrokenCase {
    // Also names the temporary folder and the test itself, so it must be unique and made only of
    // letters, digits and underscores, as GoogleTest demands of parameter names.
    const char* name;
    const char* file;  // relative to the content folder
    const char* from;  // replaced once in that file
    const char* to;
    // Each expected line, with "{F}" for the folder.
    std::vector<std::string> expected;
};

// Names the case instead of dumping its bytes in test listings.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

// Compares the complete list in order, so an extra report, a missing one or a changed order fails
// the case. A single edit may have several consequences and all of them are expected.
TEST_P(BrokenContent, ReportsEachProblemAtItsPlace) {
    const BrokenCase& c = GetParam();
    ContentFolder folder(c.name);
    folder.Edit(c.file, c.from, c.to);
    const ToolRun run = RunTool({"--no-assets", "--content", folder.root().string()});
    std::vector<std::string> expected;
    for (std::string line : c.expected) {
        // Searches again from the start after each replacement, because one message can name two
        // files, such as a table and the table it refers to. The loop ends when no marker is left.
        for (size_t at; (at = line.find("{F}")) != std::string::npos;)
            line.replace(at, 3, folder.root().string());
        expected.push_back(line);
    }
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_EQ(run.lines, expected) << run.output;
}

const std::string kM = "{F}/resources/Data/monster.txt";
const std::string kB = "{F}/resources/Data/front_page.txt";
const std::string kR = "{F}/resources/Data/res.txt";
const std::string kS = "{F}/resources/Data/story.txt";

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    ::testing::Values(
        BrokenCase{"missing_resource_row",
                   "resources/Data/res.txt",
                   "3,f3,s3,arm,i3,1,1,1,10\r\n",
                   "",
                   {kM + ":4: column 3 (res_id_hand): gear 3 has no row in " + kR,
                    kB + ":6: column 0 (res_id): gear 3 has no row in " + kR}},
        BrokenCase{"board_of_13",
                   "resources/Data/front_page.txt",
                   "14,20002,2\r\n",
                   "",
                   {kB + ":16: 13 cells: the board takes whole pages of 14 (1 more for 1 page)"}},
        BrokenCase{
            "line_missing_in_one_language",
            "resources/Data/contant.txt",
            "102,1,nana,奶奶,你好，皮普。\r\n",
            "",
            {kS +
             ":4: column 3 (contant_id): line 102 has no row in {F}/resources/Data/contant.txt"}},
        BrokenCase{"level_gap",
                   "resources/Data/monster.txt",
                   "20002,",
                   "20003,",
                   {kM + ":5: column 0 (level_id): level number 20003 where 20002 belongs: levels "
                         "run from 20001 "
                         "upwards without gaps, in order"}},
        BrokenCase{"comma_in_a_line",
                   "resources/Data/contant_English.txt",
                   "Hello# Nana!",
                   "Hello, Nana!",
                   {"{F}/resources/Data/contant_English.txt:4: the row has 6 cells, the table has "
                    "5 columns (a cell "
                    "cannot hold a comma)"}},
        BrokenCase{
            "unknown_part",
            "resources/Data/res.txt",
            "1,f1,s1,head",
            "1,f1,s1,hat",
            {kR + ":4: column 3 (spine_act): \"hat\" is not a part name (head, body, arm or leg)"}},
        BrokenCase{"piece_in_the_wrong_column",
                   "resources/Data/monster.txt",
                   "20001,11,1,3,4,2",
                   "20001,11,1,3,4,7",
                   {kM + ":4: column 5 (res_id_body): gear 7 is a piece for \"arm\", this column "
                         "is for \"body\""}},
        BrokenCase{"number_cell_with_text",
                   "resources/Data/initial.txt",
                   "30001,20,5,",
                   "30001,20,five,",
                   {"{F}/resources/Data/initial.txt:4: column 2 (d_def): 'five' is not a whole "
                    "number of the "
                    "column's size",
                    "{F}/resources/Data/initial.txt: no row 30001: the fighter's base attributes "
                    "are read from it"}},
        BrokenCase{"repeated_board_cell",
                   "resources/Data/front_page.txt",
                   "14,20002,2",
                   "13,20002,2",
                   {kB + ":17: column 0 (res_id): key 13 is already used on line 16; the game "
                         "keeps the first row",
                    kB + ":17: 13 cells: the board takes whole pages of 14 (1 more for 1 page)"}},
        BrokenCase{
            "board_level_as_ordinal",
            "resources/Data/front_page.txt",
            "11,20002,0",
            "11,2,0",
            {kB +
             ":14: column 1 (level_id): 2 is below the first level number 20001 (write 20000 + the "
             "level ordinal)"}},
        BrokenCase{"reward_not_on_board",
                   "resources/Data/front_page.txt",
                   "11,20002,0",
                   "12,20002,0",
                   {kB + ":15: column 0 (res_id): key 12 is already used on line 14; the game "
                         "keeps the first row",
                    kM + ":4: column 1 (get_res_id): the reward 11 has no cell on the board (" +
                        kB + "), so the player never gets it",
                    kB + ":17: 13 cells: the board takes whole pages of 14 (1 more for 1 page)"}},
        BrokenCase{"story_beyond_the_last_level",
                   "resources/Data/story.txt",
                   "2,40003,2,",
                   "2,40003,3,",
                   {kS + ":5: column 2 (level_id): level ordinal 3 never comes (levels 1 to 2; "
                         "write the ordinal, "
                         "not 20000 + it)"}},
        BrokenCase{"story_hidden_by_a_later_row",
                   "resources/Data/story.txt",
                   "2,40003,2,201",
                   "2,40001,1,201",
                   {kS + ":4: column 0 (storyid): story 1 never plays: story 2 on line 5 has the "
                         "same trigger and "
                         "level, and the later row wins"}},
        BrokenCase{"speaker_differs_between_languages",
                   "resources/Data/contant.txt",
                   "102,1,nana",
                   "102,0,pip",
                   {"{F}/resources/Data/contant.txt:5: column 1 (hero_pos): the speaker stands on "
                    "the other side in "
                    "{F}/resources/Data/contant_English.txt line 5",
                    "{F}/resources/Data/contant.txt:5: column 2 (hero_res): portrait \"pip\" "
                    "differs from \"nana\" in "
                    "{F}/resources/Data/contant_English.txt line 5"}},
        BrokenCase{"label_missing_in_one_language",
                   "resources/Data/Chinese.txt",
                   "2,主页\r\n",
                   "",
                   {"{F}/resources/Data/Chinese.txt: text 2 (\"Home\" in "
                    "{F}/resources/Data/English.txt) is missing"}},
        BrokenCase{
            "languages_on_bare_line_feeds",
            "resources/Language.txt",
            "English,Chinese",
            "English\nChinese",
            {"{F}/resources/Language.txt:1: \"English\\nChinese\" is not a language name (a bare "
             "line break "
             "does not separate names: use a comma or CR LF)",
             "{F}/resources/Language.txt: names no language: every device falls back to English"}},
        BrokenCase{"language_list_with_a_byte_order_mark",
                   "resources/Language.txt",
                   "English,",
                   "\xEF\xBB\xBF"
                   "English,",
                   {"{F}/resources/Language.txt:1: \"\xEF\xBB\xBF"
                    "English\" is not a language name (it starts with a "
                    "byte-order mark: save the list as UTF-8 without one)"}},
        BrokenCase{"listed_language_without_tables",
                   "resources/Language.txt",
                   "English,Chinese",
                   "English,Chinese,Korean",
                   {"{F}/resources/Data/contant_Korean.txt: missing: the game reads this table as "
                    "\"Data/contant_Korean\"",
                    "{F}/resources/Data/Korean.txt: missing: the game reads this table as "
                    "\"Data/Korean\""}},
        BrokenCase{"lost_header_line",
                   "resources/Data/story.txt",
                   "int,int,int,string\r\n",
                   "",
                   {kS + ":3: read as header line 3 but looks like a row: the table needs three "
                         "header lines before "
                         "its rows"}},
        BrokenCase{"text_in_another_encoding",
                   "resources/Data/contant.txt",
                   "开战！",
                   "\xBF\xAA\xD5\xBD",
                   {"{F}/resources/Data/contant.txt:6: the text is not UTF-8 (saved in another "
                    "encoding?)"}},
        BrokenCase{"label_of_a_widget_missing",
                   "Bundle/UIPrefab/UIHome.prefab",
                   "\"id\": 1",
                   "\"id\": 9",
                   {"{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization text 9 has no row "
                    "in {F}/resources/Data/English.txt",
                    "{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization text 9 has no row "
                    "in {F}/resources/Data/Chinese.txt"}},
        // The kind is read as the game reads it: by its name or its number.
        BrokenCase{"widget_of_an_unknown_kind",
                   "Bundle/UIPrefab/UIHome.prefab",
                   "\"localType\": \"Text\"",
                   "\"localType\": \"Sound\"",
                   {"{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization localType -1 is not None, Text, Image or Spine"}},
        BrokenCase{"widget_kind_number_out_of_range",
                   "Bundle/UIPrefab/UIHome.prefab",
                   "\"localType\": \"Text\"",
                   "\"localType\": 7",
                   {"{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization localType 7 is not None, Text, Image or Spine"}},
        BrokenCase{"widget_kind_by_number",
                   "Bundle/UIPrefab/UIHome.prefab",
                   "\"localType\": \"Text\", \"id\": 1",
                   "\"localType\": 1, \"id\": 9",
                   {"{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization text 9 has no row "
                    "in {F}/resources/Data/English.txt",
                    "{F}/Bundle/UIPrefab/UIHome.prefab: object \"UIHome/start_Btn/Label\": "
                    "Localization text 9 has no row "
                    "in {F}/resources/Data/Chinese.txt"}},
        BrokenCase{"configuration_levels_beyond_the_table",
                   "packaged/config.json",
                   "\"interactionLoca\":[1],\"reviewLevel\":1",
                   "\"interactionLoca\":[20002],\"reviewLevel\":2",
                   {"{F}/packaged/config.json: fea.reviewLevel: 2 never asks for a review: the "
                    "level ordinal reached "
                    "after a battle runs from 2 to 2 (" +
                        kM + ")",
                    "{F}/packaged/config.json: fea.interactionLoca[0]: level ordinal 20002 never "
                    "comes (levels 1 to 2; "
                    "write the ordinal, not 20000 + it)"}},
        BrokenCase{"configuration_without_an_advert_section",
                   "packaged/config.json",
                   "\"reward\":{",
                   "\"rewards\":{",
                   {"{F}/packaged/config.json: ad.reward: missing"}},
        BrokenCase{"configuration_number_out_of_range",
                   "packaged/config.json",
                   "\"reviewLevel\":1",
                   "\"reviewLevel\":1e999",
                   {"{F}/packaged/config.json: the configuration document does not parse: "
                    "fea.reviewLevel (line 1, column 506): the number 1e999 is out of range"}},
        BrokenCase{"layout_number_out_of_range",
                   "Bundle/UIPrefab/UIHome.prefab",
                   "\"id\": 1",
                   "\"id\": 1e999",
                   {"{F}/Bundle/UIPrefab/UIHome.prefab: the layout does not parse: "
                    "{F}/Bundle/UIPrefab/UIHome.prefab: children[0].children[0].components[1].id "
                    "(line 2, column 104): the number 1e999 is out of range"}}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A skeleton file with the given skins (each one region on one slot) and animations.
std::string SkeletonJson(const std::string& name, const std::vector<std::string>& skins,
                         const std::vector<std::string>& animations = {}) {
    // Names are put into the JSON unescaped, so they must not contain quotes or backslashes. The
    // one slot shows attachment "a", and each skin below supplies a 10 by 10 region under that
    // same slot and attachment name.
    std::string out =
        "{\"skeleton\":\"" + name +
        "\",\"format\":1,\"bones\":[{\"name\":\"root\"}],"
        "\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"attachment\":\"a\"}],\"skins\":{";
    // The inner parentheses matter: they build a std::string first, and the separator is then
    // added to it. Without them two plain character pointers would be added, which does not
    // compile.
    for (size_t i = 0; i < skins.size(); ++i)
        out +=
            (i ? "," : "") + ("\"" + skins[i] + "\":{\"s\":{\"a\":{\"width\":10,\"height\":10}}}");
    out += "},\"animations\":{";
    for (size_t i = 0; i < animations.size(); ++i)
        out += (i ? "," : "") + ("\"" + animations[i] + "\":{\"duration\":1}");
    // Closes the animations and then the document. With no animations given the list is a valid
    // empty object.
    return out + "}}";
}

TEST(ContentChecker, FindsMissingPicturesAndSkeletonsWithoutTheRightSkins) {
    ContentFolder folder("assets");
    // The generated directory lies inside the content folder, so folder.Write can fill it with
    // paths that start with "generated/".
    const fs::path generated = folder.root() / "generated";
    const char* parts[] = {"head", "body", "arm", "leg"};
    for (int id = 1; id <= 14; ++id) {
        const std::string n = std::to_string(id);
        const std::string part = parts[(id - 1) % 4];
        // Icons come as authored pictures, as SVG sources the build rasterises, or as pictures
        // already in the generated folder; icon 7 is nowhere.
        if (id == 2)
            folder.Write("art/Bundle/Equip/i2.svg", "<svg/>");
        else if (id == 3)
            folder.Write("generated/Bundle/Equip/i3.png", "png");
        else if (id != 7)
            folder.Write("Bundle/Equip/i" + n + ".png", "png");
        // The front skeleton gets the skin that matches the piece's part in the resource table, so
        // the front column gives no report except for piece 13, whose file is overwritten further
        // down.
        folder.Write("Bundle/Spine/f" + n + "/f" + n + "_SkeletonData.asset",
                     SkeletonJson("f" + n, {part}));
        // Piece 6 is a body piece whose side skeleton only has an arm skin; piece 9 has none.
        if (id == 6)
            folder.Write("Bundle/Spine/s6/s6_SkeletonData.asset", SkeletonJson("s6", {"arm"}));
        else if (id != 9)
            folder.Write("Bundle/Spine/s" + n + "/s" + n + "_SkeletonData.asset",
                         SkeletonJson("s" + n, {part}));
    }
    // This list is complete and is used for the side skeleton only. The front skeleton below gets
    // the four parts without skin_1, which is the fault reported for it.
    const std::vector<std::string> base = {"head", "body", "arm", "leg", "skin_1"};
    folder.Write("Bundle/Spine/front_spine_moster_1/front_spine_moster_1_SkeletonData.asset",
                 SkeletonJson("front_spine_moster_1", {"head", "body", "arm", "leg"}));
    // All the skins are there, but the animation list lacks be_attacked, so this file is reported
    // for the animation alone.
    folder.Write("Bundle/Spine/side_spine_moster_1/side_spine_moster_1_SkeletonData.asset",
                 SkeletonJson("side_spine_moster_1", base,
                              {"await", "kick", "punch", "jump", "defense", "hit_1", "hit_2",
                               "start1", "start2", "start3", "win", "fail", "attack1"}));
    folder.Write("resources/Res/pip.png", "png");
    // A file that is not a skeleton is reported with the loader's own words.
    folder.Write("Bundle/Spine/f13/f13_SkeletonData.asset", "{ not json");
    // A localized picture widget needs its picture in every language's folder.
    folder.Table("English", {"id,content", "int,string", "labels", "1,FIGHT", "2,Home", "3,logo"});
    // For an image widget the text is the picture's name: text 3 is "logo", looked up as
    // Bundle/UI/<language>/logo.png. Only the English picture is written below, so the Chinese one
    // is reported.
    folder.Table("Chinese", {"id,content", "int,string", "labels", "1,开战", "2,主页", "3,logo"});
    folder.Write("Bundle/UIPrefab/UILogo.prefab",
                 R"({"name": "UILogo", "components": [{"type": "Image"},
                     {"type": "Localization", "localType": "Image", "id": 3}]})");
    folder.Write("Bundle/UI/English/logo.png", "png");

    const ToolRun run =
        RunTool({"--content", folder.root().string(), "--generated", generated.string()});
    const std::string F = folder.root().string();
    const std::string R = F + "/resources/Data/res.txt";
    ASSERT_EQ(run.status, 1) << run.output;
    std::vector<std::string> lines = run.lines;
    // Stops the test here when the count is wrong, since the checks below index up to lines[7].
    ASSERT_EQ(lines.size(), 8u) << run.output;
    EXPECT_EQ(
        lines[0],
        R + ":9: column 2 (side_spine_na): skeleton s6 has no skin \"body\" for this body piece");
    EXPECT_EQ(lines[1], R + ":10: column 4 (icon_na): icon Bundle/Equip/i7.png is missing");
    EXPECT_EQ(lines[2], R + ":12: column 2 (side_spine_na): skeleton "
                            "Bundle/Spine/s9/s9_SkeletonData.asset is missing");
    // rfind with position 0 tests for a prefix. The rest of the message is the loader's own
    // wording, which this test leaves open.
    EXPECT_EQ(
        lines[3].rfind(
            R + ":16: column 1 (front_spine_na): skeleton does not load: Bundle/Spine/f13/", 0),
        0u)
        << lines[3];
    EXPECT_EQ(
        lines[4],
        F + "/Bundle/Spine/front_spine_moster_1/front_spine_moster_1_SkeletonData.asset: the base "
            "skeleton has no skin \"skin_1\"");
    EXPECT_EQ(lines[5],
              F + "/Bundle/Spine/side_spine_moster_1/side_spine_moster_1_SkeletonData.asset: the "
                  "fighters' skeleton has no animation \"be_attacked\"");
    EXPECT_EQ(lines[6], F + "/resources/Data/contant_English.txt:5: column 2 (hero_res): portrait "
                            "Res/nana is missing "
                            "(resources/Res/nana.png)");
    EXPECT_EQ(lines[7], F + "/Bundle/UIPrefab/UILogo.prefab: object \"UILogo\": localized picture "
                            "Bundle/UI/Chinese/logo.png is missing");

    // Each kind of asset can be left out while other parts of the build still make it.
    const ToolRun skipped = RunTool({"--content", F, "--generated", generated.string(), "--skip",
                                     "skeletons", "--skip", "portraits", "--skip", "localized"});
    // Skipping skeletons removes five of the eight reports, portraits one and localized pictures
    // one. What remains is the missing icon of piece 7, worded exactly as in the full run.
    ASSERT_EQ(skipped.lines.size(), 1u) << skipped.output;
    EXPECT_EQ(skipped.lines[0], lines[1]);
}

// The field map comes from the type registry the game loads files with: every component type
// that declares fields has its line, references name what they point at.
TEST(ContentChecker, ListsTheFieldsOfEveryRegisteredType) {
    const ToolRun run = RunTool({"--fields"});
    ASSERT_EQ(run.status, 0) << run.output;
    // No summary line follows the list: every line is a type.
    std::vector<std::string> lines;
    std::istringstream in(run.output);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    // Counts in this process's own registry the types the program should list. Comparing totals
    // means a newly registered component with fields is covered without editing the test.
    size_t declaring = 0;
    for (const auto& t : gd::TypeRegistry::Instance().All())
        if (t->isComponent && !t->fields.empty()) ++declaring;
    EXPECT_EQ(lines.size(), declaring) << run.output;
    // Matching the name together with " (" keeps "Text" from also finding a longer type name that
    // starts with it. An absent type gives an empty string, so the comparison fails and shows the
    // expected line.
    auto line = [&](const std::string& type) {
        for (const std::string& l : lines)
            if (l.rfind(type + " (", 0) == 0) return l;
        return std::string();
    };
    EXPECT_EQ(line("Text"),
              "Text (Graphic): text, font, fontSize, alignment, horizontalOverflow, "
              "verticalOverflow, supportRichText, lineSpacing, outlineWidth, outlineColor, "
              "maxVisibleCharacters");
    // An arrow marks a field that refers to another object and names the type it points at; plain
    // values such as isOn have none.
    EXPECT_EQ(line("Toggle"),
              "Toggle (Selectable): isOn, graphic -> Graphic, group -> ToggleGroup");
    EXPECT_EQ(line("Equip"),
              "Equip (Reference): equipUI -> Image, Lock -> GameObject, newEquipUI -> GameObject");
}

TEST(ContentChecker, RefusesBadUsage) {
    // Wrong usage has its own status, 2, so a caller can tell a mistyped option or a missing
    // folder from content that was checked and found faulty.
    EXPECT_EQ(RunTool({"--skip", "sounds"}).status, 2);
    EXPECT_EQ(RunTool({"--content", "/nonexistent/folder"}).status, 2);
}

}  // namespace
