#pragma once
// Which drawing order a GuideStep lifts: a UI canvas's, a mesh (skeleton) renderer's, or a
// sprite renderer's.
namespace LW {

enum class GuideType : int {
    UI = 0,
    Mesh = 1,
    Sprite = 2,
};

}  // namespace LW
