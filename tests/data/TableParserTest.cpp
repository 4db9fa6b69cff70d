// The text table format: line ends, headers, cells, escapes, keys and the range fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "DataFixture.h"
#include "data/DataSetDict.h"
#include "data/ParseTable.h"
#include "data/storyData.h"
#include "support/EngineFixture.h"

namespace {
using LW::Bind;
using LW::DataField;
using LW::DataSet;
using LW::ParseAttribute;

// Small record types declare their columns in Fields(), LW::DataSetDict parses table text into
// them, and the tests check the stored rows, keys and log lines. The first three non-empty lines
// are headers, and each later one is a row stored under its key field. A malformed row is logged
// and left out while the rest still loads. During a parse the field list and its length are held
// in static state of DataSet, which is cleared at the end. The last test reads shipped files
// through LW::ParseTable, which also reports empty or cut tables.
struct Row : DataSet {
    int32_t id = 0;
    int32_t value = 0;
    std::string text;
    static const std::vector<DataField>& Fields() {
        // The first argument of ParseAttribute is the column, counted from 0, and true marks the
        // key.
        static const std::vector<DataField> f = {Bind("id", &Row::id, ParseAttribute(0, true)),
                                                 Bind("value", &Row::value, ParseAttribute(1)),
                                                 Bind("text", &Row::text, ParseAttribute(2))};
        return f;
    }
};

// A range attribute names its first and last column, both included, so (2, 4) covers three cells.
// Column 4 is shared by names and the other three ranges, which shows that one cell may feed
// several fields.
struct Ranges : DataSet {
    int32_t id = 0;
    std::vector<std::string> names;
    std::map<int32_t, int32_t> counts;
    std::map<int32_t, float> weights;
    std::vector<int32_t> numbers;
    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> f = {
            Bind("id", &Ranges::id, ParseAttribute(0, true)),
            Bind("names", &Ranges::names, ParseAttribute(2, 4)),
            Bind("counts", &Ranges::counts, ParseAttribute(4, 7)),
            Bind("weights", &Ranges::weights, ParseAttribute(4, 7)),
            Bind("numbers", &Ranges::numbers, ParseAttribute(4, 7))};
        return f;
    }
};

// No field is marked as key, so each row keeps the default integer key 0.
struct Keyless : DataSet {
    int32_t a = 0;
    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> f = {Bind("a", &Keyless::a, ParseAttribute(0))};
        return f;
    }
};

// Two fields are marked as key, one field has a type the parser does not support, and one has
// column -1, which leaves it unbound with its default of 5.
struct Kinds : DataSet {
    int64_t big = 0;
    std::string name;
    float ratio = 0;
    bool flag = false;
    std::set<int> unsupported;
    int32_t unbound = 5;
    static const std::vector<DataField>& Fields() {
        static const std::vector<DataField> f = {
            Bind("big", &Kinds::big, ParseAttribute(0, true)),
            Bind("name", &Kinds::name, ParseAttribute(1, true)),
            Bind("ratio", &Kinds::ratio, ParseAttribute(2)),
            Bind("flag", &Kinds::flag, ParseAttribute(3)),
            Bind("unsupported", &Kinds::unsupported, ParseAttribute(4)),
            Bind("unbound", &Kinds::unbound, ParseAttribute(-1))};
        return f;
    }
};

// The parser skips these lines by position and does not interpret their text; other cases use "h1"
// or "h" instead.
constexpr const char* kHeaders = "id,value,text\nint,int,string\nkey,,\n";

class TableParserTest : public gdtest::EngineTest {};

TEST_F(TableParserTest, LineEndsBlankLinesAndHeadersCountOnlyNonEmptyLines) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int32_t> keys;
    };
    // CR LF, bare LF and bare CR each end a line, even mixed in one text. The "\n\r" in the mixed
    // case is two line ends with an empty line between them, which is skipped like other blank
    // lines.
    const std::vector<Case> cases = {
        {"empty text", "", {}},
        {"headers only", kHeaders, {}},
        {"fewer than three lines", "a\nb", {}},
        {"LF", std::string(kHeaders) + "1,10,a\n2,20,b\n", {1, 2}},
        {"CR LF", "h1\r\nh2\r\nh3\r\n1,10,a\r\n2,20,b\r\n", {1, 2}},
        {"bare CR", "h1\rh2\rh3\r1,10,a\r2,20,b", {1, 2}},
        {"mixed, no final line end", "h1\r\nh2\nh3\r1,10,a\n\r2,20,b", {1, 2}},
        {"blank lines between headers and rows",
         "\n\nh1\n\nh2\r\n\r\nh3\n\n\n1,10,a\n\n2,20,b\n\n",
         {1, 2}},
    };
    for (const Case& c : cases) {
        LW::DataSetDict<Row> table;
        // The return value is 0 even when there are no rows, so it cannot be used as a row count.
        EXPECT_EQ(table.ParseData(c.text), 0);
        EXPECT_EQ(table.Keys(), c.keys) << c.name;
    }
}

