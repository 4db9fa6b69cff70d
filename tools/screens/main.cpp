// gearduel-screens: plays a first run headless through every screen and writes a PNG of each,
// for looking at the layout at one output size and in one language.
//     gearduel-screens OUT [--size WxH] [--language NAME] [--dialogue-only]
// A fresh data folder (removed afterwards) gives the first run: loading, the introduction story,
// the guide, both board pages, the first battle with its story, countdown, exchange and duel,
// the victory, the way home with its story, the prompt, then a battle far above the player's
// gear, lost, and a lost battle at a level with an award. --dialogue-only stops after the
// introduction story (for the language sets).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "battle/FsmState.h"
#include "battle/Player.h"
#include "battle/VsBattle.h"
#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/core/GameComponent.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/ads/AdsSimulator.h"
#include "platform/device/Device.h"
#include "platform/device/SystemLanguage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Host.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Display.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/UIOpenScreenAdvertisingPanel.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: gearduel-screens OUT [--size WxH] [--language NAME] [--dialogue-only]\n");
    return 2;
}

class Run {
  public:
    Run(gd::Host& host, gd::Display& display, std::string out)
        : host_(host), display_(display), out_(std::move(out)) {}

    void Shot(const std::string& name) {
        const std::string path = out_ + "/" + name + ".png";
        if (!display_.SaveScreenshot(path)) failed_ = true;
        std::printf("%s\n", path.c_str());
    }
    void Frames(int n) { host_.RunFrames(n); }
    void Advance(double s) { host_.Advance(s); }
    // Frames until `done` holds, within `seconds` of game time; logs what was waited for.
    bool Until(const std::function<bool()>& done, double seconds, const char* what) {
        if (host_.RunUntil(done, seconds)) return true;
        std::fprintf(stderr, "gearduel-screens: no %s within %.0f s\n", what, seconds);
        failed_ = true;
        return false;
    }
    bool Tap(const char* name) {
        if (gd::pointer::Tap(host_, name)) return true;
        std::fprintf(stderr, "gearduel-screens: nothing named %s to tap\n", name);
        failed_ = true;
        return false;
    }
    // Shows the open dialogue's first line typed out in full, then taps through to its end.
    void Dialogue(const std::string& name) {
        Advance(10);
        Shot(name);
        for (int i = 0; i < 40 && UI()->Get<LW::UIDialogSystemPanel>(); ++i) {
            gd::pointer::Tap(host_, "DialogBtn");
            Frames(1);
        }
    }
    // From the battle's start to its result screen; taps the duel inside its window when `win`.
    // `story`: the level has a pre-battle story.
    void Battle(bool win, const std::string& prefix, bool story = true) {
        // An interstitial may come first, over the home screen.
        Advance(1);
        if (!UI()->Get<LW::UIBattleScenePanel>()) Shot(prefix + "interstitial");
        Until([] { return UI()->Get<LW::UIBattleScenePanel>() != nullptr; }, 60, "battle screen");
        if (story && Until([] { return UI()->Get<LW::UIDialogSystemPanel>() != nullptr; }, 3,
                           "battle story"))
            Dialogue(prefix + "battle_dialogue");
        auto* battle = UI()->Get<LW::UIBattleScenePanel>();
        if (!battle || !battle->player) return;
        Advance(0.6);
        Shot(prefix + "countdown");
        Advance(2.2);
        Shot(prefix + "fight");
        LW::VsBattle* duel = battle->player->vsBattle.get();
        Advance(4);
        Shot(prefix + "exchange");
        const bool reached = Until(
            [&] {
                return (duel && duel->gameObject()->activeInHierarchy()) ||
                       UI()->Get<LW::UIGameOverPanel>() != nullptr;
            },
            120, "duel or result");
        if (reached && duel && duel->gameObject()->activeInHierarchy()) {
            Frames(20);
            Shot(prefix + "duel_bar");
            if (win) {
                Until(
                    [&] {
                        const float v = duel->slider->value();
                        return v > duel->failureRange + 0.04f && v < duel->successRange - 0.04f;
                    },
                    4, "duel window");
                gd::pointer::Tap(host_, duel->gameObject());
                Advance(0.8);
                Shot(prefix + "final_blow");
            }
        }
        Until([] { return UI()->Get<LW::UIGameOverPanel>() != nullptr; }, 120, "result screen");
        Advance(1.6);
        auto* result = UI()->Get<LW::UIGameOverPanel>();
        Shot(prefix +
             (result && result->win_tog && result->win_tog->isOn() ? "result_win" : "result_loss"));
    }
    static LW::UIComponent* UI() { return LW::GameEntity::UI(); }
    bool failed() const { return failed_; }

