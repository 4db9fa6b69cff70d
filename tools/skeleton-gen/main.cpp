// gearduel-skeleton-gen: writes the skeleton files under content/Bundle/Spine/ from the compact
// description in tools/skeleton-gen/skeletons.json, the fighter picture geometry in
// content/art/rig.json and the gear table (one front and one side skeleton per piece).
//
//   gearduel-skeleton-gen [--content DIR] [--description FILE] [--check] [--images]
//     --check   writes nothing; lists files that differ from what would be written (exit 1)
//     --images  lists every picture the skeletons address, with its size
//   gearduel-skeleton-gen --sheet NAME DIR [--skin SKIN] [--wear PIECE]...
//     renders contact sheets of skeleton NAME's animations into DIR (pictures from the build),
//     wearing SKIN or dressed in the gear skeletons named by --wear
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Sheet.h"
#include "platform/serial/JsonParse.h"
#include "platform/skeleton/SkeletonJson.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Ends the run: main catches the exception, prints its text on stderr and exits with 1.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Binary mode keeps the bytes as they are on disk, since main compares them with the generated
// text.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) Fail(p.string() + ": cannot read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// `json` is the ordered variant, so members keep the order of the source file, and that order
// reaches the generated text.
json ReadJson(const fs::path& p) {
    json doc;
    gd::JsonParseError why;
    if (!gd::ParseJson(ReadFile(p), doc, why)) Fail(p.string() + ": " + why.Text());
    return doc;
}

// Keeps four decimals: 0.123456 becomes 0.1235, and -0.00001 becomes -0.0, which compares equal to
// 0 and is returned as plain 0.
double Round(double v) {
    const double r = std::round(v * 10000) / 10000;
    return r == 0 ? 0 : r;  // no "-0"
}

// Numbers as they are written: whole values without a fraction.
json Num(double v) {
    const double r = Round(v);
    // 12.00001 rounds to 12 and is stored as an integer. The 1e9 bound keeps the cast well inside
    // the range of long long; larger values stay floating point.
    if (r == std::floor(r) && std::fabs(r) < 1e9) return static_cast<long long>(r);
    return r;
}

// Small objects and arrays on one line, larger ones one member per line: readable diffs at a
// tenth of the size of a fully indented file.
void Write(const json& j, std::string& out, int indent) {
    // The indent counts towards the 110 characters, so at indent 3 a value of 107 still stays on
    // one line. A key and a trailing comma are not counted and may push the line beyond that.
    const std::string flat = j.dump();
    if (!j.is_structured() || flat.size() + indent <= 110) {
        out += flat;
        return;
    }
    const bool obj = j.is_object();
    out += obj ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = j.begin(); it != j.end(); ++it, ++i) {
        out.append(indent + 1, ' ');
        if (obj) out += json(it.key()).dump() + ": ";
        Write(*it, out, indent + 1);
        if (i + 1 < j.size()) out += ",";
        out += "\n";
    }
    out.append(indent, ' ');
    out += obj ? "}" : "]";
}

struct Vec {
    double x = 0, y = 0;
};

// ---- poses and animations ---------------------------------------------------------------

struct Pose {
    // Angles by bone, which BuildAnimation writes as "rotate" keys; `m` and `s` below likewise
    // become "translate" and "scale" keys. A bone missing from a map is not mentioned by the pose.
    std::map<std::string, double> r;
    std::map<std::string, Vec> m, s;
    std::optional<std::vector<double>> tint;
    // Attachment by slot. An empty optional clears the slot, while a missing entry means that the
    // pose says nothing about it.
    std::map<std::string, std::optional<std::string>> a;
};

