/*
 * Gives a board cell its style and fills its item from a table row.
 */
#include "equipment/Lattice.h"

#include "data/front_pageData.h"
#include "equipment/Equip.h"
#include "platform/assets/FieldBinding.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace LW {

GD_REGISTER_TYPE(LW::Lattice, gd::Behaviour);
GD_REGISTER_FIELDS(LW::Lattice, gd::Field("special", &LW::Lattice::special),
                   gd::Field("plain", &LW::Lattice::plain),
                   gd::Field("AdCountText", &LW::Lattice::AdCountText),
                   gd::Field("AD_button_box", &LW::Lattice::AD_button_box),
                   gd::Field("equip", &LW::Lattice::equip));

// The item moves under the toggle of the chosen style. Without an item the toggles are still set;
// without that toggle the item keeps its parent but is filled all the same.
void Lattice::SetLatticeType(LatticeType latticeType, const front_pageData& front, int /*offset*/) {
    gd::Toggle* style = latticeType == LatticeType::Plain ? plain.get() : special.get();
    gd::Toggle* other = latticeType == LatticeType::Plain ? special.get() : plain.get();
    // Switched off silently and before the chosen one goes on, so its listeners do not react to
    // the change.
    if (other) other->SetIsOnWithoutNotify(false);
    Equip* item = equip.get();
    if (style) {
        style->isOn(true);
        if (item) item->transform()->SetParent(style->transform(), false);
    }
    if (!item) return;
    item->ChangeID(front, AdCountText.get(), AD_button_box.get());
    // Reset after the move, so the item sits centred and unscaled under its new parent.
    item->transform()->localPosition(gd::Vector3::zero());
    item->transform()->localScale(gd::Vector3::one());
    item->gameObject()->SetActive(true);
}

}  // namespace LW
