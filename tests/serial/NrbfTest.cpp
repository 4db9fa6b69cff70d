// The save format: what we write reads back, what .NET writes reads, and malformed input is
// refused with a message instead of being read past its end or trusted for its lengths.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "data/GameData.h"
#include "platform/serial/Nrbf.h"

namespace {
using gd::nrbf::Decode;
using gd::nrbf::Encode;
using Bytes = std::vector<uint8_t>;

LW::GameData Sample() {
    LW::GameData g;
    g.NoviceGuide = 1;
    g.Gold = -7;
    g.Level = 20042;
    g.AdCount = {0, 3, 2147483647, -2147483647 - 1};
    g.newEquipCount = {1, 0, 1};
    return g;
}

LW::GameData DecodeGameData(const Bytes& bytes) {
    LW::GameData out;
    std::string error;
    EXPECT_TRUE(LW::GameData::FromRecord(Decode(bytes), out, error)) << error;
    return out;
}

Bytes ReadFixture(const std::string& name) {
    std::ifstream in(std::string(GD_TEST_DATA_DIR) + "/serial/fixtures/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutI32(Bytes& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Offset of the first occurrence of `pattern`.
size_t Find(const Bytes& b, const Bytes& pattern) {
    auto it = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, b.end());
    return static_cast<size_t>(it - b.begin());
}

TEST(NrbfTest, RecordsReadBackExactly) {
    LW::GameData longLists;
    for (int i = 0; i < 300; ++i) {
        longLists.AdCount.push_back(i * 3);
        longLists.newEquipCount.push_back(i % 2);
    }
    for (const LW::GameData& g : {LW::GameData{}, Sample(), longLists})
        EXPECT_EQ(DecodeGameData(Encode(g.ToRecord())), g);
}

TEST(NrbfTest, ReadsWhatDotNetWrites) {
    // Written by BinaryFormatter (Mono): lists with a capacity of 16, and two empty lists
    // sharing one storage array.
    LW::GameData capacity = DecodeGameData(ReadFixture("dotnet-capacity.bin"));
    EXPECT_EQ(capacity.NoviceGuide, 1);
    EXPECT_EQ(capacity.Gold, 250);
    EXPECT_EQ(capacity.Level, 20007);
    EXPECT_EQ(capacity.AdCount, (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(capacity.newEquipCount, (std::vector<int32_t>{1, 0, 0, 1, 1}));

    LW::GameData empty = DecodeGameData(ReadFixture("dotnet-empty.bin"));
    EXPECT_EQ(empty.Level, 20001);
    EXPECT_TRUE(empty.AdCount.empty());
    EXPECT_TRUE(empty.newEquipCount.empty());
}

TEST(NrbfTest, WritesTheBytesDotNetWrites) {
    // The record of the empty fixture.
    LW::GameData g;
    g.Level = 20001;
    const Bytes ours = Encode(g.ToRecord());
    const Bytes theirs = ReadFixture("dotnet-empty.bin");
    // Through the first list the streams agree byte for byte; .NET then shares one empty
    // storage array between both lists where we give each its own.
    const size_t firstList =
        Find(theirs, {'_', 'v', 'e', 'r', 's', 'i', 'o', 'n'}) + 8 + 6 + 5 + 4 + 4;
    ASSERT_GT(ours.size(), firstList);
    EXPECT_TRUE(
        std::equal(theirs.begin(), theirs.begin() + static_cast<long>(firstList), ours.begin()));
}

TEST(NrbfTest, EveryTruncationIsRefused) {
    const Bytes good = Encode(Sample().ToRecord());
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_THROW(Decode(cut), gd::nrbf::Error) << "length " << n;
    }
}

TEST(NrbfTest, MalformedStreamsAreRefusedWithAMessage) {
    const Bytes good = ReadFixture("dotnet-capacity.bin");
    const Bytes arrayTag = {0x0f, 0x05, 0, 0, 0};  // ArraySinglePrimitive, object 5
    const size_t array = Find(good, arrayTag);
    const size_t firstSize = Find(good, {0x09, 0x05, 0, 0, 0}) + 5;  // the first list's _size
    struct Case {
        const char* name;
        std::function<void(Bytes&)> corrupt;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"not a header", [](Bytes& b) { b[0] = 0x07; },
         "does not start with a serialization header"},
        {"format version", [](Bytes& b) { PutI32(b, 9, 2); }, "format version 2.0"},
        {"huge array", [&](Bytes& b) { PutI32(b, array + 5, 0x7fffffff); },
         "the data ends inside an array"},
        {"negative array", [&](Bytes& b) { PutI32(b, array + 5, -1); }, "negative array length"},
        {"size beyond storage", [&](Bytes& b) { PutI32(b, firstSize, 17); },
         "size 17 is outside its storage of 16"},
        {"negative size", [&](Bytes& b) { PutI32(b, firstSize, -1); }, "size -1"},
        {"missing object", [&](Bytes& b) { b[array + 1] = 0x09; },
         "refers to object 5, which the data does not contain"},
        {"unknown record", [&](Bytes& b) { b[array] = 0x63; }, "unknown record type 99"},
        {"huge text",
         [](Bytes& b) {
             b[0x16] = 0xff;
             b[0x17] = 0xff;
             b[0x18] = 0xff;
             b[0x19] = 0x07;
         },
         "the data ends inside a text"},
        {"no end record", [](Bytes& b) { b.pop_back(); }, "ends before its end record"},
        {"root not GameData", [](Bytes& b) { b[0x63] = 'X'; }, "not a GameData"},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.corrupt(bad);
        std::string message;
        try {
            LW::GameData out;
            std::string error;
            if (!LW::GameData::FromRecord(Decode(bad), out, error)) message = error;
        } catch (const gd::nrbf::Error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": " << message;
    }
}

TEST(NrbfTest, NullRunsAndNestingAreBounded) {
    // An object array claiming two billion nulls in five bytes, and objects nested far deeper
    // than any save: both refused without allocating or recursing without end.
    Bytes header = {0x00, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0};
    Bytes nulls = header;
    nulls.insert(nulls.end(),
                 {0x10, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 0x0e, 0xff, 0xff, 0xff, 0x7f, 0x0b});
    EXPECT_THROW(Decode(nulls), gd::nrbf::Error);

    Bytes deep = header;
    for (int i = 0; i < 10000; ++i)
        deep.insert(deep.end(), {0x10, static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 0,
                                 1, 0, 0, 0});
    deep.push_back(0x0b);
    try {
        Decode(deep);
        ADD_FAILURE() << "deep nesting was accepted";
    } catch (const gd::nrbf::Error& e) {
        EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
    }
}

}  // namespace