// Resolves the base first, recursively, then lays this pose's own values over the result, so the
// nearest pose in the chain wins.
Pose ResolvePose(const json& poses, const std::string& name, int depth = 0) {
    // A pose that is its own ancestor would recurse without end; here it stops at depth 17.
    if (depth > 16) Fail("pose " + name + ": 'base' chain too deep");
    if (!poses.contains(name)) Fail("pose " + name + " is not described");
    const json& p = poses[name];
    Pose out =
        p.contains("base") ? ResolvePose(poses, p["base"].get<std::string>(), depth + 1) : Pose{};
    // Merging goes bone by bone: a base with torso 10 and head 5 under a pose with head 0 gives
    // torso 10 and head 0. To undo an inherited value a pose must state the rest value itself.
    if (p.contains("r"))
        for (auto& [k, v] : p["r"].items()) out.r[k] = v.get<double>();
    if (p.contains("m"))
        for (auto& [k, v] : p["m"].items()) out.m[k] = {v[0].get<double>(), v[1].get<double>()};
    if (p.contains("s"))
        for (auto& [k, v] : p["s"].items()) out.s[k] = {v[0].get<double>(), v[1].get<double>()};
    // Replaces an inherited tint as a whole. BuildAnimation reads indices 0 to 3, so four numbers
    // are needed.
    if (p.contains("tint")) out.tint = p["tint"].get<std::vector<double>>();
    if (p.contains("a"))
        for (auto& [k, v] : p["a"].items())
            out.a[k] =
                v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
    return out;
}

const json kEase = json::array({0.42, 0, 0.58, 1});

// A key is [time, pose name, curve], with the curve optional. A given curve is passed on
// unchanged, and the word "linear" is filtered out later by withCurve.
json CurveOf(const json& key) {
    if (key.size() < 3) return kEase;
    return key[2];
}

// slots: name -> setup colour (for tints)
json BuildAnimation(const json& desc, const json& poses,
                    const std::vector<std::pair<std::string, std::vector<double>>>& slots) {
    // Works in two passes: the first resolves every key to a full pose, the second turns those
    // poses into one timeline per bone and slot. Keys must be listed in rising time, as the last
    // one supplies the duration.
    const json& keys = desc["keys"];
    std::vector<std::pair<double, Pose>> resolved;
    std::vector<json> curves;
    for (const auto& k : keys) {
        resolved.push_back({k[0].get<double>(), ResolvePose(poses, k[1].get<std::string>())});
        curves.push_back(CurveOf(k));
    }
    // A bone named by one key gets a timeline with an entry for every key. If only the middle one
    // of three keys turns an arm by 30, its angles are 0, 30, 0. Being sets, these also give the
    // bones a fixed, sorted order in the output.
    std::set<std::string> rBones, mBones, sBones, aSlots;
    bool tinted = false;
    for (auto& [t, p] : resolved) {
        for (auto& [b, v] : p.r) rBones.insert(b);
        for (auto& [b, v] : p.m) mBones.insert(b);
        for (auto& [b, v] : p.s) sBones.insert(b);
        for (auto& [sl, v] : p.a) aSlots.insert(sl);
        tinted |= p.tint.has_value();
    }
    // A curve describes the way from key i to the next one, so the last key carries none. Linear
    // is expressed by leaving the member out.
    auto withCurve = [&](json key, std::size_t i) {
        if (i + 1 < resolved.size() && curves[i] != "linear") key["curve"] = curves[i];
        return key;
    };
    json bones = json::object();
    std::set<std::string> all(rBones);
    all.insert(mBones.begin(), mBones.end());
    all.insert(sBones.begin(), sBones.end());
    for (const auto& b : all) {
        json tl = json::object();
        if (rBones.count(b)) {
            json arr = json::array();
            for (std::size_t i = 0; i < resolved.size(); ++i) {
                auto& p = resolved[i].second;
                arr.push_back(withCurve({{"time", Num(resolved[i].first)},
                                         {"angle", Num(p.r.count(b) ? p.r.at(b) : 0)}},
                                        i));
            }
            tl["rotate"] = arr;
        }
        // The rest value depends on the kind: no offset is 0, but unscaled is 1, and a fallback of
        // 0 would shrink the bone to nothing.
        for (auto [kind, set, fallback] :
             {std::tuple{"translate", &mBones, 0.0}, std::tuple{"scale", &sBones, 1.0}}) {
            if (!set->count(b)) continue;
            json arr = json::array();
            for (std::size_t i = 0; i < resolved.size(); ++i) {
                auto& p = resolved[i].second;
                const auto& src = std::string(kind) == "scale" ? p.s : p.m;
                const Vec v = src.count(b) ? src.at(b) : Vec{fallback, fallback};
                arr.push_back(withCurve(
                    {{"time", Num(resolved[i].first)}, {"x", Num(v.x)}, {"y", Num(v.y)}}, i));
            }
            tl[kind] = arr;
        }
        bones[b] = tl;
    }
    json slotTl = json::object();
    for (const auto& [slot, setup] : slots) {
        json tl = json::object();
        if (aSlots.count(slot)) {
            json arr = json::array();
            for (auto& [t, p] : resolved) {
                auto it = p.a.find(slot);
                // Unlike bones, a slot gets no fallback entry here: a pose that does not mention
                // it adds no key, so the timeline can have fewer keys than the animation.
                if (it == p.a.end()) continue;
                arr.push_back(
                    {{"time", Num(t)}, {"name", it->second ? json(*it->second) : json(nullptr)}});
            }
            tl["attachment"] = arr;
        }
        // One tinted key is enough to give every slot a colour timeline. Keys without a tint count
        // as 1, 1, 1, 1, which writes the slot's setup colour.
        if (tinted) {
            json arr = json::array();
            for (std::size_t i = 0; i < resolved.size(); ++i) {
                const auto tint = resolved[i].second.tint.value_or(std::vector<double>{1, 1, 1, 1});
                json c = json::array();
                // The tint multiplies the setup colour instead of replacing it, so far limbs stay
                // darker: 0.78 under a tint of 0.5 becomes 0.39.
                for (int ch = 0; ch < 4; ++ch) c.push_back(Num(setup[ch] * tint[ch]));
                arr.push_back(withCurve({{"time", Num(resolved[i].first)}, {"color", c}}, i));
            }
            tl["color"] = arr;
        }
        if (!tl.empty()) slotTl[slot] = tl;
    }
    json anim = json::object();
    anim["duration"] = Num(resolved.empty() ? 0 : resolved.back().first);
    if (!bones.empty()) anim["bones"] = bones;
    if (!slotTl.empty()) anim["slots"] = slotTl;
    return anim;
}

