/*
 * Dresses the home screen model in the pieces the player puts on. A wear event leads to
 * UpdateEquip, which looks up the gear row and asks for its front skeleton; Wear then records the
 * piece and redraws the model. Two maps keyed by part hold the state: one the worn pieces, the
 * other their skeleton data, and a part may be in the first but not the second.
 */
#include "equipment/RoleModel.h"

#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "framework/core/GameEntity.h"
#include "framework/core/IAnalytics.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/assets/FieldBinding.h"
#include "platform/engine/Debug.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace LW {

GD_REGISTER_TYPE(LW::RoleModel, LW::Reference);
GD_REGISTER_FIELDS(LW::RoleModel, gd::Field("spineName", &LW::RoleModel::spineName));

void RoleModel::Awake() {
    if (auto* bus = GameEntity::Event()) {
        bus->Add<Equip*>(EventId::AutoEquipMent(), [self = gd::Ref<RoleModel>(this)](Equip* e) {
            if (RoleModel* m = self.get()) m->UpdateEquip(e);
        });
        subscribed_ = true;
    }
    if (auto* g = GetComponent<gd::SkeletonGraphic>()) {
        graphic_ = g;
        base_Skleton = g->skeleton();
    }
}

// Forgets the worn pieces without showing them on the board again, and draws the base look on the
// skeleton that Awake fetched.
void RoleModel::OnEnable() {
    base_skeletDic.clear();
    equipID.clear();
    if (auto* cos = GameEntity::CosPlay()) cos->updateSpine(base_Skleton, spineName);
}

void RoleModel::OnDestroy() {
    if (subscribed_)
        if (auto* bus = GameEntity::Event()) bus->Remove(EventId::AutoEquipMent());
}

void RoleModel::UpdateEquip(Equip* equip) {
    if (!equip) return;
    DataComponent* data = GameEntity::Data();
    if (auto* analytics = GameEntity::Analytics())
        analytics->AnalyticsLogEvent("Equip",
                                     {{"levelid", std::to_string(data ? data->ChangeLevel() : 0)},
                                      {"equipid", std::to_string(equip->ID())}});
    // A piece without a gear row is refused before any state changes, so whatever was worn on its
    // part stays.
    const resData* row = data ? data->ResData.Find(equip->ID()) : nullptr;
    CosPlayComponent* cos = GameEntity::CosPlay();
    if (!row || !cos) {
        gd::Debug::LogError("gear " + std::to_string(equip->ID()) +
                            " has no row in the gear table; not worn");
        return;
    }
    const std::string part = row->spine_act;
    gd::Ref<Equip> worn(equip);
    bool delivered = false;
    // The callback writes to a local variable, and the check below reads it straight after the
    // call, so the answer has to arrive before getSpine returns.
    cos->getSpine(equip->ID(), row->front_spine_na,
                  [this, part, worn, &delivered](CosPlayComponent::SkeletonDataPtr data) {
                      delivered = true;
                      Wear(part, worn.get(), std::move(data));
                  });
    if (!delivered) {
        // The piece has already left the board and its attributes count: it is worn all the
        // same, only drawn in the base look of its part, so the player loses nothing and the
        // guide, which waits for a worn piece, can go on.
        gd::Debug::LogError("gear " + std::to_string(equip->ID()) + ": front skeleton \"" +
                            row->front_spine_na +
                            "\" cannot be loaded; the piece is worn without its look");
        Wear(part, equip, nullptr);
    }
}

// Putting on the piece already worn must not bring it back to the board, hence the comparison with
// `worn`.
void RoleModel::Wear(const std::string& part, Equip* worn, CosPlayComponent::SkeletonDataPtr data) {
    // The piece worn there before goes back to the board.
    if (auto previous = equipID.find(part); previous != equipID.end())
        if (Equip* old = previous->second.get(); old && old != worn)
            old->gameObject()->SetActive(true);
    equipID[part] = gd::Ref<Equip>(worn);
    // Without new data the old entry has to go, or the part would still be drawn with the previous
    // piece's look.
    if (data)
        base_skeletDic[part] = std::move(data);
    else
        base_skeletDic.erase(part);
    if (auto* c = GameEntity::CosPlay()) c->updateSpine(base_Skleton, base_skeletDic, spineName);
}

// Parts whose piece no longer exists are left out.
std::map<std::string, int> RoleModel::WornIds() const {
    std::map<std::string, int> out;
    for (const auto& [part, e] : equipID)
        if (const Equip* piece = e.get()) out[part] = piece->ID();
    return out;
}

}  // namespace LW
