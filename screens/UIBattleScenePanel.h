#pragma once
// The battle screen: the two fighters and the duel widget of its layout, the level label and two
// health bars per side (the coloured one drops at once, the white one behind it drains over
// 0.5 s). It runs the countdown and the pre-battle story, then the taunt and the start
// animation, whose end lets the player's fighter attack. 1.5 s after a death the advert step
// runs, and after it the result screen opens over this screen.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/ui/BaseUI.h"
#include "platform/engine/Routine.h"

namespace gd {
class Image;
class SkeletonGraphic;
class Text;
}  // namespace gd

namespace LW {

class Actor;
class Player;
class Monster;

class UIBattleScenePanel : public BaseUI {
  public:
    static constexpr float TrailSeconds = 0.5f;
    static constexpr float AdvertDelaySeconds = 1.5f;

    gd::Ref<Player> player;
    gd::Ref<Monster> monster;
    gd::Ref<gd::Image> xuetiao_white_left;
    gd::Ref<gd::Image> xuetiao_bule_left;
    gd::Ref<gd::Image> xuetiao_white_right;
    gd::Ref<gd::Image> xuetiao_red_right;
    gd::Ref<gd::SkeletonGraphic> startAnimation;
    // Body part -> worn gear id (0 or absent: bare).
    std::map<std::string, int> equipID;
    gd::Ref<gd::Text> level_text;
    std::function<void()> BattleAction;
    gd::Ref<Actor> tempActor;
    bool Isinteraction_Show = false;

    // args[0]: the worn gear, a std::map<std::string, int> (part -> gear id) or a map of part to
    // anything with ID() (the home screen's Equip*).
    void Open(std::vector<std::any> objs) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void StartGame();
    void StarAwait();
    void UpdatePlayerLifebar(float hp, float maxhp);
    void UpdateMonsterLifebar(float hp, float maxhp);
    void UpdateDead(Actor* actor);
    void setlevelText();
    // "LV. 001", or "NVL. 001" in Portuguese and Spanish: the level ordinal with at least three
    // digits.
    static std::string Getleve();
    static std::string LevelLabel(int levelNumber, bool nvl);

    // The worn gear ids in the order head, body, arm, leg (what the player's fighter wears).
    std::vector<int> WornInPartOrder() const;

  private:
    // The pictures this screen resizes while it fights (both fighters' parts, every attachment
    // their skins may show, and the layout's pictures: bars, the duel widget, the blows'
    // effects), decoded as it starts and kept until the result screen opens.
    void HoldPictures();
    void UnholdPictures();
    std::vector<std::string> held_;
    static void SetBars(gd::Image* bar, gd::Image* trail, float hp, float maxhp);
    gd::Routine AdvertAfterDeath();
};

}  // namespace LW