// An empty parent marks a root. Offsets that round to zero are left out, so a missing x or y
// stands for 0.
json Bone(const std::string& name, const std::string& parent, Vec at) {
    json b = {{"name", name}};
    if (!parent.empty()) b["parent"] = parent;
    if (Round(at.x) != 0) b["x"] = Num(at.x);
    if (Round(at.y) != 0) b["y"] = Num(at.y);
    return b;
}

// ---- fighters -----------------------------------------------------------------------------

struct Picture {
    // In picture pixels with y down. The joint is the point that sits on the picture's own bone,
    // and the end is where the next bone of the chain attaches.
    Vec size, joint, end;
    std::map<std::string, Vec> anchors;
};

Picture PictureOf(const json& view, const std::string& name) {
    if (!view.contains(name)) Fail("content/art/rig.json: no picture " + name);
    const json& p = view[name];
    Picture out;
    out.size = {p["size"][0].get<double>(), p["size"][1].get<double>()};
    out.joint = {p["joint"][0].get<double>(), p["joint"][1].get<double>()};
    out.end = {p["end"][0].get<double>(), p["end"][1].get<double>()};
    if (p.contains("anchors"))
        for (auto& [k, v] : p["anchors"].items())
            out.anchors[k] = {v[0].get<double>(), v[1].get<double>()};
    return out;
}

// A point of a picture (pixels, y down) relative to the picture's joint (y up).
Vec FromJoint(const Picture& p, Vec point) {
    // With the joint at (50, 20), the point (60, 120) becomes (10, -100): right of the joint and
    // below it.
    return {point.x - p.joint.x, p.joint.y - point.y};
}

Vec Anchor(const Picture& torso, const std::string& name) {
    auto it = torso.anchors.find(name);
    if (it == torso.anchors.end()) Fail("content/art/rig.json: torso has no anchor " + name);
    return FromJoint(torso, it->second);
}

// One drawn piece of a fighter: the bone it hangs on, its picture in rig.json and the gear part it
// belongs to. `back` gives it the darker far colour, `mirror` flips the picture sideways.
struct Segment {
    std::string bone, picture, part;
    bool back = false, mirror = false;
};

std::vector<Segment> SegmentsOf(const json& rig) {
    std::vector<Segment> out;
    for (const auto& s : rig["segments"]) {
        Segment seg{s[0].get<std::string>(), s[1].get<std::string>(), s[2].get<std::string>()};
        // Flags follow the three names in whatever order; other values are ignored.
        for (std::size_t i = 3; i < s.size(); ++i) {
            seg.back |= s[i] == "back";
            seg.mirror |= s[i] == "mirror";
        }
        out.push_back(seg);
    }
    return out;
}

