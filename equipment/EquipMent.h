#pragma once
// The paged board of gear cells: one cell per row of the board table, pages of 14 (positions
// 10-13 of a page are special cells), the saved advert counts and "new" badges restored, the
// selection frame on the selected item, the pager buttons and the hand pointing to page two.
#include <vector>

#include "framework/assets/Reference.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

namespace gd {
class GameObject;
class RectTransform;
class ScrollSnap;
class Transform;
}  // namespace gd

namespace LW {

class Equip;
class Lattice;

class EquipMent : public Reference {
  public:
    static constexpr int PageSize = 14;
    static constexpr int PlainPerPage = 10;

    gd::Ref<gd::RectTransform> equipment_Screen;
    gd::Ref<Lattice> lattice;
    gd::Ref<gd::Transform> pichOn;
    gd::Ref<gd::Transform> PreviousButton;
    gd::Ref<gd::Transform> NextButton;
    gd::Ref<gd::ScrollSnap> snap;
    gd::Ref<gd::GameObject> Guidance;
    gd::Ref<gd::Transform> handTran;
    int thisPanelIndex = 0;
    std::vector<gd::Ref<Lattice>> EquipList;
    std::vector<gd::Ref<gd::Transform>> equipment_Screenlist;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void CreateLattice();
    void OnPagerSnap();
    void BattleResult();
    void PitchOnEquip(Equip* equip);
    void UpdateEquip();
    // The first cell's node (the first-run guide points at it).
    gd::Transform* equipStart() const;

    // The previous-page button's pulse (none until level ordinal 11).
    const gd::Tweener& previousPulse() const { return previousPulse_; }

  private:
    void StopPreviousPulse();
    void ShowPagerButtons(int page);
    static int Ordinal();

    gd::Tweener previousPulse_;
    bool subscribed_ = false;
};

}  // namespace LW
