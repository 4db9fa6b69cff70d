#pragma once
// What a localized widget fills.
namespace LW {

enum class LocalType { None = 0, Text = 1, Image = 2, Spine = 3 };

}  // namespace LW