// With position 0, rfind can only match at the very start and does not search the rest of the
// string.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// Bones of a view, placed where the pictures meet. The side view spreads its two arms and legs
// a little so that the far limb peeks out; the front view hangs them from the torso's anchors.
json FighterBones(const std::string& viewName, const json& view,
                  const std::vector<Segment>& segments, double& hipHeight) {
    const Picture torso = PictureOf(view, "torso"), thigh = PictureOf(view, "thigh"),
                  shin = PictureOf(view, "shin");
    const bool side = viewName == "side";
    const Vec hipAnchor = Anchor(torso, side ? "hip" : "hip_l");
    // Thigh length plus shin length down to the picture's lower edge, less the anchor's height
    // over the torso joint. With 120, 150 and an anchor at -10 the hip is at 280, the thigh at
    // 270, the shin at 150 and the sole at 0. The front view measures on the left hip alone.
    hipHeight = FromJoint(thigh, thigh.end).y * -1 + (shin.size.y - shin.joint.y) - hipAnchor.y;
    json bones = json::array();
    // Parents are pushed before their children here and in the loop below; keep that order when
    // adding bones.
    bones.push_back(Bone("root", "", {}));
    bones.push_back(Bone("hip", "root", {0, hipHeight}));
    bones.push_back(Bone("torso", "hip", {}));
    bones.push_back(Bone("head", "torso", FromJoint(torso, torso.end)));
    for (const auto& s : segments) {
        // "upper_arm_back" gives "back". The suffix picks the anchor in the front view and names
        // the lower limb's bone.
        const std::string suffix =
            s.bone.substr(s.bone.find_last_of('_') + 1);  // back, front, l, r
        auto spread = [&](double d) { return side ? (suffix == "back" ? -d : d) : 0.0; };
        // Only upper arms and thighs create bones, each together with its forearm or shin. A
        // segment for a lower limb therefore relies on the matching upper one being in the list,
        // while torso and head use the fixed bones above.
        if (StartsWith(s.bone, "upper_arm")) {
            Vec a = Anchor(torso, side ? "shoulder" : "shoulder_" + suffix);
            bones.push_back(Bone(s.bone, "torso", {a.x + spread(4), a.y}));
            const Picture up = PictureOf(view, "upper_arm");
            bones.push_back(Bone("forearm_" + suffix, s.bone, FromJoint(up, up.end)));
        } else if (StartsWith(s.bone, "thigh")) {
            Vec a = Anchor(torso, side ? "hip" : "hip_" + suffix);
            bones.push_back(Bone(s.bone, "hip", {a.x + spread(6), a.y}));
            bones.push_back(Bone("shin_" + suffix, s.bone, FromJoint(thigh, thigh.end)));
        }
    }
    return bones;
}

// Everything one view's segments yield, filled by BuildFighterSlots. Fighter takes all of it for a
// base skeleton, but just the slots and one part's skin for a gear skeleton.
struct FighterSlots {
    json slots = json::array();
    std::map<std::string, json> partSkins;  // part -> slot -> attachments (gear pictures)
    json bodySkin = json::object();         // slot -> attachments (body pictures)
    // Setup colour by slot, in the order of `slots`; BuildAnimation needs it to work out tints.
    std::vector<std::pair<std::string, std::vector<double>>> colours;
};

// Places the picture's centre relative to its joint, y up. Size 100 by 200 with the joint at (40,
// 20) gives x = 10, y = -80; mirrored, x turns to -10 and scaleX to -1, so the joint stays on the
// bone.
json Region(const Picture& p, bool mirror, const std::string& path) {
    const double cx = p.size.x / 2 - p.joint.x, cy = p.joint.y - p.size.y / 2;
    json a = json::object();
    if (Round(mirror ? -cx : cx) != 0) a["x"] = Num(mirror ? -cx : cx);
    if (Round(cy) != 0) a["y"] = Num(cy);
    if (mirror) a["scaleX"] = -1;
    a["width"] = Num(p.size.x);
    a["height"] = Num(p.size.y);
    a["path"] = path;
    return a;
}

