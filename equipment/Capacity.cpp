/*
 * Sums the bonuses of the worn gear into the totals in DataConfig and draws them as bars. Two
 * events drive it: selecting a piece leads to PreviewEquip, which works on a copy of the worn set,
 * and wearing one leads to UpdateEquip, which changes the set and the totals. The preview compares
 * its own sums with the DataConfig totals, so those must keep describing what is worn until a
 * piece is really put on.
 */
#include "equipment/Capacity.h"

#include <cstdio>

#include "data/DataConfig.h"
#include "equipment/Equip.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Image.h"
#include "platform/ui/UITweens.h"

namespace LW {

GD_REGISTER_TYPE(LW::Capacity, gd::Behaviour);
// Each name string stands apart from its member pointer, so renaming a member does not change the
// registered name.
GD_REGISTER_FIELDS(LW::Capacity, gd::Field("blueFillDex", &LW::Capacity::blueFillDex),
                   gd::Field("blueFillHp", &LW::Capacity::blueFillHp),
                   gd::Field("blueFillAtk", &LW::Capacity::blueFillAtk),
                   gd::Field("blueFillDef", &LW::Capacity::blueFillDef),
                   gd::Field("redFillDex", &LW::Capacity::redFillDex),
                   gd::Field("redFillHp", &LW::Capacity::redFillHp),
                   gd::Field("redFillAtk", &LW::Capacity::redFillAtk),
                   gd::Field("redFillDef", &LW::Capacity::redFillDef),
                   gd::Field("yellowFillDex", &LW::Capacity::yellowFillDex),
                   gd::Field("yellowFillHp", &LW::Capacity::yellowFillHp),
                   gd::Field("yellowFillAtk", &LW::Capacity::yellowFillAtk),
                   gd::Field("yellowFillDef", &LW::Capacity::yellowFillDef));

namespace {

// A total as the log shows it: "30", "12.5".
std::string Number(float v) {
    // Seven significant digits hide float rounding: 0.1f prints as "0.1", not "0.100000001".
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return text;
}

void Fill(const gd::Ref<gd::Image>& image, float fraction) {
    if (gd::Image* i = image.get()) {
        // A preview animation may still be running on this bar and would overwrite the value set
        // here on its next step.
        gd::DOKill(i);
        i->fillAmount(fraction);
    }
}

void Animate(const gd::Ref<gd::Image>& image, float fraction) {
    if (gd::Image* i = image.get()) {
        gd::DOKill(i);
        gd::DOFillAmount(i, fraction, Capacity::PreviewSeconds);
    }
}

// One attribute's preview: a gain grows the yellow bar over the blue one, a loss shrinks the
// blue bar below the red one.
void ShowPreview(float preview, float current, float scale, const gd::Ref<gd::Image>& blue,
                 const gd::Ref<gd::Image>& red, const gd::Ref<gd::Image>& yellow) {
    // An equal total counts as a gain. With 30 worn, a preview of 45 on scale 100 holds blue at
    // 0.3 and grows yellow to 0.45; a preview of 20 sets red to 0.3 and shrinks blue to 0.2.
    if (preview >= current) {
        Animate(yellow, preview / scale);
        Fill(blue, current / scale);
    } else {
        Fill(red, current / scale);
        Animate(blue, preview / scale);
    }
}

}  // namespace

void Capacity::Start() {
    auto* bus = GameEntity::Event();
    if (!bus) return;
    // The handlers hold a reference that can come back empty, not a bare pointer, so an event that
    // arrives after the panel is gone does nothing.
    gd::Ref<Capacity> self(this);
    bus->Add<Equip*>(EventId::PitchOnEquip(), [self](Equip* e) {
        if (Capacity* c = self.get()) c->PreviewEquip(e);
    });
    bus->Add<Equip*>(EventId::AutoEquipMent(), [self](Equip* e) {
        if (Capacity* c = self.get()) c->UpdateEquip(e);
    });
    // Stays false when there was no event bus, and OnDestroy then removes nothing.
    subscribed_ = true;
}

// Each enabling starts from an empty set: the worn pieces are forgotten and the shared totals go
// back to zero.
void Capacity::OnEnable() {
    DataConfig::Hp = DataConfig::Dex = DataConfig::Atk = DataConfig::Def = 0;
    Hp = Dex = Atk = Def = 0;
    Fill(blueFillDex, 0);
    Fill(blueFillHp, 0);
    Fill(blueFillAtk, 0);
    Fill(blueFillDef, 0);
    updateequipdic.clear();
    RefreshfillAmount();
}

void Capacity::OnDestroy() {
    if (!subscribed_) return;
    if (auto* bus = GameEntity::Event()) {
        bus->Remove(EventId::PitchOnEquip());
        bus->Remove(EventId::AutoEquipMent());
    }
}

// Clears only the preview colours. The blue bars show the worn totals and are left to the callers.
void Capacity::RefreshfillAmount() {
    for (auto* bar : {&redFillDex, &redFillHp, &redFillAtk, &redFillDef, &yellowFillDex,
                      &yellowFillHp, &yellowFillAtk, &yellowFillDef})
        Fill(*bar, 0);
}

void Capacity::UpdateEquip(Equip* equip) {
    if (!equip) return;
    // One piece per part: a new one takes the place of the old one under the same key.
    updateequipdic[equip->Part()] = gd::Ref<Equip>(equip);
    // The totals are summed afresh from the whole set, so a replaced piece needs no subtraction.
    DataConfig::Hp = DataConfig::Dex = DataConfig::Atk = DataConfig::Def = 0;
    RefreshfillAmount();
    gd::Debug::Log(std::to_string(equip->ID()));
    for (const auto& [part, ref] : updateequipdic) {
        const Equip* worn = ref.get();
        if (!worn) continue;
        DataConfig::Dex += worn->Dex();
        DataConfig::Hp += worn->Hp();
        DataConfig::Atk += worn->Atk();
        DataConfig::Def += worn->Def();
    }
    gd::Debug::Log("属性面板---> HP：" + Number(DataConfig::Hp) + " Dex：" +
                   Number(DataConfig::Dex) + " Atk：" + Number(DataConfig::Atk) + " Def：" +
                   Number(DataConfig::Def));
    // An Hp total of 250 fills 250 / 1000 = 0.25 of its bar, while a Dex of 25 fills the same
    // share on scale 100.
    Fill(blueFillDex, DataConfig::Dex / AttributeScale);
    Fill(blueFillHp, DataConfig::Hp / HpScale);
    Fill(blueFillAtk, DataConfig::Atk / AttributeScale);
    Fill(blueFillDef, DataConfig::Def / AttributeScale);
}

void Capacity::PreviewEquip(Equip* equip) {
    if (!equip) return;
    std::map<std::string, gd::Ref<Equip>> copy = updateequipdic;
    if (auto body = copy.find("body"); body != copy.end())
        if (const Equip* b = body->second.get()) gd::Debug::Log(std::to_string(b->ID()));
    RefreshfillAmount();
    // Both branches end at the total as if the piece were worn. With body Atk 10 and leg Atk 5
    // worn, a body of 20 starts at 0 and sums 20 + 5 = 25; a head of 7 is not in the copy, so the
    // sum starts at 7 and reaches 22.
    if (copy.count(equip->Part())) {
        copy[equip->Part()] = gd::Ref<Equip>(equip);
        Hp = Dex = Atk = Def = 0;
    } else {
        Hp = equip->Hp();
        Dex = equip->Dex();
        Atk = equip->Atk();
        Def = equip->Def();
    }
    for (const auto& [part, ref] : copy) {
        const Equip* piece = ref.get();
        if (!piece) continue;
        Hp += piece->Hp();
        Dex += piece->Dex();
        Atk += piece->Atk();
        Def += piece->Def();
    }
    ShowPreview(Dex, DataConfig::Dex, AttributeScale, blueFillDex, redFillDex, yellowFillDex);
    ShowPreview(Hp, DataConfig::Hp, HpScale, blueFillHp, redFillHp, yellowFillHp);
    ShowPreview(Atk, DataConfig::Atk, AttributeScale, blueFillAtk, redFillAtk, yellowFillAtk);
    ShowPreview(Def, DataConfig::Def, AttributeScale, blueFillDef, redFillDef, yellowFillDef);
}

}  // namespace LW
