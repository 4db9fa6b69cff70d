/*
 * Turns JSON text into configuration and promotion records, and writes a small request body. The
 * Map functions tie member names to record fields and nest: a root document goes through MapAd,
 * MapAdCommon and MapNetwork for its adverts and through MapFea for its switches. A failed parse
 * returns null and, when the caller gave an error pointer, leaves the reason there.
 * ParseRecommendation unwraps an answer whose promotion list is itself JSON text and hands that
 * text to ParseOpenScreenData.
 */
#include "services/ConfigJson.h"

#include <utility>

#include "platform/serial/JsonMap.h"

namespace LW {
namespace {

void MapNetwork(gd::JsonObjectReader& r, Network& n) {
    r.Field("p", n.p);
    r.Field("w", n.w);
    r.Field("appid", n.appid);
    r.Field("duration", n.duration);
    r.Field("placementid", n.placementid);
}

void MapAdCommon(gd::JsonObjectReader& r, AdCommon& c) {
    r.Field("enable", c.enable);
    r.Field("cacheCount", c.cacheCount);
    r.Field("network", c.network, MapNetwork);
}

void MapAd(gd::JsonObjectReader& r, Ad& ad) {
    r.Field("banner", ad.banner, MapAdCommon);
    r.Field("autobanner", ad.autobanner, MapAdCommon);
    r.Field("reward", ad.reward, MapAdCommon);
    r.Field("interaction", ad.interaction, MapAdCommon);
}

void MapFea(gd::JsonObjectReader& r, Fea& f) {
    r.Field("interactionLoca", f.interactionLoca);
    r.Field("reviewLevel", f.reviewLevel);
    r.Field("bannerMode", f.bannerMode);
    r.Field("AdLaunchTime", f.AdLaunchTime);
    r.Field("AdCloseProb", f.AdCloseProb);
    r.Field("homeInteractionSwitch", f.homeInteractionSwitch);
}

void MapScreenData(gd::JsonObjectReader& r, ScreenData& s) {
    r.Field("url", s.url);
    r.Field("jump", s.jump);
    r.Field("packageName", s.packageName);
}

// The first text member of the placements longer than ConfigJson::kMaxText, as an error naming
// it; empty when there is none. Each of them is repeated in the log line and the analytics
// event of every advert request, so a huge one would be copied out again at every refresh.
std::string OverlongText(const RootObject& root) {
    if (!root.ad) return "";
    // Plain pointers borrowed from root, which outlives the scan; a section the document left out
    // is null here. The order decides which overlong text is named when there are several.
    const std::pair<const char*, const AdCommon*> sections[] = {
        {"banner", root.ad->banner.get()},
        {"autobanner", root.ad->autobanner.get()},
        {"reward", root.ad->reward.get()},
        {"interaction", root.ad->interaction.get()}};
    for (const auto& [name, section] : sections) {
        if (!section || !section->network) continue;
        // i counts null entries too, so the index in the error is the position in the list: with a
        // null at 0 and an appid of 1025 bytes at 1 in the reward section, the error starts with
        // "ad.reward.network[1].appid".
        for (std::size_t i = 0; i < section->network->size(); ++i) {
            const auto& n = (*section->network)[i];
            if (!n) continue;
            const std::pair<const char*, const std::optional<std::string>*> texts[] = {
                {"p", &n->p}, {"appid", &n->appid}, {"placementid", &n->placementid}};
            for (const auto& [key, value] : texts) {
                // An absent text passes, and so does one of exactly 1024; the size is in bytes,
                // not characters.
                if (!*value || (*value)->size() <= ConfigJson::kMaxText) continue;
                return std::string("ad.") + name + ".network[" + std::to_string(i) + "]." + key +
                       ": a text of " + std::to_string((*value)->size()) +
                       " bytes, longer than the " + std::to_string(ConfigJson::kMaxText) +
                       " a placement's text may take";
            }
        }
    }
    return "";
}

}  // namespace

std::shared_ptr<RootObject> ConfigJson::ParseRootObject(std::string_view text, std::string* error) {
    const std::string clean = gd::StripByteOrderMarks(text);
    auto root = std::make_shared<RootObject>();
    const bool ok = gd::JsonObjectReader::MapDocument(
        clean,
        [&](gd::JsonObjectReader& r) {
            r.Field("ad", root->ad, MapAd);
            r.Field("fea", root->fea, MapFea);
        },
        error);
    // root is filled in place while the mapping runs, so after a failure it may hold only some
    // members; it is dropped, and the length check sees only complete records.
    if (!ok) return nullptr;
    if (std::string why = OverlongText(*root); !why.empty()) {
        if (error) *error = std::move(why);
        return nullptr;
    }
    return root;
}

std::shared_ptr<OpenScreenData> ConfigJson::ParseOpenScreenData(std::string_view text,
                                                                std::string* error) {
    auto list = std::make_shared<OpenScreenData>();
    const bool ok = gd::JsonObjectReader::MapDocument(
        text, [&](gd::JsonObjectReader& r) { r.Field("data", list->data, MapScreenData); }, error);
    return ok ? list : nullptr;
}

std::shared_ptr<OpenScreenData> ConfigJson::ParseRecommendation(std::string_view answer,
                                                                std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<OpenScreenData> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // Values of the answer are turned back into text by a recursive walk: the parse refuses an
    // answer nested deeper than the bound before it is built.
    gd::JsonParseError refused;
    auto tree = gd::JsonTree::Parse(answer, &refused);
    // Too much nesting and an out-of-range value get messages of their own, so both kinds are
    // tested before the general "not JSON" answer below, which would otherwise take them in.
    if (!tree && refused.kind == gd::JsonParseError::Kind::TooDeep)
        return fail("the answer nests deeper than " + std::to_string(kMaxNesting) + " levels");
    if (!tree && refused.kind == gd::JsonParseError::Kind::OutOfRange)
        return fail("the answer is not JSON: " + refused.Text());
    if (!tree) return fail("the answer is not JSON");
    auto code = tree->TextAt({"errorCode"});
    if (!code) return fail("the answer has no errorCode");
    // The code is judged before the payload is looked up, so an answer that reports failure and
    // carries no dataJson is explained by its errorCode and not by the missing key.
    if (*code != "0") return fail("errorCode " + *code);
    auto data = tree->TextAt({"result", "result", "dataJson"});
    if (!data) return fail("the answer has no result.result.dataJson");
    // The inner parse writes to its own string, so its reason can be prefixed with "dataJson: "
    // and told apart from a fault in the outer answer, even when the caller passed no error
    // pointer.
    std::string why;
    auto list = ParseOpenScreenData(*data, &why);
    if (!list) return fail("dataJson: " + why);
    return list;
}

std::string ConfigJson::Serialize(const Spread& spread) {
    gd::JsonObjectWriter w;
    w.Add("sectionName", spread.sectionName).Add("os", spread.os);
    return w.Dump();
}

Spread ConfigJson::ProductSpread() {
    Spread s;
    s.sectionName = "Tally58";
    s.os = 2;
    return s;
}

}  // namespace LW
