#pragma once
// The dress-up model of the home screen: wears each piece put on (its front-view skeleton) and
// keeps the worn piece of every part. It starts every activation in the base look.
#include <map>
#include <string>

#include "equipment/CosPlayComponent.h"
#include "framework/assets/Reference.h"
#include "platform/engine/Object.h"

namespace gd {
class Skeleton;
class SkeletonGraphic;
}  // namespace gd

namespace LW {

class Equip;

class RoleModel : public Reference {
  public:
    std::string spineName = "front_spine_moster_1";
    // The skeleton of the model's own skeleton graphic.
    gd::Skeleton* base_Skleton = nullptr;
    CosPlayComponent::PartMap base_skeletDic;
    std::map<std::string, gd::Ref<Equip>> equipID;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // A piece was put on.
    void UpdateEquip(Equip* equip);

    // Part name -> the gear id worn there (what outlives the board's widgets).
    std::map<std::string, int> WornIds() const;

  private:
    // Puts `worn` on `part` (the piece there before returns to the board) and recomposes; without
    // skeleton data the part shows its base look.
    void Wear(const std::string& part, Equip* worn, CosPlayComponent::SkeletonDataPtr data);

    gd::Ref<gd::SkeletonGraphic> graphic_;
    bool subscribed_ = false;
};

}  // namespace LW
