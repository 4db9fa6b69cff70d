#pragma once
// A bot that plays the real game through the pointer alone: it reads what is on screen (the open
// panels and their widgets), finds its targets by their on-screen rectangles and presses, moves
// and releases in window pixels through gd::Input (gestures of platform/ui/PointerScript), as a
// mouse or a finger would. It follows the
// first-run guide, wears the best piece it has for every part (watching rewarded adverts for a
// piece that owes them while adverts are on offer), starts the battle, reads through the
// dialogues, taps the duel bar inside its window (or, at the miss rate, outside it) and goes home
// from the result screen. After the asked number of battles it quits through Application::Quit,
// so the game's own quit path saves. One line per battle goes to `out`.
//
// If the game makes no progress for `stuckSeconds` of game time, the bot logs the screen it is on
// and quits with a non-zero exit code.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerScript.h"

namespace gd {
class Engine;
class GameObject;
}  // namespace gd

namespace LW {
class Equip;
class UIBattleScenePanel;
class UIGameOverPanel;
class UIPlayerModelInfoPanel;
class VsBattle;
}  // namespace LW

namespace app {

struct AutoplaySettings {
    int battles = 1;
    double miss = 0.1;          // chance of tapping the duel bar outside its window on purpose
    double stuckSeconds = 120;  // game time without progress before giving up
    // Where the bot's pointer events go, one a frame, with the screen they are meant for ("the
    // battle screen"); empty: straight to gd::Input. In the browser they go to the page, whose
    // driver turns them into real touches.
    std::function<void(const gd::PointerEvent&, const std::string& screen)> deliver = nullptr;
};

class Autoplay {
  public:
    using Output = std::function<void(const std::string&)>;

    // Plays on `engine` from its next frame; `out` receives the lines per battle.
    Autoplay(gd::Engine& engine, AutoplaySettings settings, Output out);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    int played() const { return won_ + lost_; }
    int won() const { return won_; }
    int lost() const { return lost_; }
    bool finished() const { return played() >= settings_.battles; }
    bool stuck() const { return stuck_; }
    // "autoplay: N battles, W won, L lost".
    std::string Summary() const;
    // 0 once every battle was played, 1 when stopped early, 3 when stuck.
    int ExitCode() const;

  private:
    void Frame();
    bool Busy();
    void Decide();
    bool HandleAdvertOverlay();
    bool HandleDialogue();
    bool HandleResult(LW::UIGameOverPanel* result);
    bool HandleBattle(LW::UIBattleScenePanel* battle);
    bool HandleHome(LW::UIPlayerModelInfoPanel* home);
    bool Dress(LW::UIPlayerModelInfoPanel* home);
    bool ShowPage(LW::UIPlayerModelInfoPanel* home, int page);
    void WatchProgress();
    std::string Screen() const;
    std::string ProgressKey() const;

    // Pointer gestures: each entry is one frame's event (or none), pushed in order.
    void Queue(const gd::pointer::Gesture& gesture);
    bool Tap(const gd::GameObject* go, double settle = 0.3);
    void DoubleTap(const gd::GameObject* go);
    void Drag(const gd::GameObject* from, const gd::GameObject* to);
    void Swipe(gd::Vector2 from, gd::Vector2 to);
    void Wait(double seconds);

    gd::Engine& engine_;
    AutoplaySettings settings_;
    Output out_;
    int hook_ = 0;

    std::deque<std::optional<gd::PointerEvent>> gesture_;
    double waitUntil_ = 0;

    // Progress watch.
    std::string lastKey_;
    double lastProgress_ = 0;
    bool stuck_ = false;
    bool quitting_ = false;

    int won_ = 0;
    int lost_ = 0;

    // The current home visit: when it opened, the pieces given up on, the advert being waited
    // for (the piece, its count when asked and until when), whether adverts failed this visit.
    gd::Ref<LW::UIPlayerModelInfoPanel> visit_;
    double visitSince_ = 0;
    std::map<int, int> attempts_;
    std::set<int> givenUp_;
    gd::Ref<LW::Equip> advertPiece_;
    int advertCount_ = 0;
    double advertUntil_ = 0;
    bool advertsFailed_ = false;
    bool startPressed_ = false;

    // The battle in play: when it started, its level and the worn ids (head, body, arm, leg).
    double battleStart_ = 0;
    int battleLevel_ = 0;
    std::string battleWorn_;
    gd::Ref<LW::UIBattleScenePanel> battle_;
    double resultShown_ = 0;
    gd::Ref<LW::UIGameOverPanel> counted_;

    // The duel showing in play: whether this one is missed on purpose, since when it shows.
    bool duelShowing_ = false;
    bool duelMiss_ = false;
    bool duelTapped_ = false;
    double duelSince_ = 0;
};

}  // namespace app
