#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "equipment/RoleModel.h"
#include "framework/core/GameEntity.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"

namespace app {
namespace {

const char* const kParts[] = {"head", "body", "arm", "leg"};
// Frames between the two taps of a double tap, and between a swipe's moves.
constexpr int kDoubleTapGap = 5;
constexpr int kDragSteps = 8;
// Bar units kept clear of the duel window's edges, so that a hit is a hit and a miss a miss.
constexpr float kDuelMargin = 0.02f;
// Seconds an asked-for advert may take to answer before the bot takes it that none will.
constexpr double kAdvertPatience = 10;
// Tries at one piece before the bot gives it up for the visit.
constexpr int kPieceTries = 4;

LW::UIComponent* Ui() {
    return LW::GameEntity::UI();
}

float Sum(const LW::Equip& e) {
    return e.Hp() + e.Dex() + e.Atk() + e.Def();
}

bool Active(const gd::GameObject* go) {
    return go && go->activeInHierarchy();
}

// The desktop advert simulator's full-screen advert, when one is up.
gd::GameObject* AdvertOverlay() {
    gd::GameObject* root = gd::GameObject::Find("[AdsSimulator]");
    gd::GameObject* overlay = root ? root->FindInChildren("Overlay") : nullptr;
    return Active(overlay) ? overlay : nullptr;
}

const gd::GameObject* ObjectOf(const gd::Component* c) {
    return c ? c->gameObject() : nullptr;
}

std::string WornIds(const std::map<std::string, int>& worn) {
    std::string out;
    for (const char* part : kParts) {
        auto it = worn.find(part);
        if (!out.empty()) out += ' ';
        out += std::to_string(it == worn.end() ? 0 : it->second);
    }
    return out;
}

std::string OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

Autoplay::Autoplay(gd::Engine& engine, AutoplaySettings settings, Output out)
    : engine_(engine), settings_(settings), out_(std::move(out)) {
    // After the frame's updates and tweens: what is read is what this frame shows, and what is
    // pushed reaches the event router at the start of the next frame, as a real touch would.
    hook_ = engine_.AddHook(gd::FrameStage::AfterLateUpdate, [this] { Frame(); });
}

Autoplay::~Autoplay() {
    if (hook_ && gd::Engine::HasCurrent()) engine_.RemoveHook(hook_);
}

std::string Autoplay::Summary() const {
    return "autoplay: " + std::to_string(played()) + " battles, " + std::to_string(won_) +
           " won, " + std::to_string(lost_) + " lost";
}

int Autoplay::ExitCode() const {
    if (stuck_) return 3;
    return finished() ? 0 : 1;
}

void Autoplay::Frame() {
    if (stuck_) return;
    WatchProgress();
    if (stuck_) return;
    if (Busy()) return;
    if (gd::Time::time() < waitUntil_) return;
    Decide();
}

// Pushes the next frame's part of the gesture in hand; true while one is under way.
bool Autoplay::Busy() {
    if (gesture_.empty()) return false;
    if (gesture_.front()) {
        if (settings_.deliver)
            settings_.deliver(*gesture_.front(), Screen());
        else
            gd::Input::Push(*gesture_.front());
    }
    gesture_.pop_front();
    return true;
}

void Autoplay::Wait(double seconds) {
    waitUntil_ = gd::Time::time() + seconds;
}

void Autoplay::Queue(const gd::pointer::Gesture& gesture) {
    gesture_.insert(gesture_.end(), gesture.begin(), gesture.end());
}

bool Autoplay::Tap(const gd::GameObject* go, double settle) {
    gd::Vector2 p;
    if (!Active(go) || !gd::pointer::VisiblePoint(go, p)) {
        Wait(0.2);
        return false;
    }
    Queue(gd::pointer::TapGesture(p));
    Wait(settle);
    return true;
}

void Autoplay::DoubleTap(const gd::GameObject* go) {
    gd::Vector2 p;
    if (!gd::pointer::VisiblePoint(go, p)) return;
    Queue(gd::pointer::DoubleTapGesture(p, kDoubleTapGap));
    Wait(0.4);
}

void Autoplay::Swipe(gd::Vector2 from, gd::Vector2 to) {
    Queue(gd::pointer::SwipeGesture(from, to, kDragSteps));
    // The piece flies back to its cell, the pager snaps: both take a fraction of a second.
    Wait(0.5);
}

void Autoplay::Drag(const gd::GameObject* from, const gd::GameObject* to) {
    gd::Vector2 a, b;
    // The target's place is read before the drag moves anything.
    if (!gd::pointer::VisiblePoint(from, a) || !gd::pointer::VisiblePoint(to, b)) {
        Wait(0.2);
        return;
    }
    Swipe(a, b);
}

void Autoplay::Decide() {
    if (quitting_) {
        // The home screen is back and the result screen gone: the battles are over.
        LW::UIComponent* ui = Ui();
        if (!ui || (ui->Get<LW::UIPlayerModelInfoPanel>() && !ui->Get<LW::UIGameOverPanel>())) {
            gd::Application::Quit();
            Wait(1e9);
        }
        return;
    }
    if (HandleAdvertOverlay()) return;
    LW::UIComponent* ui = Ui();
    if (!ui) return;
    if (HandleDialogue()) return;
    if (auto* result = ui->Get<LW::UIGameOverPanel>()) {
        HandleResult(result);
        return;
    }
    if (auto* battle = ui->Get<LW::UIBattleScenePanel>()) {
        HandleBattle(battle);
        return;
    }
    if (auto* home = ui->Get<LW::UIPlayerModelInfoPanel>()) HandleHome(home);
}

// A full-screen advert covers the game: wait for it, and close it once its countdown is over
// (a windowed run's adverts wait for their close button).
bool Autoplay::HandleAdvertOverlay() {
    gd::GameObject* overlay = AdvertOverlay();
    if (!overlay) return false;
    if (advertPiece_) advertUntil_ = gd::Time::time() + kAdvertPatience;
    gd::GameObject* countdown = overlay->FindInChildren("Countdown");
    auto* label = countdown ? countdown->GetComponent<gd::Text>() : nullptr;
    const std::string text = label ? label->text() : std::string();
    const bool over = text.empty() || text == "Reward granted";
    if (over)
        Tap(overlay->FindInChildren("Close"), 0.5);
    else
        Wait(0.2);
    return true;
}

bool Autoplay::HandleDialogue() {
    auto* dialog = Ui()->Get<LW::UIDialogSystemPanel>();
    if (!dialog) return false;
    gd::Button* btn = dialog->DialogBtn.get();
    // A panel still opening has no button yet; one without a scene closes by itself.
    if (!btn || !Active(btn->gameObject())) return true;
    // A reader's pace: the tap completes the line, the next one moves on.
    Tap(btn->gameObject(), 0.35);
    return true;
}

bool Autoplay::HandleResult(LW::UIGameOverPanel* result) {
    const double now = gd::Time::time();
    if (counted_.get() == result) return true;  // closing
    if (!resultShown_) resultShown_ = now;
    gd::Button* home = result->home_btn.get();
    // The home button grows in after a second; it cannot be pressed before.
    if (!home || home->transform()->localScale().x < 0.99f) return true;
    const bool won = result->win_tog && result->win_tog->isOn();
    if (!Tap(home->gameObject(), 0.5)) return true;
    counted_ = result;
    (won ? won_ : lost_) += 1;
    out_("autoplay: battle " + std::to_string(played()) + ": level " +
         std::to_string(battleLevel_) + ", " + (won ? "won" : "lost") + ", worn " + battleWorn_ +
         ", " + OneDecimal(resultShown_ - battleStart_) + " s");
    resultShown_ = 0;
    if (finished()) quitting_ = true;
    return true;
}

bool Autoplay::HandleBattle(LW::UIBattleScenePanel* battle) {
    const double now = gd::Time::time();
    if (battle_.get() != battle) {
        battle_ = battle;
        duelShowing_ = false;
        // A battle reached some other way than the bot's own start (never in a normal run).
        if (!startPressed_) {
            battleStart_ = now;
            battleLevel_ = LW::GameEntity::Data() ? LW::GameEntity::Data()->ChangeLevel() : 0;
            battleWorn_ = WornIds(battle->equipID);
        }
        startPressed_ = false;
        gd::Debug::Log("autoplay: battle " + std::to_string(played() + 1) + " begins, " +
                       OneDecimal(now - battleStart_) + " s after its start");
    }
    LW::Player* player = battle->player.get();
    LW::VsBattle* duel = player ? player->vsBattle.get() : nullptr;
    if (!duel || !Active(duel->gameObject())) {
        duelShowing_ = false;
        return true;
    }
    if (!duelShowing_) {
        // A new showing: this one is missed on purpose at the miss rate.
        duelShowing_ = true;
        duelTapped_ = false;
        duelMiss_ = gd::Random::value() < settings_.miss;
        duelSince_ = now;
    }
    if (duelTapped_ || !duel->isPlaying) return true;
    const gd::Slider* bar = duel->slider.get();
    if (!bar) return true;
    const float v = bar->value();
    const bool inside =
        v > duel->failureRange + kDuelMargin && v < duel->successRange - kDuelMargin;
    const bool outside =
        v < duel->failureRange - kDuelMargin || v > duel->successRange + kDuelMargin;
    // A window that covers the whole bar cannot be missed: after a few sweeps the bot taps anyway.
    const bool giveUpMissing = duelMiss_ && now - duelSince_ > 4;
    if ((duelMiss_ ? outside : inside) || giveUpMissing) {
        if (Tap(duel->gameObject(), 0)) {
            duelTapped_ = true;
            gd::Debug::Log("autoplay: duel window " + OneDecimal(duel->failureRange * 100) + "-" +
                           OneDecimal(duel->successRange * 100) + "%, tapped at " +
                           OneDecimal(v * 100) + "%" + (duelMiss_ ? " (a miss on purpose)" : ""));
        }
    }
    return true;
}

bool Autoplay::HandleHome(LW::UIPlayerModelInfoPanel* home) {
    const double now = gd::Time::time();
    if (visit_.get() != home) {
        // A new visit: everything starts back on the board; let the layout and pager settle.
        visit_ = home;
        visitSince_ = now;
        attempts_.clear();
        givenUp_.clear();
        advertPiece_ = nullptr;
        advertsFailed_ = false;
        Wait(0.5);
        return true;
    }
    LW::RoleModel* model = home->role_Model.get();
    gd::Button* start = home->start_Btn.get();
    if (!model || !start) return true;

    auto* guide = Ui()->Get<LW::UIGuidePanel>();
    if (guide && model->equipID.empty()) {
        // The guide's hand shows the way: the first cell's piece onto the model.
        const bool handShows = guide->Hand && Active(guide->Hand->gameObject());
        if (!handShows && now - visitSince_ < 6) return true;
        auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
        gd::Transform* first = board ? board->equipStart() : nullptr;
        auto* cell =
            first ? first->gameObject()->GetComponentInChildren<LW::Lattice>(true) : nullptr;
        LW::Equip* piece = cell ? cell->equip.get() : nullptr;
        const gd::GameObject* icon = piece ? ObjectOf(piece->equipUI.get()) : nullptr;
        const gd::GameObject* target = ObjectOf(model);
        if (icon && ++attempts_[piece->ID()] <= 2)
            Drag(icon, target);
        else if (icon)
            DoubleTap(icon);
        return true;
    }
    // A start may first bring up an advert; one press is enough.
    if (startPressed_ && now - battleStart_ < 5) return true;
    if (!guide && Dress(home)) return true;
    if (!start->interactable()) return true;
    const std::map<std::string, int> worn = model->WornIds();
    if (!Tap(start->gameObject(), 1.0)) return true;
    startPressed_ = true;
    battleStart_ = now;
    battleLevel_ = LW::GameEntity::Data() ? LW::GameEntity::Data()->ChangeLevel() : 0;
    battleWorn_ = WornIds(worn);
    return true;
}

// One step towards the best piece for every part; false once the model wears them.
bool Autoplay::Dress(LW::UIPlayerModelInfoPanel* home) {
    const double now = gd::Time::time();
    auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
    LW::RoleModel* model = home->role_Model.get();
    if (!board || !model) return false;

    if (LW::Equip* asked = advertPiece_.get()) {
        // Waiting for the advert asked for: counted, worn, refused, or no answer at all.
        auto* prompts = Ui()->Get<LW::UIGeneralPromptPanel>();
        bool refused = false;
        if (prompts)
            for (int i = 0; i < prompts->transform()->childCount(); ++i)
                refused |= prompts->transform()->GetChild(i)->gameObject()->activeSelf();
        if (asked->AdNumber() != advertCount_ || !asked->gameObject()->activeSelf()) {
            advertPiece_ = nullptr;
        } else if (refused || now > advertUntil_) {
            gd::Debug::Log("autoplay: no rewarded advert for gear " + std::to_string(asked->ID()) +
                           ", going on without it");
            advertsFailed_ = true;
            advertPiece_ = nullptr;
        } else {
            return true;
        }
    }

    LW::GoogleMobileorFirebaseComponent* google = LW::GameEntity::Google();
    const bool advertsOnOffer = !advertsFailed_ && google && google->rewarded;
    std::map<std::string, LW::Equip*> best;
    for (const auto& cellRef : board->EquipList) {
        LW::Lattice* cell = cellRef.get();
        LW::Equip* e = cell ? cell->equip.get() : nullptr;
        if (!e || !e->IsLock() || givenUp_.count(e->ID())) continue;
        if (!e->WatchADunlock() && !advertsOnOffer) continue;
        LW::Equip*& slot = best[e->Part()];
        if (!slot || Sum(*e) > Sum(*slot)) slot = e;
    }
    for (const char* part : kParts) {
        auto it = best.find(part);
        if (it == best.end()) continue;
        LW::Equip* target = it->second;
        auto w = model->equipID.find(part);
        const LW::Equip* worn = w == model->equipID.end() ? nullptr : w->second.get();
        if (worn && (worn == target || Sum(*worn) >= Sum(*target))) continue;

        if (++attempts_[target->ID()] > kPieceTries) {
            gd::Debug::Log("autoplay: gear " + std::to_string(target->ID()) +
                           " would not go on, leaving it");
            givenUp_.insert(target->ID());
            return true;
        }
        if (!ShowPage(home, target->Index() / LW::EquipMent::PageSize)) {
            attempts_[target->ID()] -= 1;  // paging is not a try at the piece
            return true;
        }
        const gd::GameObject* icon = ObjectOf(target->equipUI.get());
        gd::Vector2 p;
        if (!Active(icon) || !gd::pointer::VisiblePoint(icon, p)) {
            Wait(0.3);
            return true;
        }
        if (!target->WatchADunlock()) {
            advertPiece_ = target;
            advertCount_ = target->AdNumber();
            advertUntil_ = now + kAdvertPatience;
        }
        DoubleTap(icon);
        return true;
    }
    return false;
}

// Brings page `page` of the board to the centre; true once it is there and at rest.
bool Autoplay::ShowPage(LW::UIPlayerModelInfoPanel* home, int page) {
    auto* board = home->GetObj<LW::EquipMent>("equipment_Content");
    gd::ScrollSnap* pager = board ? board->snap.get() : nullptr;
    if (!pager) return true;
    const int at = pager->CenteredPanel();
    if (pager->TargetPanel() != at) {
        Wait(0.1);
        return false;
    }
    if (at == page) return true;
    gd::Transform* next = board->NextButton.get();
    gd::Transform* previous = board->PreviousButton.get();
    if (page > at && next && Active(next->gameObject())) {
        Tap(next->gameObject(), 0.5);
        return false;
    }
    if (page < at && previous && Active(previous->gameObject()) && page == at - 1) {
        Tap(previous->gameObject(), 0.5);
        return false;
    }
    // No button goes that way: a swipe across the pager, from a spot that the pager itself takes.
    gd::Vector2 a, b;
    if (!gd::pointer::WindowRect(pager->gameObject(), a, b)) return false;
    const float y0 = a.y + (b.y - a.y) * 0.1f;
    for (int i = 0; i < 9; ++i) {
        const float y = y0 + (b.y - a.y) * 0.1f * static_cast<float>(i);
        const float from = page > at ? a.x + (b.x - a.x) * 0.85f : a.x + (b.x - a.x) * 0.15f;
        const float to = page > at ? a.x + (b.x - a.x) * 0.15f : a.x + (b.x - a.x) * 0.85f;
        gd::GameObject* top = gd::pointer::TopAt({from, y});
        if (top &&
            gd::EventSystem::GetEventHandler<gd::IBeginDragHandler>(top) == pager->gameObject()) {
            Swipe({from, y}, {to, y});
            return false;
        }
    }
    Wait(0.3);
    return false;
}

std::string Autoplay::Screen() const {
    if (AdvertOverlay()) return "an advert";
    LW::UIComponent* ui = Ui();
    if (!ui) return "no screen (the game has not started)";
    std::string s;
    if (ui->Get<LW::UIGameOverPanel>())
        s = "the result screen";
    else if (ui->Get<LW::UIBattleScenePanel>())
        s = "the battle screen";
    else if (ui->Get<LW::UIPlayerModelInfoPanel>())
        s = ui->Get<LW::UIGuidePanel>() ? "the home screen with the guide" : "the home screen";
    else
        s = "no screen";
    if (ui->Get<LW::UIDialogSystemPanel>()) s += ", under a dialogue";
    return s;
}

// What changes when the game moves on: screens, dialogue lines, worn gear, the board's page,
// the fighters' health and states, the duel, the battles played.
std::string Autoplay::ProgressKey() const {
    std::string key = Screen() + "|" + std::to_string(played());
    LW::UIComponent* ui = Ui();
    if (!ui) return key;
    if (auto* d = ui->Get<LW::UIDialogSystemPanel>())
        key += "|d" + std::to_string(d->intStep) + (d->IsDoText ? "t" : "");
    if (auto* home = ui->Get<LW::UIPlayerModelInfoPanel>()) {
        key += "|h" + std::to_string(home->GetInstanceID());
        if (LW::RoleModel* model = home->role_Model.get()) key += WornIds(model->WornIds());
        if (auto* board = home->GetObj<LW::EquipMent>("equipment_Content"))
            if (gd::ScrollSnap* pager = board->snap.get())
                key += "p" + std::to_string(pager->CenteredPanel());
    }
    if (auto* battle = ui->Get<LW::UIBattleScenePanel>()) {
        for (const LW::Actor* a : {static_cast<const LW::Actor*>(battle->player.get()),
                                   static_cast<const LW::Actor*>(battle->monster.get())}) {
            if (!a) continue;
            key += "|" + std::to_string(a->Hp());
            if (auto* s = a->FSM.CurState()) key += ":" + std::to_string(s->ID());
        }
        if (LW::Player* p = battle->player.get())
            if (LW::VsBattle* duel = p->vsBattle.get())
                key += Active(duel->gameObject()) ? (duel->isPlaying ? "|duel" : "|judged") : "";
    }
    if (auto* result = ui->Get<LW::UIGameOverPanel>())
        if (gd::Button* home = result->home_btn.get())
            key += "|r" + std::to_string(home->transform()->localScale().x >= 0.99f);
    return key;
}

void Autoplay::WatchProgress() {
    const double now = gd::Time::time();
    std::string key = ProgressKey();
    if (key != lastKey_) {
        lastKey_ = std::move(key);
        lastProgress_ = now;
        return;
    }
    if (now - lastProgress_ < settings_.stuckSeconds) return;
    stuck_ = true;
    gesture_.clear();
    gd::Debug::LogError("autoplay: stuck on " + Screen() + " for " +
                        OneDecimal(now - lastProgress_) + " s of game time after " +
                        std::to_string(played()) + " of " + std::to_string(settings_.battles) +
                        " battles");
    gd::Application::Quit();
}

}  // namespace app
