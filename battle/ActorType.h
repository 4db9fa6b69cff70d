#pragma once
// Which side a fighter is on.
namespace LW {

enum class ActorType : int { Player = 0, Monster = 1 };

}  // namespace LW
