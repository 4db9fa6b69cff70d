#pragma once
// The attribute panel: the worn piece of each part, their summed bonuses (the equipment totals
// the battle adds to the base attributes) as bars, and a preview of a selected piece with its
// gains (yellow) and losses (red). Dex, Atk and Def fill their bars at 100, Hp at 1000.
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace gd {
class Image;
}

namespace LW {

class Equip;

class Capacity : public gd::Behaviour {
  public:
    gd::Ref<gd::Image> blueFillDex, blueFillHp, blueFillAtk, blueFillDef;
    gd::Ref<gd::Image> redFillDex, redFillHp, redFillAtk, redFillDef;
    gd::Ref<gd::Image> yellowFillDex, yellowFillHp, yellowFillAtk, yellowFillDef;
    std::map<std::string, gd::Ref<Equip>> updateequipdic;
    float Dex = 0, Hp = 0, Atk = 0, Def = 0;

    static constexpr float AttributeScale = 100;
    static constexpr float HpScale = 1000;
    static constexpr float PreviewSeconds = 0.5f;

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    void UpdateEquip(Equip* equip);
    void PreviewEquip(Equip* equip);
    void RefreshfillAmount();

  private:
    bool subscribed_ = false;
};

}  // namespace LW
