#pragma once
// Where a story scene is triggered: at launch while the first-run guide is pending (a), on the
// way home from the result screen (b), when a battle starts (c).
namespace LW {

enum class StoryType : int {
    a = 40001,
    b = 40002,
    c = 40003,
};

}  // namespace LW