TEST_F(TableParserTest, CellsEmptyNumbersEscapesAndBlanks) {
    LW::DataSetDict<Row> table;
    // The doubled backslash puts a literal backslash and n into the table, which the parser turns
    // into a line break. "+7" is accepted as key 7, and blanks around -12 are ignored. In "8,4,"
    // the final comma supplies an empty third cell, so the text column is present and not missing.
    table.ParseData(std::string(kHeaders) + "5,,abc\n6, -12 ,two\\nlines\n+7,3,trailing,\n8,4,\n");
    ASSERT_EQ(table.Count(), 4);
    EXPECT_EQ(table[5].value, 0);
    EXPECT_EQ(table[5].text, "abc");
    EXPECT_EQ(table[6].value, -12);
    EXPECT_EQ(table[6].text, "two\nlines");
    EXPECT_EQ(table[7].text, "trailing");  // the trailing comma's empty cell feeds nothing
    EXPECT_EQ(table[8].text, "");
    EXPECT_FALSE(Logged("column"));
}

TEST_F(TableParserTest, FirstRowOfADuplicateKeyWinsAndOrderIsFileOrder) {
    LW::DataSetDict<Row> table;
    // The keys 9, 7, 3 are out of numeric order on purpose: iteration must give "a", "first", "b"
    // and not a sorted order. The second row with key 7 is dropped and does not overwrite the
    // first.
    table.ParseData(std::string(kHeaders) + "9,1,a\n7,1,first\n3,1,b\n7,2,second\n");
    EXPECT_EQ(table.Count(), 3);
    EXPECT_EQ(table[7].text, "first");
    std::vector<std::string> order;
    for (const Row& r : table) order.push_back(r.text);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "first", "b"}));
}

TEST_F(TableParserTest, ParsingAgainReplacesTheContents) {
    LW::DataSetDict<Row> table;
    table.ParseData(std::string(kHeaders) + "1,1,a\n2,2,b\n");
    table.ParseData(std::string(kHeaders) + "3,3,c\n");
    // Keys 1 and 2 are gone, so a second parse clears the table and does not merge into it.
    EXPECT_EQ(table.Keys(), std::vector<int32_t>{3});
}

TEST_F(TableParserTest, RangeFieldsStopAtTheRowsLastCell) {
    LW::DataSetDict<Ranges> table;
    table.ParseData(std::string(kHeaders) +
                    "1,x,n2,n3,3,0,,2\n"  // full row
                    "2,x,a,b\n");         // four cells: the list gets columns 2 and 3, maps nothing
    const Ranges& full = table[1];
    // Columns 2 to 4 hold n2, n3 and 3, and the list takes all three as text.
    EXPECT_EQ(full.names, (std::vector<std::string>{"n2", "n3", "3"}));
    // A map is keyed by the offset from the first column of its range, so columns 4 to 7 become 0
    // to 3. The integer map leaves out the 0 in column 5 and the empty cell in column 6, which
    // leaves {0, 3} and {3, 2}.
    EXPECT_EQ(full.counts, (std::map<int32_t, int32_t>{{0, 3}, {3, 2}}));
    // The float map, unlike the integer one, keeps zero and empty cells as 0.
    EXPECT_EQ(full.weights, (std::map<int32_t, float>{{0, 3.f}, {1, 0.f}, {2, 0.f}, {3, 2.f}}));
    // A list keeps its zeros as well, so the position of a value still tells its column.
    EXPECT_EQ(full.numbers, (std::vector<int32_t>{3, 0, 0, 2}));
    const Ranges& shortRow = table[2];
    // The row ends at column 3, so names gets two values instead of three. A range that runs past
    // the row is no error, unlike a missing single column.
    EXPECT_EQ(shortRow.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(shortRow.counts.empty());
    EXPECT_TRUE(shortRow.weights.empty());
    EXPECT_TRUE(shortRow.numbers.empty());
    EXPECT_EQ(DataSet::parseLength(), 0);  // the shared state ends with the parse
}

TEST_F(TableParserTest, ARecordTypeWithoutAKeyCollapsesToItsFirstRow) {
    LW::DataSetDict<Keyless> table;
    table.ParseData(std::string(kHeaders) + "11\n12\n13\n");
    ASSERT_EQ(table.Count(), 1);
    // All three rows have key 0, so 12 and 13 are dropped as duplicates of the first.
    EXPECT_EQ(table[0].a, 11);
}

TEST_F(TableParserTest, OtherKindsAndAnUnsupportedOneThatIsLoggedAndLeftOut) {
    LW::DataSetDict<Kinds> table;
    // Init without a parse makes the shared field list visible for the checks below; DeInit then
    // ends that state before ParseData sets up its own.
    table.Init();
    EXPECT_EQ(table.GetParseLength(), 5);  // unsupported fields still count; unbound ones do not
    // Big, name, ratio and flag remain: the unsupported field is counted in the length but not
    // listed here.
    EXPECT_EQ(DataSet::propList.size(), 4u);
    table.DeInit();
    EXPECT_TRUE(
        Logged("DataSet not supported for property type: std::set<int, std::less<int>, "
               "std::allocator<int> > Property name: unsupported"));

    // The string key (declared last) wins over the 64-bit one and keeps its raw text.
    table.ParseData(std::string(kHeaders) + "4294967301,k\\n1,0.5,2,x\n");
    ASSERT_EQ(table.Count(), 1);
    const Kinds& k = *table.begin();
    // The cell is 2^32 + 5, which a 32-bit number cannot hold.
    EXPECT_EQ(k.big, 4294967301LL);
    EXPECT_EQ(k.keyInt, 5);  // low 32 bits of the 64-bit key
    // The key keeps the backslash and n as written, while the name field filled from the same cell
    // gets a real line break.
    EXPECT_EQ(k.keyString, "k\\n1");
    EXPECT_EQ(k.name, "k\n1");
    EXPECT_FLOAT_EQ(k.ratio, 0.5f);
    // The cell holds 2, so a flag is true for more than just 1.
    EXPECT_TRUE(k.flag);
    EXPECT_EQ(k.unbound, 5);
}

TEST_F(TableParserTest, MalformedRowsAreReportedWithTableLineAndColumnAndLeftOut) {
    struct Case {
        const char* row;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"2,abc,x", "table Data/t, line 5, column 1: 'abc' is not a whole number"},
        {"2,5", "table Data/t, line 5, column 2: the row has 2 cells, column 2 is missing"},
        {"2,99999999999,x", "column 1: '99999999999' is not a whole number"},
        {"2, ,x", "column 1: ' ' is not a whole number"},
        {"2,1.5,x", "column 1: '1.5'"},
    };
    for (const Case& c : cases) {
        log->Clear();
        LW::DataSetDict<Row> table;
        // The bad row is placed between two good ones, so keys 1 and 3 show that parsing goes on
        // after it.
        table.ParseData(std::string(kHeaders) + "1,1,a\n" + c.row + "\n3,3,c\n", "Data/t");
        EXPECT_EQ(table.Keys(), (std::vector<int32_t>{1, 3})) << c.row;
        EXPECT_TRUE(Logged(c.message)) << c.row;
        EXPECT_TRUE(Logged("the row is left out")) << c.row;
    }
}