FighterSlots BuildFighterSlots(const json& view, const std::vector<Segment>& segments) {
    FighterSlots out;
    const std::vector<double> white{1, 1, 1, 1}, far{0.78, 0.78, 0.84, 1};
    for (const auto& s : segments) {
        const Picture pic = PictureOf(view, s.picture);
        const auto& colour = s.back ? far : white;
        // Each segment gets two slots on the same bone, the body picture and directly after it the
        // gear picture, so gear can change without touching the body.
        for (bool gear : {false, true}) {
            const std::string slot = gear ? s.bone + "_gear" : s.bone;
            json j = {{"name", slot}, {"bone", s.bone}};
            if (s.back) j["color"] = colour;
            // The setup attachment has the slot's own name, and the skins below file their regions
            // under that same name. The picture is found through "path", so two limbs can share
            // one.
            j["attachment"] = slot;
            out.slots.push_back(j);
            out.colours.push_back({slot, colour});
            json region = Region(pic, s.mirror, gear ? s.picture + "_gear" : s.picture);
            // The double braces build an object with one member, because nlohmann/json reads a
            // list of string and value pairs as an object.
            if (gear)
                out.partSkins[s.part][slot] = {{slot, region}};
            else
                out.bodySkin[slot] = {{slot, region}};
        }
    }
    return out;
}

json Header(const std::string& name, Vec size) {
    // The size becomes an array and not an object, since its two elements are numbers rather than
    // name and value pairs.
    return {{"skeleton", name}, {"format", 1}, {"size", {Num(size.x), Num(size.y)}}};
}

// The gear parts, used for the skins of a base skeleton and to check the gear table. WriteSheets
// has its own list of the same names, so a change here must be made there too.
const char* kParts[] = {"head", "body", "arm", "leg"};

// An empty `gearPart` builds the full base skeleton with skins and animations. Otherwise the
// result has the same bones and slots but a single skin, named after the part, and no animations;
// the equal slot names are what let a piece's skin dress the base.
json Fighter(const std::string& name, const std::string& viewName, const json& desc,
             const json& art, const std::string& gearPart) {
    const json& view = art["views"][viewName];
    const auto segments = SegmentsOf(desc["rigs"][viewName]);
    double hip = 0;
    json bones = FighterBones(viewName, view, segments, hip);
    FighterSlots fs = BuildFighterSlots(view, segments);
    const Picture torso = PictureOf(view, "torso"), head = PictureOf(view, "head");
    // The height adds the hip height, the torso from joint to end and the head above its joint:
    // 280 + 200 + 90 gives 570. The width is fixed per view.
    json doc = Header(name, {viewName == "side" ? 300.0 : 360.0,
                             hip + FromJoint(torso, torso.end).y + head.joint.y});
    doc["bones"] = bones;
    doc["slots"] = fs.slots;
    json skins = json::object();
    // "skin_1" merges the gear of all parts and is entered first; WriteSheets takes the front skin
    // when none is named. The skins per part that follow are the ones it looks up to dress a
    // skeleton piece by piece.
    if (gearPart.empty()) {
        json full = json::object();
        for (const char* part : kParts)
            for (auto& [slot, a] : fs.partSkins[part].items()) full[slot] = a;
        skins["skin_1"] = full;
        for (const char* part : kParts) skins[part] = fs.partSkins[part];
        // Other faces of a body picture (same canvas and joint), for animations to swap in.
        if (desc["rigs"][viewName].contains("faces"))
            for (auto& [slot, faces] : desc["rigs"][viewName]["faces"].items()) {
                if (!fs.bodySkin.contains(slot))
                    Fail(name + ": faces for slot " + slot + ", which the " + viewName +
                         " view does not have");
                for (const auto& face : faces) {
                    // Starts from a copy of the slot's normal region, so a face keeps its size and
                    // offset and only the picture changes. The face's name serves both as picture
                    // path and as attachment name.
                    json region = fs.bodySkin[slot][slot];
                    region["path"] = face;
                    fs.bodySkin[slot][face.get<std::string>()] = region;
                }
            }
        // This copies the body skin, so it has to come after the faces have been added.
        skins["default"] = fs.bodySkin;
        // Animations and poses are kept per view, so all fighters of one view receive the same
        // set.
        json anims = json::object();
        for (auto& [an, ad] : desc["animations"][viewName].items())
            anims[an] = BuildAnimation(ad, desc["poses"][viewName], fs.colours);
        doc["skins"] = skins;
        doc["animations"] = anims;
    } else {
        // Tested with count because operator[] on the map would quietly create an empty entry for
        // the missing part.
        if (!fs.partSkins.count(gearPart))
            Fail(name + ": part " + gearPart + " has no pictures in the " + viewName + " view");
        skins[gearPart] = fs.partSkins[gearPart];
        doc["skins"] = skins;
    }
    return doc;
}

