#pragma once
// The style of a board cell.
namespace LW {

enum class LatticeType { Plain = 0, Special = 1 };

}  // namespace LW