  private:
    gd::Host& host_;
    gd::Display& display_;
    std::string out_;
    bool failed_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string out = argv[1];
    gd::DisplaySettings settings;
    settings.headless = true;
    std::string language = "English";
    bool dialogueOnly = false;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &settings.width, &settings.height) != 2 ||
                settings.width < 1 || settings.height < 1)
                return Usage();
        } else if (a == "--language" && i + 1 < argc) {
            language = argv[++i];
            if (!gd::SystemLanguageFromName(language)) return Usage();
        } else if (a == "--dialogue-only") {
            dialogueOnly = true;
        } else {
            return Usage();
        }
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (std::getenv("GD_SCREENS_LOG")) gd::Debug::AddSink(std::make_shared<gd::ConsoleLogSink>());
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path data =
        fs::temp_directory_path() / ("gearduel-screens-" + std::to_string(::getpid()));
    fs::remove_all(data, ec);
    fs::create_directories(data, ec);
    gd::Device::persistentDataPath(data.string());
    gd::Device::SetLanguageOverride(gd::SystemLanguageFromName(language));
    gd::Random::InitState(7);

    int status = 0;
    {
        gd::Host host(true);
        std::string error;
        std::unique_ptr<gd::Display> display = gd::Display::Open(settings, error);
        if (!display) {
            std::fprintf(stderr, "gearduel-screens: %s\n", error.c_str());
            return 1;
        }
        display->Attach(host.engine());
        gd::AdsSimulator::Install(false);
        LW::InIt::Main();
        Run run(host, *display, out);
        auto ui = [] { return LW::GameEntity::UI(); };
        // The piece of the board's first cell, dragged onto the model (the guide's piece).
        auto WearFirst = [&] {
            auto* home = ui()->Get<LW::UIPlayerModelInfoPanel>();
            auto* board = home ? home->GetObj<LW::EquipMent>("equipment_Content") : nullptr;
            gd::Transform* first = board ? board->equipStart() : nullptr;
            LW::Lattice* cell =
                first ? first->gameObject()->GetComponentInChildren<LW::Lattice>(true) : nullptr;
            if (cell && cell->equip && cell->equip->equipUI)
                gd::pointer::Drag(host, cell->equip->equipUI->gameObject(),
                                  gd::GameObject::Find("role_Model"));
            run.Advance(0.5);
        };

        run.Frames(8);
        run.Shot("loading");
        run.Until(
            [&] {
                return ui() && ui()->Get<LW::UIDialogSystemPanel>() &&
                       ui()->Get<LW::UIGuidePanel>();
            },
            20, "introduction story");
        run.Dialogue("intro_dialogue");
        if (!dialogueOnly) {
            run.Advance(1.5);
            run.Shot("guide_drag");
            run.Tap("NextButton");
            run.Advance(1);
            run.Shot("home_page2");
            run.Tap("PreviousButton");
            run.Advance(1);
            run.Shot("home_page1");
            WearFirst();
            run.Advance(1);
            run.Shot("guide_start");
            run.Tap("start_Btn");
            run.Battle(true, "");
            run.Tap("home_btn");
            if (run.Until([&] { return ui()->Get<LW::UIDialogSystemPanel>() != nullptr; }, 3,
                          "home story"))
                run.Dialogue("home_again_dialogue");
            run.Advance(1);
            run.Shot("home_level2");
            // The app-open promotion: the pop-up of a cold start, the full-screen panel of a
            // return.
            for (int mode : {0, 1}) {
                ui()->Show<LW::UIOpenScreenAdvertisingPanel>(mode);
                run.Advance(1);
                run.Shot(mode == 0 ? "promotion_popup" : "promotion_fullscreen");
                ui()->Hide<LW::UIOpenScreenAdvertisingPanel>();
                run.Advance(0.5);
            }
            // The prompt of a reward video that did not come, in the run's language.
            const auto* noVideo = LW::GameEntity::Data()->LocalData.Find(24);
            ui()->Show<LW::UIGeneralPromptPanel>(
                noVideo ? noVideo->content : std::string("Reward Video Not Available"));
            // Early: the prompt rises and its box fades out over a second.
            run.Advance(0.15);
            run.Shot("prompt");
            // Late: the plate nearly gone, the text still there to read.
            run.Advance(0.65);
            run.Shot("prompt_late");
            run.Advance(3.2);
            // A level far above the gear on hand, and the duel left alone: the loss.
            LW::GameEntity::Data()->ChangeLevel(20040);
            run.Advance(0.5);
            // The start waits for a piece put on at this visit: the first cell's again.
            WearFirst();
            run.Tap("start_Btn");
            run.Battle(false, "lose_");
            run.Tap("home_btn");
            run.Advance(2);
            // A loss at a level with an award (level 37, no story): the award is shown dimmed.
            LW::GameEntity::Data()->ChangeLevel(20037);
            run.Advance(0.5);
            WearFirst();
            run.Tap("start_Btn");
            run.Battle(false, "award_", false);
            run.Tap("home_btn");
            run.Advance(2);
        }
        status = run.failed() ? 1 : 0;
        host.Quit();
        host.engine().DestroyAll();
        LW::GameComponent::Clear();
        LW::GameEntity::Reset();
        display.reset();
    }
    gd::Fonts::CloseAll();
    fs::remove_all(data, ec);
    return status;
}