// ---- props (start animation, banners) ---------------------------------------------------------

json Prop(const std::string& name, const json& d) {
    json doc = Header(name, {d["size"][0].get<double>(), d["size"][1].get<double>()});
    json bones = json::array();
    // A bone is [name, parent, x, y]. The parent may be left off for a root, and the offset is
    // read only when both numbers are there.
    for (const auto& b : d["bones"])
        bones.push_back(Bone(b[0].get<std::string>(), b.size() > 1 ? b[1].get<std::string>() : "",
                             b.size() > 3 ? Vec{b[2].get<double>(), b[3].get<double>()} : Vec{}));
    doc["bones"] = bones;
    json slots = json::array();
    std::vector<std::pair<std::string, std::vector<double>>> colours;
    for (const auto& s : d["slots"]) {
        json j = {{"name", s[0]}, {"bone", s[1]}};
        // The third element must be present; null means the slot starts out empty.
        if (!s[2].is_null()) j["attachment"] = s[2];
        slots.push_back(j);
        // White as setup colour lets a pose's tint pass through unchanged.
        colours.push_back({s[0].get<std::string>(), {1, 1, 1, 1}});
    }
    doc["slots"] = slots;
    json skins = json::object();
    for (auto& [skin, slotsOfSkin] : d["skins"].items()) {
        json out = json::object();
        for (auto& [slot, atts] : slotsOfSkin.items())
            for (auto& [att, a] : atts.items())
                out[slot][att] = {
                    {"width", a["size"][0]}, {"height", a["size"][1]}, {"image", a["image"]}};
        skins[skin] = out;
    }
    doc["skins"] = skins;
    json anims = json::object();
    for (auto& [an, ad] : d["animations"].items())
        anims[an] = BuildAnimation(ad, d["poses"], colours);
    doc["animations"] = anims;
    return doc;
}

// ---- gear table ----------------------------------------------------------------------------

struct GearRow {
    // Skeleton names for the two views; an empty one means that the piece has no skeleton for that
    // view.
    std::string front, side, part;
};

// Cells are split at each comma with no quoting, so a cell cannot contain one. The first cell is
// not used.
std::vector<GearRow> ReadGear(const fs::path& table) {
    std::istringstream in(ReadFile(table));
    std::string line;
    std::vector<GearRow> rows;
    int n = 0;
    while (std::getline(in, line)) {
        // The file is read in binary, so Windows line ends still carry their carriage return,
        // which would otherwise end up in the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Counts header and empty lines too, so that the number in the error below is the real
        // line in the file.
        if (++n <= 3 || line.empty()) continue;  // three header lines
        std::vector<std::string> cells;
        std::stringstream ls(line);
        for (std::string c; std::getline(ls, c, ',');) cells.push_back(c);
        if (cells.size() < 4)
            Fail(table.string() + ": line " + std::to_string(n) + " has fewer than 4 cells");
        rows.push_back({cells[1], cells[2], cells[3]});
    }
    return rows;
}

// ---- output ----------------------------------------------------------------------------------

std::string AddressOf(const std::string& name) {
    // The name appears twice, as folder and as file prefix: "x" gives
    // "Bundle/Spine/x/x_SkeletonData.asset". Writing and loading for sheets both use this form.
    return "Bundle/Spine/" + name + "/" + name + "_SkeletonData.asset";
}

// Fighters, gear and props share one map by name, so a later entry replaces an earlier one of the
// same name. The map's sorted order is also the order in which main handles the files.
std::map<std::string, json> BuildAll(const fs::path& content, const json& desc) {
    const json art = ReadJson(content / "art" / "rig.json");
    std::map<std::string, json> out;
    for (auto& [name, f] : desc["fighters"].items())
        out[name] = Fighter(name, f["view"], desc, art, "");
    for (const auto& g : ReadGear(content / desc["gear_table"].get<std::string>())) {
        bool known = false;
        for (const char* p : kParts) known |= g.part == p;
        // Stops on a misspelt part here; a known part that has no pictures in the wanted view is
        // caught in Fighter.
        if (!known) Fail("gear table: part \"" + g.part + "\" is not head, body, arm or leg");
        if (!g.front.empty()) out[g.front] = Fighter(g.front, "front", desc, art, g.part);
        if (!g.side.empty()) out[g.side] = Fighter(g.side, "side", desc, art, g.part);
    }
    for (auto& [name, p] : desc["props"].items()) out[name] = Prop(name, p);
    return out;
}

}  // namespace

