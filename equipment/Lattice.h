#pragma once
// One cell of the equipment board: a toggle per style (the item rests under the one of its
// style), the advert counter and box, and the cell's item.
#include "equipment/LatticeType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace gd {
class GameObject;
class Text;
class Toggle;
}  // namespace gd

namespace LW {

class Equip;
struct front_pageData;

class Lattice : public gd::Behaviour {
  public:
    gd::Ref<gd::Toggle> special;
    gd::Ref<gd::Toggle> plain;
    gd::Ref<gd::Text> AdCountText;
    gd::Ref<gd::GameObject> AD_button_box;
    gd::Ref<Equip> equip;

    // `offset` counts the special cells so far; it changes nothing.
    void SetLatticeType(LatticeType latticeType, const front_pageData& front, int offset);
};

}  // namespace LW
