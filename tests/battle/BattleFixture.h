#pragma once
// Two fighters on the headless host with the shipped side-view skeleton, the recording audio
// and haptics devices, the global routine host, fixed battle draws, and optionally the duel
// widget on a canvas. A timeline records, every frame, each fighter's state and the animation
// starts on its track 1, with the game time.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleFighters.h"
#include "battle/BattleRandom.h"
#include "battle/FsmState.h"
#include "battle/Monster.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "framework/audio/AudioComponent.h"
#include "framework/core/CoroutineHelper.h"
#include "framework/core/GameComponent.h"
#include "framework/haptics/VibrationComponent.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

namespace battletest {

struct Moment {
    double time;
    std::string who;   // "Player" or "Monster"
    std::string what;  // "state Hurt", "anim hit_2"
};

inline const char* StateName(int id) {
    static const char* names[] = {"Attack",  "Defense", "Hurt",  "Stand",    "Await",
                                  "Victory", "Death",   "Taunt", "Finalblow"};
    return id >= 0 && id < 9 ? names[id] : "?";
}

// Polls the fighters after every frame's updates.
class Timeline : public gd::Behaviour {
  public:
    std::vector<gd::Ref<LW::Actor>> fighters;
    std::vector<Moment> moments;

    void LateUpdate() override {
        seen_.resize(fighters.size());
        for (size_t i = 0; i < fighters.size(); ++i) {
            LW::Actor* a = fighters[i].get();
            if (!a) continue;
            const std::string who = a->gameObject()->name();
            auto* cur = a->FSM.CurState();
            const int state = cur ? cur->ID() : -1;
            if (state != seen_[i].state)
                moments.push_back(
                    {gd::Time::time(), who, std::string("state ") + StateName(state)});
            seen_[i].state = state;
            auto* st = a->Skeleton() ? a->Skeleton()->state() : nullptr;
            auto entry = st ? st->GetCurrent(1) : nullptr;
            if (entry && entry.get() != seen_[i].entry)
                moments.push_back({gd::Time::time(), who, "anim " + entry->animationName()});
            seen_[i].entry = entry.get();
        }
    }

  private:
    struct Seen {
        int state = -2;
        const gd::TrackEntry* entry = nullptr;
    };
    std::vector<Seen> seen_;
};

class RoutineHost : public gd::Behaviour {};

class BattleTest : public gdtest::GameTest {
  protected:
    BattleTest() {
        gd::AudioDevice::Use(audio);
        gd::Haptics::Reset();
        gd::Haptics::Use(haptics);
        LW::GameComponent::AddComponent<LW::AudioComponent>();
        LW::GameComponent::AddComponent<LW::VibrationComponent>();
        auto* hostObject = gd::GameObject::Create("[routines]");
        LW::CoroutineHelper::SetInstance(hostObject->AddComponent<RoutineHost>());
        // Unscripted draws: the first choice, and a guard roll of 100 (no guard below Dex ~2e4).
        LW::BattleRandom::intDraw = [this](int min, int) { return Pop(ints, min); };
        LW::BattleRandom::floatDraw = [this](float, float max) { return Pop(floats, max); };
    }
    ~BattleTest() override {
        // A sound load still in flight when the framework is reset is never freed: end the
        // battle and let the loads arrive first.
        if (player) gd::Object::Destroy(player->gameObject());
        if (monster) gd::Object::Destroy(monster->gameObject());
        Frames(2);
        LW::BattleRandom::Reset();
        gd::Haptics::Reset();
    }

    template <class V>
    static V Pop(std::deque<V>& q, V fallback) {
        if (q.empty()) return fallback;
        V v = q.front();
        q.pop_front();
        return v;
    }

    static LW::monsterData Row(float hp, float dex, float atk, float def) {
        LW::monsterData row;
        row.level_id = 20001;
        row.m_hp = static_cast<int>(hp);
        row.m_dex = static_cast<int>(dex);
        row.m_atk = static_cast<int>(atk);
        row.m_def = static_cast<int>(def);
        return row;
    }

