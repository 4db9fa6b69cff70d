/*
 * Checks how JSON texts become configuration, promotion list and recommendation objects, how a
 * request body is written, and how the feature switches are read. Document cases edit kDoc with
 * Replace, parse the result and compare either its Describe() text or the start of the error
 * message. A failed parse returns null and explains itself through the error argument, while
 * absent members simply keep their defaults. The recommendation answer is parsed in two stages,
 * since its list travels as JSON text inside a string.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/assets/ContentPaths.h"
#include "services/ConfigJson.h"
#include "services/FeaRules.h"

namespace {

using LW::ConfigJson;

// A small but complete document; cases below edit it.
const std::string kDoc = R"({
  "ad": {
    "banner": {"enable": true, "cacheCount": 1,
               "network": [{"p": "netA", "w": 2, "appid": "app", "duration": 30, "placementid": "ban-1"}]},
    "autobanner": {"enable": false, "cacheCount": 0, "network": []},
    "reward": {"enable": true, "cacheCount": 2,
               "network": [{"p": "netA", "w": 1, "duration": 20, "placementid": "rw-1"},
                           {"p": "netB", "w": 3, "duration": 20, "placementid": "rw-2"}]},
    "interaction": {"enable": true, "cacheCount": 1,
                    "network": [{"p": "netB", "w": 1, "duration": 15, "placementid": "it-1"}]}
  },
  "fea": {"interactionLoca": [3, 5], "reviewLevel": 2, "bannerMode": 1, "AdLaunchTime": 30,
          "AdCloseProb": 20, "homeInteractionSwitch": 1}
})";

// Present values are put in quotes, so an empty string prints as "" and a value that reads absent
// cannot be mistaken for a missing one.
std::string Opt(const std::optional<std::string>& s) {
    return s ? '"' + *s + '"' : "absent";
}

// A canonical text of a document, so that two parses can be compared whole.
std::string Describe(const LW::RootObject& root) {
    std::ostringstream o;
    // Taking the base pointer lets one lambda print all four sections, whatever their own types
    // are.
    auto section = [&](const char* name, const std::shared_ptr<LW::AdCommon>& c) {
        o << name << ":";
        if (!c) {
            o << "absent;";
            return;
        }
        // Streams print a bool as 1 or 0, which is why the expected texts start a section with
        // "1," or "0,".
        o << c->enable << "," << c->cacheCount << ",";
        // A missing list and an empty one must stay distinguishable: the first prints "no-list",
        // the second prints nothing before the semicolon.
        if (!c->network) {
            o << "no-list;";
            return;
        }
        for (const auto& n : *c->network) {
            // A null entry is printed in its place, so a parser that dropped it and moved up the
            // later entries would be noticed.
            if (!n) {
                o << "[null]";
                continue;
            }
            o << "[" << Opt(n->p) << "," << n->w << "," << Opt(n->appid) << "," << n->duration
              << "," << Opt(n->placementid) << "]";
        }
        o << ";";
    };
    if (root.ad) {
        section("banner", root.ad->banner);
        section("autobanner", root.ad->autobanner);
        section("reward", root.ad->reward);
        section("interaction", root.ad->interaction);
    } else {
        o << "ad:absent;";
    }
    if (root.fea) {
        const auto& f = *root.fea;
        o << "fea:";
        // A space follows each number, so [3, 5] prints as "3 5 " and an empty list as nothing,
        // which differs from "absent".
        if (f.interactionLoca)
            for (int i : *f.interactionLoca) o << i << " ";
        else
            o << "absent";
        o << "," << f.reviewLevel << "," << f.bannerMode << "," << f.AdLaunchTime << ","
          << f.AdCloseProb << "," << f.homeInteractionSwitch;
    } else {
        o << "fea:absent";
    }
    return o.str();
}

// Works on a copy, so kDoc stays intact, and changes the first match alone. The search text must
// therefore be unique in the document or occur first where the edit is meant.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const auto at = s.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture lacks " << from;
    // Calling replace with npos would throw std::out_of_range. With this check the test goes on
    // and the failed expectation above names the missing text.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// These three bytes are the byte order mark U+FEFF in UTF-8.
const std::string kBom = "\xEF\xBB\xBF";

TEST(ConfigDocument, MapsEveryMember) {
    std::string error;
    auto root = ConfigJson::ParseRootObject(kDoc, &error);
    ASSERT_TRUE(root) << error;
    // The absent appid of the reward and interaction entries shows as absent without quotes, and
    // the disabled autobanner keeps its empty list.
    EXPECT_EQ(Describe(*root),
              "banner:1,1,[\"netA\",2,\"app\",30,\"ban-1\"];autobanner:0,0,;"
              "reward:1,2,[\"netA\",1,absent,20,\"rw-1\"][\"netB\",3,absent,20,\"rw-2\"];"
              "interaction:1,1,[\"netB\",1,absent,15,\"it-1\"];fea:3 5 ,2,1,30,20,1");
}

TEST(ConfigDocument, ByteOrderMarksAnywhereAreRemoved) {
    const std::string expected = Describe(*ConfigJson::ParseRootObject(kDoc));
    struct Case {
        const char* name;
        std::string text;
    };
    // The marks go even from inside keys and values: "review", mark, "Level" has to match the key
    // reviewLevel, and the placement has to come out as "ban-1".
    const Case cases[] = {
        {"at the start", kBom + kDoc},
        {"twice at the start", kBom + kBom + kDoc},
        {"between tokens", Replace(kDoc, "\"fea\":", kBom + "\"fea\"" + kBom + ":")},
        {"inside a key", Replace(kDoc, "\"reviewLevel\"", "\"review" + kBom + "Level\"")},
        {"inside a string value", Replace(kDoc, "\"ban-1\"", "\"ban" + kBom + "-1\"")},
        {"at the end", kDoc + kBom},
    };
    for (const auto& c : cases) {
        std::string error;
        auto root = ConfigJson::ParseRootObject(c.text, &error);
        ASSERT_TRUE(root) << c.name << ": " << error;
        EXPECT_EQ(Describe(*root), expected) << c.name;
    }
}

TEST(ConfigDocument, ExtraKeysAtAnyLevelAreIgnored) {
    // The plain document is described once and serves as the answer for all cases, since an
    // ignored key must leave no trace in the result.
    const std::string expected = Describe(*ConfigJson::ParseRootObject(kDoc));
    // The unknown values are objects, arrays, null, fractions, booleans and text, so ignoring a
    // key also means not checking the type of its value.
    const std::string cases[] = {
        Replace(kDoc, "\"ad\":", "\"future\": {\"x\": [1, {\"y\": null}]}, \"ad\":"),
        Replace(kDoc, "\"banner\":", "\"native\": {\"enable\": \"yes\"}, \"banner\":"),
        Replace(kDoc, "\"cacheCount\": 2", "\"cacheCount\": 2, \"refill\": 1.5"),
        Replace(kDoc, "\"placementid\": \"it-1\"", "\"placementid\": \"it-1\", \"ecpm\": 0.25"),
        Replace(kDoc, "\"homeInteractionSwitch\": 1",
                "\"homeInteractionSwitch\": 1, \"newSwitch\": true"),
        // Keys are matched case and all: "Enable" is just another unknown key.
        Replace(kDoc, "\"cacheCount\": 2", "\"cacheCount\": 2, \"Enable\": 7"),
    };
    for (const auto& text : cases) {
        std::string error;
        auto root = ConfigJson::ParseRootObject(text, &error);
        ASSERT_TRUE(root) << error << "\n" << text;
        EXPECT_EQ(Describe(*root), expected);
    }
}

// One wrong member rejects the document as a whole, and the path at the start of the message leads
// to it, with array items counted from 0.
TEST(ConfigDocument, WrongTypesFailTheWholeParseAndNameTheMember) {
    struct Case {
        std::string text;
        const char* path;  // expected at the start of the error
    };
    // Numbers must be written as integers that fit 32 signed bits: 3.0 is refused although it is
    // whole, and 3000000000 is above 2147483647. A null is refused for cacheCount, although
    // strings, lists and sections accept it. Cutting the last two characters of kDoc removes a
    // newline and the closing brace, which leaves the top object open.
    const Case cases[] = {
        {Replace(kDoc, "\"enable\": true, \"cacheCount\": 2", "\"enable\": 1, \"cacheCount\": 2"),
         "ad.reward.enable"},
        {Replace(kDoc, "\"enable\": true, \"cacheCount\": 2",
                 "\"enable\": \"true\", \"cacheCount\": 2"),
         "ad.reward.enable"},
        {Replace(kDoc, "\"w\": 3", "\"w\": \"3\""), "ad.reward.network[1].w"},
        {Replace(kDoc, "\"w\": 3", "\"w\": 3.0"), "ad.reward.network[1].w"},
        {Replace(kDoc, "\"w\": 3", "\"w\": 3000000000"), "ad.reward.network[1].w"},
        {Replace(kDoc, "\"w\": 3", "\"w\": true"), "ad.reward.network[1].w"},
        {Replace(kDoc, "\"placementid\": \"it-1\"", "\"placementid\": 17"),
         "ad.interaction.network[0].placementid"},
        {Replace(kDoc, "\"cacheCount\": 2", "\"cacheCount\": null"), "ad.reward.cacheCount"},
        {Replace(kDoc, "[3, 5]", "[3, \"5\"]"), "fea.interactionLoca[1]"},
        {Replace(kDoc, "[3, 5]", "3"), "fea.interactionLoca"},
        {Replace(kDoc, "\"network\": []", "\"network\": {}"), "ad.autobanner.network"},
        {Replace(kDoc, "\"network\": []", "\"network\": [5]"), "ad.autobanner.network[0]"},
        {Replace(kDoc, "\"bannerMode\": 1", "\"bannerMode\": false"), "fea.bannerMode"},
        {Replace(kDoc, "\"ad\": {", "\"ad\": [], \"x\": {"), "ad"},
        {"[]", "expected an object at the top level"},
        {"null", "expected an object at the top level"},
        {"\"text\"", "expected an object at the top level"},
        {"", "not valid JSON"},
        {kDoc.substr(0, kDoc.size() - 2), "not valid JSON"},
        {Replace(kDoc, "\"netB\", \"w\": 1", "\"netB\", \"w\": 1,"), "not valid JSON"},
        // Placement texts have a bound (1024 passes, see below).
        {Replace(kDoc, "rw-2", std::string(ConfigJson::kMaxText + 1, 'r')),
         "ad.reward.network[1].placementid: a text of 1025 bytes"},
        {Replace(kDoc, "\"netB\", \"w\": 1", "\"" + std::string(100000, 'n') + "\", \"w\": 1"),
         "ad.interaction.network[0].p: a text of 100000 bytes"},
        {Replace(kDoc, "\"appid\": \"app\"", "\"appid\": \"" + std::string(5000, 'a') + "\""),
         "ad.banner.network[0].appid"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Null is the whole result of a failure: no partly filled document is handed out.
        EXPECT_EQ(ConfigJson::ParseRootObject(c.text, &error), nullptr) << c.path;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test; the text after the path may vary.
        EXPECT_EQ(error.rfind(c.path, 0), 0u)
            << "error \"" << error << "\" should start with " << c.path;
    }
    // A text of exactly kMaxText bytes is the longest accepted, one byte shorter than the refused
    // one in the cases above.
    const auto longest =
        ConfigJson::ParseRootObject(Replace(kDoc, "rw-2", std::string(ConfigJson::kMaxText, 'r')));
    ASSERT_TRUE(longest);
    // Entry 1 of the reward list is the one that held "rw-2". Its full size shows that the text
    // was not cut to fit.
    EXPECT_EQ((*longest->ad->reward->network)[1]->placementid->size(), ConfigJson::kMaxText);
}

TEST(ConfigDocument, AbsentAndNullMembersKeepTheirZeroValues) {
    // A banner set to null and an autobanner that is not mentioned must read the same. The null in
    // the middle of the network list keeps its position, and the weight -5 is accepted by the
    // parser as it stands.
    auto root = ConfigJson::ParseRootObject(R"({
        "ad": {"banner": null, "reward": {"network": [{"p": null, "placementid": "x"}, null, {"w": -5}]}},
        "fea": {"interactionLoca": null}
    })");
    ASSERT_TRUE(root);
    EXPECT_EQ(Describe(*root),
              "banner:absent;autobanner:absent;reward:0,0,[absent,0,absent,0,\"x\"][null][absent,-"
              "5,absent,0,absent];"
              "interaction:absent;fea:absent,0,0,0,0,0");
    // An empty object is a valid document without sections, so the pointer has to be checked apart
    // from its ad and fea members.
    auto empty = ConfigJson::ParseRootObject("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->ad, nullptr);
    EXPECT_EQ(empty->fea, nullptr);
}

TEST(ConfigDocument, PackagedDocumentHoldsEverySectionAndSwitch) {
    // This reads the document that is packaged with the content, so an edit to that file can fail
    // this test without any change in code.
    auto text = gd::ContentPaths::ReadText("packaged/config.json");
    ASSERT_TRUE(text);
    std::string error;
    auto root = ConfigJson::ParseRootObject(*text, &error);
    ASSERT_TRUE(root) << error;
    ASSERT_TRUE(root->ad);
    // The elements are converted to one pointer type by hand, because a braced list in a range-for
    // needs the same type for all its elements.
    for (const std::shared_ptr<LW::AdCommon>& s :
         {std::shared_ptr<LW::AdCommon>(root->ad->banner),
          std::shared_ptr<LW::AdCommon>(root->ad->autobanner),
          std::shared_ptr<LW::AdCommon>(root->ad->reward),
          std::shared_ptr<LW::AdCommon>(root->ad->interaction)}) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->enable);
        ASSERT_TRUE(s->network);
        ASSERT_FALSE(s->network->empty());
        for (const auto& n : *s->network) {
            ASSERT_TRUE(n);
            EXPECT_TRUE(n->p && n->placementid && !n->placementid->empty());
            // A zero weight would never be drawn next to positive ones, and a duration of 0 would
            // make the timed step run on every update.
            EXPECT_GT(n->w, 0);
            EXPECT_GT(n->duration, 0);
        }
    }
    EXPECT_GE(root->ad->reward->cacheCount, 1);
    EXPECT_GE(root->ad->interaction->cacheCount, 1);
    ASSERT_TRUE(root->fea);
    EXPECT_TRUE(root->fea->interactionLoca);
    // The raw text is searched because the parsed object cannot show a gap: a switch missing from
    // the document reads as 0, just like one set to 0.
    for (const char* key : {"\"interactionLoca\"", "\"reviewLevel\"", "\"bannerMode\"",
                            "\"AdLaunchTime\"", "\"AdCloseProb\"", "\"homeInteractionSwitch\""})
        EXPECT_NE(text->find(key), std::string::npos) << key;
}

TEST(RecommendationBody, IsWrittenByteForByte) {
    // The comparison is exact, so member order and the lack of spaces are part of the expected
    // body.
    EXPECT_EQ(ConfigJson::Serialize(ConfigJson::ProductSpread()),
              R"({"sectionName":"Tally58","os":2})");
    LW::Spread odd;
    odd.sectionName = "a\"b";
    EXPECT_EQ(ConfigJson::Serialize(odd), R"({"sectionName":"a\"b","os":0})");
    // An unset name is written as null and the member is kept, so the body has the same two keys
    // in all cases.
    EXPECT_EQ(ConfigJson::Serialize(LW::Spread{}), R"({"sectionName":null,"os":0})");
}

// The list follows the rules of the configuration document: unknown keys such as "extra" are
// skipped, missing members stay unset and one wrong type refuses everything.
TEST(PromotionList, MapsEntriesAndFailsWhole) {
    auto list = ConfigJson::ParseOpenScreenData(
        R"({"data":[{"url":"http://x/p.png","jump":"http://x/j","packageName":"com.x","extra":1},{"url":"u2"}]})");
    ASSERT_TRUE(list && list->data);
    ASSERT_EQ(list->data->size(), 2u);
    EXPECT_EQ((*list->data)[0]->packageName, "com.x");
    EXPECT_EQ((*list->data)[0]->jump, "http://x/j");
    EXPECT_EQ((*list->data)[1]->url, "u2");
    EXPECT_FALSE((*list->data)[1]->jump);

    std::string error;
    EXPECT_EQ(ConfigJson::ParseOpenScreenData(R"({"data":[{"url":5}]})", &error), nullptr);
    EXPECT_EQ(error.rfind("data[0].url", 0), 0u) << error;
    // The error argument may be left out when the caller needs no reason.
    EXPECT_EQ(ConfigJson::ParseOpenScreenData("[]"), nullptr);
    EXPECT_EQ(ConfigJson::ParseOpenScreenData("{\"data\":"), nullptr);
    auto none = ConfigJson::ParseOpenScreenData("{}");
    ASSERT_TRUE(none);
    // A list without "data" is parsed successfully but holds nothing, so callers must test data as
    // well as the returned pointer.
    EXPECT_FALSE(none->data);
}

TEST(RecommendationAnswer, OnlyErrorCodeZeroWithAPromotionListFillsIt) {
    // The backslashes are part of the text, because the list is placed inside a JSON string. The
    // first parse of the answer removes them and the second one sees a plain document.
    const std::string list =
        R"({\"data\":[{\"url\":\"u0\",\"jump\":\"j0\",\"packageName\":\"p0\"}]})";
    // Both arguments are inserted as raw JSON, so a caller that wants a string has to pass its
    // quotes too. That is how code "0" can be tried both as a number and as text.
    auto answer = [&](const std::string& code, const std::string& data) {
        return "{\"errorCode\":" + code + ",\"result\":{\"result\":{\"dataJson\":" + data + "}}}";
    };
    struct Case {
        std::string text;
        bool fills;
        const char* why;
    };
    // The code counts as zero when written as 0 or as "0". Faults inside the list are reported
    // with "dataJson: " in front, which separates them from faults of the answer around it.
    const Case cases[] = {
        {answer("0", "\"" + list + "\""), true, ""},
        {answer("\"0\"", "\"" + list + "\""), true, ""},
        {answer("1", "\"" + list + "\""), false, "errorCode 1"},
        {answer("0", "\"not json\""), false, "dataJson: not valid JSON"},
        {answer("0", "\"{\\\"data\\\":5}\""), false, "dataJson: data"},
        {"{}", false, "the answer has no errorCode"},
        {"{\"errorCode\":0}", false, "the answer has no result.result.dataJson"},
        {"", false, "the answer is not JSON"},
        {"<html>", false, "the answer is not JSON"},
    };
    for (const auto& c : cases) {
        std::string why;
        auto got = ConfigJson::ParseRecommendation(c.text, &why);
        EXPECT_EQ(got != nullptr, c.fills) << c.text << ": " << why;
        if (c.fills) {
            // The assertion stops the test before the entry is read, since indexing a missing or
            // empty list would be undefined.
            ASSERT_TRUE(got->data && got->data->size() == 1u);
            EXPECT_EQ((*got->data)[0]->packageName, "p0");
        } else {
            EXPECT_EQ(why.rfind(c.why, 0), 0u) << c.text << ": " << why;
        }
    }
}

// Values of the answer are turned back into text by a recursive walk: an answer nested deeper
// than any real one is refused before it is parsed (a few hundred kilobytes of "[" overflowed
// the stack), while brackets inside strings are only text.
TEST(RecommendationAnswer, NestingDeeperThanTheBoundIsRefusedUnread) {
    const std::string list = R"({\"data\":[]})";
    // The outer object is one level and the brackets add depth - 1, so nested(5) is five levels
    // deep. Depth must be at least 1, as a negative count would turn into a huge size, and from 3
    // upwards the brackets are no shallower than the two result objects.
    auto nested = [](int depth) {
        return "{\"errorCode\":0,\"x\":" + std::string(static_cast<std::size_t>(depth - 1), '[') +
               std::string(static_cast<std::size_t>(depth - 1), ']') +
               ",\"result\":{\"result\":{\"dataJson\":\"{\\\"data\\\":[]}\"}}}";
    };
    struct Case {
        std::string text;
        bool fills;
    };
    const int bound = ConfigJson::kMaxNesting;
    // The first two cases sit on either side of the limit: kMaxNesting levels are accepted and one
    // more is refused. In the last case a scan that took the escaped quote for the end of the
    // string would wrongly count the 100 brackets after it.
    const Case cases[] = {
        {nested(bound), true},
        {nested(bound + 1), false},
        {nested(200000), false},
        // Inside dataJson the brackets are text of the answer; the list itself is mapped
        // without being turned back into text.
        {"{\"errorCode\":0,\"result\":{\"result\":{\"dataJson\":\"{\\\"data\\\":" +
             std::string(200000, '[') + std::string(200000, ']') + "}\"}}}",
         false},
        // 100 brackets in a string, and an escaped quote that does not end it.
        {"{\"errorCode\":\"0\",\"s\":\"\\\"" + std::string(100, '[') +
             "\",\"result\":{\"result\":{\"dataJson\":\"" + list + "\"}}}",
         true},
    };
    for (const auto& c : cases) {
        std::string why;
        auto got = ConfigJson::ParseRecommendation(c.text, &why);
        // The message shows just the first 80 characters, because some of these texts run to
        // hundreds of kilobytes.
        EXPECT_EQ(got != nullptr, c.fills) << c.text.substr(0, 80) << ": " << why;
        if (!c.fills && c.text.find("dataJson\":\"{") == std::string::npos) {
            EXPECT_EQ(why, "the answer nests deeper than " + std::to_string(bound) + " levels");
        }
    }
}

TEST(FeatureSwitches, SpeakInLevelOrdinals) {
    LW::Fea fea;
    fea.interactionLoca = std::vector<int>{3, 5};
    fea.reviewLevel = 2;
    struct Case {
        int level;
        bool skips, review;
    };
    // Levels are matched by their ordinal, so 20003 and 40003 both count as 3. The list {3, 5}
    // skips at those ordinals. With reviewLevel 2 the review is asked for at ordinal 3, the level
    // after it, and not at 20002.
    for (const Case& c :
         {Case{20003, true, true}, Case{20005, true, false}, Case{20004, false, false},
          Case{20002, false, false}, Case{40003, true, true}}) {
        EXPECT_EQ(LW::FeaRules::SkipsInteraction(&fea, c.level), c.skips) << c.level;
        EXPECT_EQ(LW::FeaRules::AsksReview(&fea, c.level), c.review) << c.level;
    }
    // An empty list, an unset list and a missing Fea all mean that no level is skipped.
    fea.interactionLoca = std::vector<int>{};
    EXPECT_FALSE(LW::FeaRules::SkipsInteraction(&fea, 20003));
    fea.interactionLoca.reset();
    EXPECT_FALSE(LW::FeaRules::SkipsInteraction(&fea, 20003));
    EXPECT_FALSE(LW::FeaRules::SkipsInteraction(nullptr, 20003));
    // Ordinal 1 is the level that a reviewLevel of 0 would point to, so this tells a missing Fea
    // apart from one filled with zeros.
    EXPECT_FALSE(LW::FeaRules::AsksReview(nullptr, 20001));

    // Exactly 1 switches the promotion on; 2 and -1 are off, so the value is not treated as a
    // plain true or false.
    for (auto [value, on] : {std::pair{0, false}, {1, true}, {2, false}, {-1, false}}) {
        fea.homeInteractionSwitch = value;
        EXPECT_EQ(LW::FeaRules::PromotionOn(&fea), on) << value;
    }
    // CloseOnly(draw) is "AdCloseProb < draw": AdCloseProb 0 opens only on draw 0, 100 always,
    // a negative value never.
    struct Close {
        int prob, draw;
        bool closeOnly;
    };
    // The comparison is strict. With AdCloseProb 20, a draw of 20 gives 20 < 20, which is false,
    // while 21 gives close only. A value above 100 such as 150 behaves like 100 for a draw of 100.
    for (const Close& c :
         {Close{0, 0, false}, Close{0, 1, true}, Close{100, 100, false}, Close{150, 100, false},
          Close{-1, 0, true}, Close{20, 20, false}, Close{20, 21, true}}) {
        fea.AdCloseProb = c.prob;
        EXPECT_EQ(LW::FeaRules::CloseOnly(&fea, c.draw), c.closeOnly) << c.prob << " " << c.draw;
    }
}

}  // namespace