// Exits with 0 on success, 1 on failure or when --check finds differences, and 2 on a wrong
// command line.
int main(int argc, char** argv) {
    fs::path content = GD_SOURCE_CONTENT_DIR;
    std::optional<fs::path> description;
    bool check = false, images = false;
    std::string sheetName, sheetDir, sheetSkin;
    std::vector<std::string> sheetWorn;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that lacks its value fails the bounds test and falls through to the usage
        // text.
        if (a == "--content" && i + 1 < argc)
            content = argv[++i];
        else if (a == "--description" && i + 1 < argc)
            description = argv[++i];
        else if (a == "--check")
            check = true;
        else if (a == "--images")
            images = true;
        else if (a == "--sheet" && i + 2 < argc) {
            sheetName = argv[++i];
            sheetDir = argv[++i];
        } else if (a == "--skin" && i + 1 < argc)
            sheetSkin = argv[++i];
        else if (a == "--wear" && i + 1 < argc)
            sheetWorn.push_back(AddressOf(argv[++i]));
        else {
            std::cerr << "usage: gearduel-skeleton-gen [--content DIR] [--description FILE] "
                         "[--check] [--images]\n"
                         "       gearduel-skeleton-gen --sheet NAME DIR [--skin SKIN] [--wear "
                         "PIECE]...\n";
            return 2;
        }
    }
    // Sheet mode returns before anything is generated. It loads skeletons by address, so --content
    // and --description do not affect it.
    if (!sheetName.empty())
        return skeletongen::WriteSheets(AddressOf(sheetName), sheetDir, sheetSkin, sheetWorn) ? 0
                                                                                              : 1;
    // Worked out after parsing so that it follows --content: "/a/content" leads to
    // "/a/tools/skeleton-gen/skeletons.json".
    if (!description)
        description = content.parent_path() / "tools" / "skeleton-gen" / "skeletons.json";
    try {
        // All documents are built before the first file is written, so an error in the description
        // leaves the files untouched.
        const auto docs = BuildAll(content, ReadJson(*description));
        int differing = 0, written = 0;
        std::set<std::string> listed;
        for (const auto& [name, doc] : docs) {
            const std::string address = AddressOf(name);
            std::string text;
            Write(doc, text, 0);
            text += "\n";
            // Reads the text back with the platform's own reader before it is compared or written.
            // A rejected document ends the run, though files earlier in the order may already be
            // written.
            auto loaded = gd::SkeletonJson::Read(text, address);
            if (!loaded) Fail("generated file does not load: " + loaded.error);
            if (images) {
                for (const auto& skin : loaded.data->skins)
                    for (const auto& [slot, atts] : skin->entries())
                        for (const auto& [att, a] : atts) {
                            const std::string line =
                                a->image + " " + std::to_string(static_cast<int>(a->width)) + "x" +
                                std::to_string(static_cast<int>(a->height));
                            // The set drops repeats, as mirrored limbs and several skins name the
                            // same picture. A picture used at two sizes is listed once for each.
                            if (listed.insert(line).second) std::cout << line << "\n";
                        }
                continue;
            }
            const fs::path file = content / address;
            // Existence is tested first because ReadFile fails on a missing file. The comparison
            // is byte for byte, so a change in layout alone counts as a difference.
            const bool same = fs::exists(file) && ReadFile(file) == text;
            if (check) {
                if (!same) {
                    std::cout << (fs::exists(file) ? "differs: " : "missing: ") << address << "\n";
                    ++differing;
                }
                continue;
            }
            // Unchanged files are not rewritten and keep their modification time.
            if (same) continue;
            fs::create_directories(file.parent_path());
            // Binary again, so that line ends are not translated and the next run finds the file
            // equal.
            std::ofstream(file, std::ios::binary) << text;
            ++written;
        }
        if (check) {
            if (differing)
                std::cout
                    << differing
                    << " skeleton file(s) differ from the description; run gearduel-skeleton-gen\n";
            return differing ? 1 : 0;
        }
        if (!images) std::cout << docs.size() << " skeletons, " << written << " written\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "gearduel-skeleton-gen: " << e.what() << "\n";
        return 1;
    }
}