    // The duel widget on a canvas: a 600x200 tap area "VsBattle" holding the bar "Bar" and the
    // highlight "safearea"; hidden, as the battle screen has it.
    LW::VsBattle* MakeDuel(float minScope = 0.2f, float maxScope = 1) {
        gd::Screen::SetSize(720, 1280);
        auto* canvasRect = gd::RectTransform::Create("Canvas");
        canvasRect->gameObject()->AddComponent<gd::Canvas>();
        gd::GameObject::Create("Main Camera", canvasRect)->AddComponent<gd::Camera>();
        gd::GameObject::Create("EventSystem")->AddComponent<gd::EventSystem>();
        auto* rect = gd::RectTransform::Create("VsBattle", canvasRect, {600, 200});
        rect->gameObject()->AddComponent<gd::Image>();
        auto* bar = gd::RectTransform::Create("Bar", rect, {560, 40});
        auto* slider = bar->gameObject()->AddComponent<gd::Slider>();
        auto* area = gd::RectTransform::Create("safearea", bar, {0, 0});
        rect->gameObject()->SetActive(false);
        auto* duel = rect->gameObject()->AddComponent<LW::VsBattle>();
        duel->slider = slider;
        duel->safearea = area;
        duel->MinScope = minScope;
        duel->MaxScope = maxScope;
        return duel;
    }

    void Fight(LW::FighterStats player, LW::monsterData monster, LW::VsBattle* duel = nullptr) {
        LW::BattleFighters::Options options;
        if (!playerSpine.empty()) options.playerSpine = playerSpine;
        if (!monsterSpine.empty()) options.monsterSpine = monsterSpine;
        options.playerStats = player;
        options.monsterRow = monster;
        options.duel = duel;
        auto fighters = LW::BattleFighters::Create(nullptr, options);
        this->player = fighters.player.get();
        this->monster = fighters.monster.get();
        timeline = gd::GameObject::Create("timeline")->AddComponent<Timeline>();
        timeline->fighters = {this->player, this->monster};
        this->player->HurtAction([this](float hp, float) {
            hurts.push_back({gd::Time::time(), "Player", "hp " + std::to_string(hp)});
        });
        this->monster->HurtAction([this](float hp, float) {
            hurts.push_back({gd::Time::time(), "Monster", "hp " + std::to_string(hp)});
        });
    }

    // Takes down what Fight built, so that a table of cases can fight again in one test.
    void EndFight() {
        gd::Object::Destroy(player->gameObject());
        gd::Object::Destroy(monster->gameObject());
        gd::Object::Destroy(timeline->gameObject());
        player = nullptr;
        monster = nullptr;
        timeline = nullptr;
        Frames(1);
    }

    // Times at which `who` did `what`.
    std::vector<double> When(const std::string& who, const std::string& what) const {
        std::vector<double> out;
        for (auto& m : timeline->moments)
            if (m.who == who && m.what == what) out.push_back(m.time);
        return out;
    }
    // What `who` did from `from` (inclusive) to `to` (exclusive), in order; only the moments
    // that start with `kind` ("anim ", "state ") when given.
    std::vector<std::string> Between(const std::string& who, double from, double to,
                                     const std::string& kind = "") const {
        std::vector<std::string> out;
        for (auto& m : timeline->moments)
            if (m.who == who && m.time >= from - 1e-9 && m.time < to - 1e-9 &&
                m.what.starts_with(kind))
                out.push_back(m.what);
        return out;
    }
    bool In(LW::Actor* a, LW::FsmState s) const { return a->FSM.CheckState(static_cast<int>(s)); }
    int LogCount(const std::string& text) const {
        int n = 0;
        for (auto& t : log->Texts()) n += t == text;
        return n;
    }

    static constexpr double kFrame = 1.0 / 30;
    std::shared_ptr<gd::RecordingAudioBackend> audio =
        std::make_shared<gd::RecordingAudioBackend>();
    std::shared_ptr<gd::RecordingHapticsBackend> haptics =
        std::make_shared<gd::RecordingHapticsBackend>();
    std::deque<int> ints;
    std::deque<float> floats;
    // The fighters' base skeletons; empty: the side view fighter for both.
    std::string playerSpine, monsterSpine;
    LW::Player* player = nullptr;
    LW::Monster* monster = nullptr;
    Timeline* timeline = nullptr;
    std::vector<Moment> hurts;
};

}  // namespace battletest
