/*
 * Turns skeleton JSON into a SkeletonData, or into an error text that names the file and the
 * element at fault. Read parses the text and hands the tree to Parse, whose small readers check
 * type and range and throw LoadError through Fail at the first problem; Read catches it, so
 * callers see a result rather than that exception. Parse works in dependency order: bones, then
 * slots that refer to bones, then skins and animations that refer to both by name. Timeline names
 * are turned into indices here, so playback data holds no bone or slot names.
 */
#include "platform/skeleton/SkeletonJson.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "platform/assets/ContentPaths.h"
#include "platform/serial/JsonParse.h"

namespace gd {

namespace {
using json = nlohmann::ordered_json;

// Carries a content error from any depth of the parsing up to Read, which is the one place that
// catches it.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Puts the element's path before the message, and omits it for problems at the root. With the
// prefix added in Read, a full error looks like: file: bones[2] "arm": parent "body" not found
// (parents must come first).
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw LoadError(where.empty() ? what : where + ": " + what);
}

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Gives null for an absent key, but a non-null pointer for an explicit JSON null, so callers test
// is_null() as well. The pointer refers into the parsed tree and is valid only while that tree
// lives.
const json* Member(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// Absent and null both give the fallback, while a wrong type is an error. The finite check runs
// after the narrowing to float, so a number that fits a double but not a float, such as 1e39, is
// refused.
float Number(const json& obj, const char* key, float fallback, const std::string& where) {
    const json* v = Member(obj, key);
    if (!v || v->is_null()) return fallback;
    if (!v->is_number()) Fail(where, std::string("field \"") + key + "\" must be a number");
    const float f = v->get<float>();
    if (!std::isfinite(f)) Fail(where, std::string("field \"") + key + "\" is out of range");
    return f;
}

// An absent or null field is an error only when required, otherwise it reads as empty. Callers
// with optional fields therefore treat an empty string the same as no value.
std::string String(const json& obj, const char* key, const std::string& where, bool required) {
    const json* v = Member(obj, key);
    if (!v || v->is_null()) {
        if (required) Fail(where, std::string("field \"") + key + "\" is missing");
        return {};
    }
    if (!v->is_string()) Fail(where, std::string("field \"") + key + "\" must be a string");
    return v->get<std::string>();
}

// Returns its argument unchanged, so a check can be written inside an expression such as a loop
// header.
const json& Object(const json& obj, const std::string& where) {
    if (!obj.is_object()) Fail(where, "must be an object");
    return obj;
}

Color ColorValue(const json& obj, const char* key, Color fallback, const std::string& where) {
    const json* v = Member(obj, key);
    if (!v || v->is_null()) return fallback;
    if (!v->is_array() || (v->size() != 3 && v->size() != 4))
        Fail(where, std::string("field \"") + key + "\" must be [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so a three-element array gives an opaque colour: [1, 0.5, 0] becomes (1,
    // 0.5, 0, 1).
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number())
            Fail(where, std::string("field \"") + key + "\" must hold numbers");
        c[i] = (*v)[i].get<float>();
        if (c[i] < 0 || c[i] > 1)
            Fail(where, std::string("field \"") + key + "\" values must be within 0..1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// A key without a curve is linear. The field takes either one of two names or the four control
// values of a Bezier curve.
Curve CurveValue(const json& key, const std::string& where) {
    const json* v = Member(key, "curve");
    if (!v || v->is_null()) return Curve::Linear();
    if (v->is_string()) {
        const auto s = v->get<std::string>();
        if (s == "linear") return Curve::Linear();
        if (s == "stepped") return Curve::Stepped();
        Fail(where,
             "curve " + Quoted(s) + " is not \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }
    if (!v->is_array() || v->size() != 4)
        Fail(where, "curve must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    float c[4];
    for (int i = 0; i < 4; ++i) {
        if (!(*v)[i].is_number()) Fail(where, "curve must hold four numbers");
        c[i] = (*v)[i].get<float>();
    }
    // Only the x values are limited: with both in 0..1 the curve's time never runs backwards, so
    // each time has one value. The y values are free, which lets a curve overshoot.
    if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
        Fail(where, "curve cx1 and cx2 must be within 0..1");
    return Curve::Bezier(c[0], c[1], c[2], c[3]);
}

// Reads the keys of one timeline: an array of objects with ascending, non-negative times.
template <class Fn>
void Keys(const json& arr, const std::string& where, float& lastTime, Fn&& readKey) {
    if (!arr.is_array()) Fail(where, "must be an array of keys");
    // Starts below zero so that a first key at time 0 passes the order check.
    float previous = -1;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json& k = Object(arr[i], at);
        const float t = Number(k, "time", 0, at);
        if (t < 0) Fail(at, "time must not be negative");
        // Equal times are accepted and keep their array order: 0, 0.5, 0.5 passes, while a
        // following 0.4 fails.
        if (t < previous) Fail(at, "keys must be in ascending time");
        previous = t;
        // lastTime is shared by all timelines of one animation, so it ends up as the latest key
        // time among them.
        if (t > lastTime) lastTime = t;
        readKey(k, t, at);
    }
}

// Keeps the trailing slash so that a relative path can be appended directly: "chars/hero.json"
// gives "chars/", and a name without a slash gives an empty string.
std::string FolderOf(std::string_view file) {
    const auto slash = file.find_last_of('/');
    return slash == std::string_view::npos ? std::string() : std::string(file.substr(0, slash + 1));
}

// Throws on the first error, so a partly filled SkeletonData never leaves this function.
std::shared_ptr<SkeletonData> Parse(const json& root, std::string_view file) {
    const std::string f(file);
    Object(root, "");
    auto data = std::make_shared<SkeletonData>();
    data->file = f;
    data->name = String(root, "skeleton", "", true);
    const json* format = Member(root, "format");
    if (!format || !format->is_number_integer())
        Fail("", "field \"format\" is missing or not an integer");
    if (format->get<int>() != 1)
        Fail("", "format " + std::to_string(format->get<int>()) + " is not supported (1 is)");
    if (const json* size = Member(root, "size"); size && !size->is_null()) {
        if (!size->is_array() || size->size() != 2 || !(*size)[0].is_number() ||
            !(*size)[1].is_number())
            Fail("size", "must be [width, height]");
        data->size = {(*size)[0].get<float>(), (*size)[1].get<float>()};
    }

    // Bones: parents first.
    const json* bones = Member(root, "bones");
    // At least one bone is needed because the first one serves as the root.
    if (!bones || !bones->is_array() || bones->empty())
        Fail("bones", "must be an array of at least one bone");
    for (std::size_t i = 0; i < bones->size(); ++i) {
        std::string at = "bones[" + std::to_string(i) + "]";
        const json& b = Object((*bones)[i], at);
        BoneData bd;
        bd.index = static_cast<int>(i);
        bd.name = String(b, "name", at, true);
        at += " " + Quoted(bd.name);
        // The bone is not yet in data->bones, so the search covers earlier bones only and cannot
        // match the bone itself.
        if (data->FindBoneIndex(bd.name) >= 0) Fail(at, "a bone of that name already exists");
        const std::string parent = String(b, "parent", at, false);
        if (!parent.empty()) {
            // Searching only the bones read so far makes every parent index smaller than its
            // child's. That rules out cycles and lets a single forward pass over the bones meet
            // each parent before its children.
            bd.parent = data->FindBoneIndex(parent);
            if (bd.parent < 0)
                Fail(at, "parent " + Quoted(parent) + " not found (parents must come first)");
        } else if (i > 0) {
            Fail(at, "only the first bone may have no parent");
        }
        bd.x = Number(b, "x", 0, at);
        bd.y = Number(b, "y", 0, at);
        bd.rotation = Number(b, "rotation", 0, at);
        bd.scaleX = Number(b, "scaleX", 1, at);
        bd.scaleY = Number(b, "scaleY", 1, at);
        data->bones.push_back(std::move(bd));
    }

    if (const json* slots = Member(root, "slots"); slots && !slots->is_null()) {
        if (!slots->is_array()) Fail("slots", "must be an array");
        for (std::size_t i = 0; i < slots->size(); ++i) {
            std::string at = "slots[" + std::to_string(i) + "]";
            const json& s = Object((*slots)[i], at);
            SlotData sd;
            sd.index = static_cast<int>(i);
            sd.name = String(s, "name", at, true);
            at += " " + Quoted(sd.name);
            if (data->FindSlotIndex(sd.name) >= 0) Fail(at, "a slot of that name already exists");
            const std::string bone = String(s, "bone", at, true);
            sd.bone = data->FindBoneIndex(bone);
            if (sd.bone < 0) Fail(at, "bone " + Quoted(bone) + " not found");
            sd.color = ColorValue(s, "color", Color::white(), at);
            const std::string attachment = String(s, "attachment", at, false);
            // An empty name leaves the optional unset, the same as an absent field.
            if (!attachment.empty()) sd.attachment = attachment;
            data->slots.push_back(std::move(sd));
        }
    }

    // Attachment images without an explicit address are looked for relative to the skeleton file's
    // own folder.
    const std::string folder = FolderOf(file);
    if (const json* skins = Member(root, "skins"); skins && !skins->is_null()) {
        Object(*skins, "skins");
        // The ordered JSON type keeps members in file order, which the skins vector is documented
        // to preserve.
        for (const auto& [skinName, slotsOfSkin] : skins->items()) {
            const std::string at = "skins." + skinName;
            auto skin = std::make_shared<Skin>(skinName);
            for (const auto& [slotName, attachments] : Object(slotsOfSkin, at).items()) {
                const std::string atSlot = at + "." + slotName;
                // Skins store entries by slot name, so the index serves only to prove that the
                // slot exists.
                if (data->FindSlotIndex(slotName) < 0)
                    Fail(atSlot, "slot " + Quoted(slotName) + " not found");
                for (const auto& [name, a] : Object(attachments, atSlot).items()) {
                    const std::string atA = atSlot + "." + name;
                    Object(a, atA);
                    auto ra = std::make_shared<RegionAttachment>();
                    ra->name = name;
                    const std::string image = String(a, "image", atA, false);
                    const std::string path = String(a, "path", atA, false);
                    // An explicit image is used as it stands. Otherwise the address is built from
                    // path, or from the attachment name when path is empty: "arm" in
                    // "chars/hero.json" gives "chars/images/arm.png".
                    ra->image = !image.empty()
                                    ? image
                                    : folder + "images/" + (path.empty() ? name : path) + ".png";
                    ra->x = Number(a, "x", 0, atA);
                    ra->y = Number(a, "y", 0, atA);
                    ra->rotation = Number(a, "rotation", 0, atA);
                    ra->scaleX = Number(a, "scaleX", 1, atA);
                    ra->scaleY = Number(a, "scaleY", 1, atA);
                    ra->width = Number(a, "width", 0, atA);
                    ra->height = Number(a, "height", 0, atA);
                    // The fallback of 0 fails this test, which makes both fields mandatory.
                    if (!(ra->width > 0) || !(ra->height > 0))
                        Fail(atA, "width and height must be greater than 0");
                    ra->color = ColorValue(a, "color", Color::white(), atA);
                    skin->SetAttachment(slotName, name, std::move(ra));
                }
            }
            data->skins.push_back(std::move(skin));
        }
    }

    if (const json* animations = Member(root, "animations"); animations && !animations->is_null()) {
        Object(*animations, "animations");
        for (const auto& [animName, a] : animations->items()) {
            const std::string at = "animations." + animName;
            Object(a, at);
            // Passed to each Keys call below to collect the latest key time, and must be reset for
            // each animation.
            float last = 0;
            std::vector<BoneTimelines> boneTimelines;
            std::vector<SlotTimelines> slotTimelines;
            if (const json* bt = Member(a, "bones"); bt && !bt->is_null()) {
                for (const auto& [boneName, tl] : Object(*bt, at + ".bones").items()) {
                    const std::string atB = at + ".bones." + boneName;
                    BoneTimelines t;
                    t.bone = data->FindBoneIndex(boneName);
                    if (t.bone < 0) Fail(atB, "bone " + Quoted(boneName) + " not found");
                    for (const auto& [kind, keys] : Object(tl, atB).items()) {
                        const std::string atK = atB + "." + kind;
                        if (kind == "rotate") {
                            Keys(keys, atK, last,
                                 [&](const json& k, float time, const std::string& w) {
                                     t.rotate.push_back(
                                         {time, Number(k, "angle", 0, w), CurveValue(k, w)});
                                 });
                        } else if (kind == "translate" || kind == "scale") {
                            // A component left out must have no effect, which means 1 for scale
                            // and 0 for translation: a scale key with only x = 2 reads as (2, 1).
                            const float d = kind == "scale" ? 1.0f : 0.0f;
                            auto& out = kind == "scale" ? t.scale : t.translate;
                            Keys(keys, atK, last,
                                 [&](const json& k, float time, const std::string& w) {
                                     out.push_back({time,
                                                    {Number(k, "x", d, w), Number(k, "y", d, w)},
                                                    CurveValue(k, w)});
                                 });
                        } else {
                            // A misspelt or unsupported timeline is an error, so that it is not
                            // silently dropped from the animation.
                            Fail(atK, "unknown bone timeline (rotate, translate or scale)");
                        }
                    }
                    boneTimelines.push_back(std::move(t));
                }
            }
            if (const json* st = Member(a, "slots"); st && !st->is_null()) {
                for (const auto& [slotName, tl] : Object(*st, at + ".slots").items()) {
                    const std::string atS = at + ".slots." + slotName;
                    SlotTimelines t;
                    t.slot = data->FindSlotIndex(slotName);
                    if (t.slot < 0) Fail(atS, "slot " + Quoted(slotName) + " not found");
                    for (const auto& [kind, keys] : Object(tl, atS).items()) {
                        const std::string atK = atS + "." + kind;
                        if (kind == "attachment") {
                            Keys(keys, atK, last,
                                 [&](const json& k, float time, const std::string& w) {
                                     const std::string n = String(k, "name", w, false);
                                     // An absent, null or empty name becomes nullopt, so a key can
                                     // say that no attachment is named. These keys have no curve,
                                     // as there is nothing to blend between names.
                                     t.attachment.push_back(
                                         {time, n.empty() ? std::nullopt : std::optional(n)});
                                 });
                        } else if (kind == "color") {
                            Keys(keys, atK, last,
                                 [&](const json& k, float time, const std::string& w) {
                                     // Checked here because ColorValue would turn a missing field
                                     // into its white fallback without complaint.
                                     if (!Member(k, "color")) Fail(w, "field \"color\" is missing");
                                     t.color.push_back({time,
                                                        ColorValue(k, "color", Color::white(), w),
                                                        CurveValue(k, w)});
                                 });
                        } else {
                            Fail(atK, "unknown slot timeline (attachment or color)");
                        }
                    }
                    slotTimelines.push_back(std::move(t));
                }
            }
            // Without a stated duration the animation ends at its latest key: timelines ending at
            // 0.8 and 1.2 give 1.2, and no keys at all give 0. A stated value wins, even when it
            // is shorter than the keys.
            const float duration = Number(a, "duration", last, at);
            if (duration < 0) Fail(at, "duration must not be negative");
            auto anim = std::make_shared<Animation>(animName, duration);
            anim->bones = std::move(boneTimelines);
            anim->slots = std::move(slotTimelines);
            data->animations.push_back(std::move(anim));
        }
    }
    return data;
}

}  // namespace

// Exactly one of data and error is filled in. The file argument prefixes errors and also decides
// the folder for default image paths, so it matters even when the text is already in memory.
SkeletonLoadResult SkeletonJson::Read(std::string_view text, std::string_view file) {
    SkeletonLoadResult result;
    const std::string prefix = std::string(file) + ": ";
    json root;
    JsonParseError why;
    if (!ParseJson(text, root, why)) {
        result.error = prefix + why.Text();
        return result;
    }
    try {
        // The assignment happens only if Parse returns, so data stays null after an exception.
        result.data = Parse(root, file);
    } catch (const LoadError& e) {
        // LoadError covers the checks made here, and the handler below covers errors raised by the
        // JSON library itself. Other exceptions, such as running out of memory, pass through to
        // the caller.
        result.error = prefix + e.what();
    } catch (const json::exception& e) {
        result.error = prefix + e.what();
    }
    return result;
}

// A file that cannot be read is reported in the same result form as a parse error, so callers need
// only one failure path.
SkeletonLoadResult SkeletonJson::ReadContent(std::string_view address) {
    auto text = ContentPaths::ReadText(address);
    if (!text) {
        SkeletonLoadResult r;
        r.error = std::string(address) + ": skeleton file not found";
        return r;
    }
    return Read(*text, address);
}

}  // namespace gd
