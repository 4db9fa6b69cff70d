#pragma once
// One piece of gear in a board cell: its icon, level lock, advert counter and "new" badge. A
// first tap selects it (the attribute panel previews it), a second tap or a drop on the model
// wears it; a piece that still owes rewarded adverts plays one instead, and is worn when the
// last one owed has been watched.
#include <string>

#include "framework/assets/Reference.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventHandlers.h"

namespace gd {
class Image;
class Text;
class Transform;
}  // namespace gd

namespace LW {

struct front_pageData;

class Equip : public Reference,
              public gd::IBeginDragHandler,
              public gd::IDragHandler,
              public gd::IEndDragHandler {
  public:
    // The advert result waiting for the next frame, and whether the reward was earned.
    bool ISresult = false;
    bool ISVideo = false;
    gd::Vector3 globalMousePos;
    gd::Ref<gd::Image> equipUI;
    gd::Ref<gd::GameObject> Lock;
    gd::Ref<gd::GameObject> newEquipUI;

    int intPitchOn() const { return intPitchOn_; }
    void intPitchOn(int v) { intPitchOn_ = v; }
    int Index() const { return index_; }
    void Index(int v) { index_ = v; }
    // True when the piece is available by level.
    bool IsLock() const { return islock; }
    void IsLock(bool v);
    gd::Transform* Parent() const;
    void Parent(gd::Transform* t);
    int ID() const { return id_; }
    void ID(int v) { id_ = v; }
    int levelID() const { return levelID_; }
    void levelID(int v) { levelID_ = v; }
    float Hp() const { return hp_; }
    void Hp(float v) { hp_ = v; }
    float Dex() const { return dex_; }
    void Dex(float v) { dex_ = v; }
    float Atk() const { return atk_; }
    void Atk(float v) { atk_ = v; }
    float Def() const { return def_; }
    void Def(float v) { def_ = v; }
    const std::string& Part() const { return part_; }
    void Part(std::string v) { part_ = std::move(v); }
    int AdCount() const { return adCount_; }
    void AdCount(int v) { adCount_ = v; }
    int AdNumber() const { return adnumber; }
    void AdNumber(int v);
    gd::Text* AdCountText() const;
    void AdCountText(gd::Text* t);
    gd::GameObject* AdBox() const;
    void AdBox(gd::GameObject* go);

    void ChangeID(const front_pageData& data, gd::Text* _AdCountText, gd::GameObject* _AdBox);
    void setLook(bool ison);
    bool getIsLock() const;
    // Met once the count reaches the requirement; a count above it (an older save, a board row
    // whose requirement went down) is met too.
    bool WatchADunlock() const { return adnumber >= adCount_; }
    void PitchOn();
    void AutoEquipMent();
    void ShowRewardedVideo();
    // What the rewarded advert answers: only recorded, acted on in the next per-frame step.
    void OnRewardResult(bool earned);

    void Start() override;
    void Update() override;
    void OnBeginDrag(gd::PointerEventData& eventData) override;
    void OnDrag(gd::PointerEventData& eventData) override;
    void OnEndDrag(gd::PointerEventData& eventData) override;

  private:
    void SetCounterLabel() const;
    void ClearNewBadge();
    void SetIconOrder(int order) const;
    bool HasGuideStep() const;
    void WearOrAskForAdvert();

    int intPitchOn_ = 0;
    int index_ = 0;
    bool islock = false;
    int adnumber = 0;
    gd::Ref<gd::Transform> parent_;
    int id_ = 0;
    int levelID_ = 0;
    float hp_ = 0, dex_ = 0, atk_ = 0, def_ = 0;
    std::string part_;
    int adCount_ = 0;
    gd::Ref<gd::Text> adCountText_;
    gd::Ref<gd::GameObject> adBox_;
};

}  // namespace LW