// A shipped table that is there but empty, or whose file stops inside a line, is read as it is
// and named in the log; a whole one says nothing.
class ShippedTableTest : public gdtest::DataTest {};

TEST_F(ShippedTableTest, AnEmptyOrCutTableIsLoggedWithItsPath) {
    const std::string head =
        "storyid,trigger_pos,level_id,contant_id\r\nint,int,int,string\r\n"
        "story,trigger,level,lines\r\n";
    const std::string rows = "1,40001,1,101%102\r\n2,40003,1,201%202%203\r\n";
    const std::string cut =
        "table Data/story ends in line 5 without a whole line break: the file looks cut short";
    struct Case {
        const char* name;
        std::string text;
        std::vector<int32_t> keys;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        {"whole, CR LF", head + rows, {1, 2}, {}},
        {"whole, LF", "h\nh\nh\n1,40001,1,101\n2,40003,1,201\n", {1, 2}, {}},
        {"empty", "", {}, {"table Data/story is empty"}},
        {"blank lines only", "\r\n\r\n", {}, {"table Data/story is empty"}},
        {"headers only", head, {}, {"table Data/story has no rows"}},
        {"cut in a row", head + rows.substr(0, rows.size() - 6), {1, 2}, {cut}},
        {"cut between CR and LF", head + rows.substr(0, rows.size() - 1), {1, 2}, {cut}},
        {"cut in the headers",
         head.substr(0, 50),
         {},
         {"table Data/story ends in line 2 without a whole line break: the file looks cut short",
          "table Data/story has no rows"}},
    };
    const std::filesystem::path root = dataDir / "content";
    std::filesystem::create_directories(root / "resources/Data");
    UseContent(root.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case, and the stream closes before ParseTable opens
        // the file.
        std::ofstream(root / "resources/Data/story.txt", std::ios::binary | std::ios::trunc)
            << c.text;
        log->Clear();
        LW::DataSetDict<LW::storyData> table;
        LW::ParseTable(table, "Data/story");
        EXPECT_EQ(table.Keys(), c.keys);
        std::vector<std::string> errors;
        for (const gd::LogLine& l : log->Lines())
            if (l.level == gd::LogLevel::Error) errors.push_back(l.text);
        // Both text and order must match, so a whole table must log no error at all.
        EXPECT_EQ(errors, c.errors);
    }
}

}  // namespace
