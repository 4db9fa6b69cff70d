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
    const resData* row = data ? data->ResData.Find(equip->ID()) : nullptr;
    CosPlayComponent* cos = GameEntity::CosPlay();
    if (!row || !cos) {
        gd::Debug::LogError("gear " + std::to_string(equip->ID()) +
                            " has no row in the gear table; not worn");
        return;
    }
    const std::string part = row->spine_act;
    gd::Ref<Equip> worn(equip);
    cos->getSpine(equip->ID(), row->front_spine_na,
                  [this, part, worn](CosPlayComponent::SkeletonDataPtr data) {
                      if (base_skeletDic.count(part)) {
                          base_skeletDic[part] = data;
                          // The piece worn there before goes back to the board.
                          if (auto previous = equipID.find(part); previous != equipID.end())
                              if (Equip* old = previous->second.get(); old && old != worn.get())
                                  old->gameObject()->SetActive(true);
                          equipID[part] = worn;
                      } else {
                          base_skeletDic[part] = data;
                          equipID[part] = worn;
                      }
                      if (auto* c = GameEntity::CosPlay())
                          c->updateSpine(base_Skleton, base_skeletDic, spineName);
                  });
}

std::map<std::string, int> RoleModel::WornIds() const {
    std::map<std::string, int> out;
    for (const auto& [part, e] : equipID)
        if (const Equip* piece = e.get()) out[part] = piece->ID();
    return out;
}

}  // namespace LW
