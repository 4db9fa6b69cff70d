/*
 * Supplies one small rig as JSON text, and a loader that parses it, for tests that need a skeleton
 * with exact numbers. The text can be given to the reader whole, cut short or under another
 * address, while LoadRig parses it anew on each call and returns shared, read-only data. The
 * address passed in decides where the pictures are said to lie, so the one rig can stand in for
 * several skeletons.
 */
#pragma once
// A small rig shared by the skeleton tests: three bones, four slots, the part skins and a few
// animations of known lengths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/skeleton/SkeletonJson.h"

namespace gdtest {

// Tests compute their expectations from these numbers, from the slot order and from the animation
// lengths, so a change here reaches several of them. "skin_1" names pictures after the attachment
// and the part skins use "path", so head.png or base_head.png tells which skin is worn. "once" has
// no duration and takes its 1 s from the last key.
inline constexpr std::string_view kRigJson = R"({
  "skeleton": "rig", "format": 1, "size": [100, 200],
  "bones": [
    { "name": "root" },
    { "name": "body", "parent": "root", "y": 100 },
    { "name": "head", "parent": "body", "y": 50, "rotation": 10 },
    { "name": "arm", "parent": "body", "x": 20, "scaleX": 2 }
  ],
  "slots": [
    { "name": "leg", "bone": "root", "attachment": "leg" },
    { "name": "body", "bone": "body", "attachment": "body" },
    { "name": "arm", "bone": "arm", "attachment": "arm", "color": [1, 1, 1, 0.5] },
    { "name": "head", "bone": "head", "attachment": "head" }
  ],
  "skins": {
    "skin_1": {
      "leg": { "leg": { "width": 10, "height": 40 } },
      "body": { "body": { "width": 40, "height": 60 } },
      "arm": { "arm": { "width": 8, "height": 30 } },
      "head": { "head": { "width": 30, "height": 30 }, "head_closed": { "width": 30, "height": 30 } }
    },
    "head": { "head": { "head": { "width": 30, "height": 30, "path": "base_head" } } },
    "body": { "body": { "body": { "width": 40, "height": 60, "path": "base_body" } } },
    "arm":  { "arm":  { "arm":  { "width": 8, "height": 30, "path": "base_arm" } } },
    "leg":  { "leg":  { "leg":  { "width": 10, "height": 40, "path": "base_leg" } } }
  },
  "animations": {
    "once": { "bones": { "body": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "spin": { "duration": 0.5, "bones": { "head": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 360 } ] } } },
    "grow": { "duration": 1, "bones": { "arm": { "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 1.5, "y": 0.5 } ] } } },
    "short": { "duration": 0.2, "bones": { "arm": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.2, "x": 10, "y": 0 } ] } } },
    "blink": { "duration": 1, "slots": { "head": {
        "attachment": [ { "time": 0, "name": "head" }, { "time": 0.5, "name": "head_closed" }, { "time": 0.8, "name": null } ],
        "color": [ { "time": 0, "color": [1, 1, 1, 1] }, { "time": 1, "color": [0, 0, 0, 1] } ] } } }
  }
})";

inline std::shared_ptr<const gd::SkeletonData> LoadRig(
    std::string_view file = "Bundle/Spine/rig/rig_SkeletonData.asset") {
    // A failed read marks the test as failed but does not stop it; the caller gets a null pointer.
    auto r = gd::SkeletonJson::Read(kRigJson, file);
    EXPECT_TRUE(r.data) << r.error;
    return r.data;
}

}  // namespace gdtest
