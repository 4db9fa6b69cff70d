/*
 * Drives the home screen from dressing to battle. Start looks up the widgets and connects their
 * listeners; a worn piece, announced on the event bus, unlocks the start button. A press either
 * goes straight to CloseIsinteraction_Show or first requests an advert, whose callback raises a
 * flag that Update turns into the same call. That method reports the level, announces the start
 * and swaps this panel for the battle screen. OnDisable undoes the unlocking, so the button waits
 * for another equip event on the next visit.
 */
#include "screens/UIPlayerModelInfoPanel.h"

#include <cstdio>

#include "data/DataComponent.h"
#include "data/Language.h"
#include "equipment/Equip.h"
#include "equipment/RoleModel.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/MusicConfig.h"
#include "framework/audio/SoundConfig.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/haptics/VibrationComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/device/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"
#include "screens/UIBattleScenePanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "services/ServiceSettings.h"

namespace LW {

GD_REGISTER_TYPE(LW::UIPlayerModelInfoPanel, LW::BaseUI);

namespace {

void PlayClick() {
    if (auto* audio = GameEntity::Audio())
        if (auto* sound = audio->SPlayer.get()) sound->PlaySound(SoundConfig::click, false);
}

void Analytics(const std::string& name, GoogleMobileorFirebaseComponent::Parameters params) {
    if (auto* google = GameEntity::Google()) google->AnalyticsLogEvent(name, params);
}

// Gives 0 when there is no data component, so the label shows 000 and the advert test in OpenGame
// fails.
int SavedLevel() {
    DataComponent* data = GameEntity::Data();
    return data ? data->ChangeLevel() : 0;
}

// The start button's word is live text over its picture, and a button's tint reaches only its
// picture: the word fades with a disabled button by hand.
void TintStartLabel(gd::Button* start) {
    if (!start) return;
    const gd::Color tint = start->interactable() ? gd::Color::white() : start->disabledColor;
    for (gd::Text* text : start->gameObject()->GetComponentsInChildren<gd::Text>(true))
        text->tint(tint);
}

}  // namespace

void UIPlayerModelInfoPanel::Open(std::vector<std::any> /*objs*/) {
    if (auto* audio = GameEntity::Audio())
        if (auto* music = audio->MPlayer.get()) music->PlayMusic(MusicConfig::BGmain);
}

void UIPlayerModelInfoPanel::Start() {
    setOn_Btn = GetObj<gd::Button>("setting_On");
    setOff_Btn = GetObj<gd::Button>("setting_Off");
    set_Template = GetObj<gd::Image>("set_Template");
    start_Btn = GetObj<gd::Button>("start_Btn");
    // Matches the word to the state the button has in the layout, before EnableStart has had a
    // chance to change it.
    TintStartLabel(start_Btn.get());
    Privacy = GetObj<gd::Button>("Privacy");
    Vibration = GetObj<gd::Toggle>("Vibration");
    Audio = GetObj<gd::Toggle>("Audio");
    level_text = GetObj<gd::Text>("level_text");
    start_green = GetObj<gd::RectTransform>("start_green");
    role_Model = GetObj<RoleModel>("role_Model");

    setlevelText();
    // Captured by the listeners below; each resolves it when it runs and does nothing if the panel
    // is gone.
    gd::Ref<UIPlayerModelInfoPanel> self(this);
    if (gd::Button* on = setOn_Btn.get())
        on->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnSettingBtn(true);
        });
    if (gd::Button* off = setOff_Btn.get())
        off->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OnSettingBtn(false);
        });
    if (auto* bus = GameEntity::Event()) {
        bus->Add<Equip*>(EventId::AutoEquipMent(), [self](Equip*) {
            if (auto* p = self.get()) p->EnableStart();
        });
        // OnDestroy removes the event only when this is set, so a panel whose Start found no bus
        // removes nothing.
        subscribed_ = true;
    }
    if (gd::Button* start = start_Btn.get())
        start->onClick.AddListener([self] {
            if (auto* p = self.get()) p->OpenGame();
        });
    if (gd::Button* privacy = Privacy.get())
        privacy->onClick.AddListener([self] {
            // Closes the drop-down first, whether or not the page then opens.
            if (auto* p = self.get()) p->OnSettingBtn(false);
            const std::string address = PrivacyAddress();
            // Without a browser to open it the player still gets the address, to type it in.
            if (!gd::Browser::OpenURL(address))
                if (auto* ui = GameEntity::UI()) ui->Show<UIGeneralPromptPanel>(address);
        });
    // The switches show the state the game is in (the layout's state would be wrong after a
    // switch on an earlier visit); setting them runs none of their handlers.
    ShowCurrentSwitches();
    if (gd::Toggle* vibration = Vibration.get())
        vibration->onValueChanged.AddListener([self](bool) {
            // The state is read from the toggle, not from the argument, and its sense is inverted:
            // a toggle that is on means haptics off, and is reported as "Off".
            auto* p = self.get();
            gd::Toggle* t = p ? p->Vibration.get() : nullptr;
            if (!t) return;
            if (auto* haptics = GameEntity::Vibration()) haptics->SetHapticsActive(!t->isOn());
            Analytics("VibrationCheck", {{"status", t->isOn() ? "Off" : "On"}});
            PlayClick();
        });
    if (gd::Toggle* sound = Audio.get())
        sound->onValueChanged.AddListener([self](bool) {
            auto* p = self.get();
            gd::Toggle* t = p ? p->Audio.get() : nullptr;
            if (!t) return;
            // Same inversion as for haptics: a toggle that is on passes false. The click is
            // requested after the switch, when the new setting is already in place.
            if (auto* audio = GameEntity::Audio()) audio->AudioSwitch(!t->isOn());
            Analytics("EffectCheck", {{"status", t->isOn() ? "Off" : "On"}});
            PlayClick();
        });
}

void UIPlayerModelInfoPanel::ShowCurrentSwitches() {
    // Negated to match the listener in Start, where on turns haptics off; the two have to change
    // together.
    if (gd::Toggle* vibration = Vibration.get())
        vibration->SetIsOnWithoutNotify(!gd::Haptics::hapticsEnabled());
    if (gd::Toggle* sound = Audio.get()) {
        // Without an audio component or a player the sound counts as running, so the toggle is
        // shown off.
        bool soundOff = false;
        if (auto* audio = GameEntity::Audio())
            if (auto* player = audio->SPlayer.get()) soundOff = player->SoundStoped;
        sound->SetIsOnWithoutNotify(soundOff);
    }
}

// Runs for each equip event, so it has to bear repetition. The first call creates the pulse, one
// second up to a scale of 1.1 and then back, without end; later calls resume that same tween. A
// new tween each time would leave several writing to one scale.
void UIPlayerModelInfoPanel::EnableStart() {
    if (gd::Button* start = start_Btn.get()) start->interactable(true);
    TintStartLabel(start_Btn.get());
    if (gd::RectTransform* glow = start_green.get()) glow->gameObject()->SetActive(true);
    if (start_Btn_tweener) {
        start_Btn_tweener->Play();
    } else if (gd::Button* start = start_Btn.get()) {
        start_Btn_tweener = gd::DOScale(start->transform(), gd::Vector3{1.1f, 1.1f, 1}, 1)
                                ->SetLoops(-1, gd::LoopType::Yoyo);
    }
}

void UIPlayerModelInfoPanel::Update() {
    if (!IsCloseIsinteraction_Show) return;
    // Cleared before the call, so one finished advert starts one battle although the flag is
    // polled every frame.
    IsCloseIsinteraction_Show = false;
    CloseIsinteraction_Show();
}

void UIPlayerModelInfoPanel::OnDisable() {
    // Set directly rather than by a tween, so that the next opening fills from empty.
    if (gd::Image* drop = set_Template.get()) drop->fillAmount(0);
    // Paused before the scale is reset, since a running tween would write its own value over it.
    // It is kept rather than killed because EnableStart resumes it.
    if (start_Btn_tweener) start_Btn_tweener->Pause();
    if (gd::Button* start = start_Btn.get()) {
        start->interactable(false);
        start->transform()->localScale(gd::Vector3::one());
        TintStartLabel(start);
    }
    if (gd::RectTransform* glow = start_green.get()) glow->gameObject()->SetActive(false);
}

void UIPlayerModelInfoPanel::OnDestroy() {
    // The pulse has no end of its own, so it is stopped for good here.
    if (start_Btn_tweener) start_Btn_tweener->Kill();
    if (subscribed_)
        if (auto* bus = GameEntity::Event()) bus->Remove(EventId::AutoEquipMent());
}

void UIPlayerModelInfoPanel::OnSettingBtn(bool IsOn) {
    // The opening button and the drop-down take turns: after this call one is active and the other
    // is not.
    if (gd::Button* on = setOn_Btn.get()) on->gameObject()->SetActive(!IsOn);
    if (gd::Image* drop = set_Template.get()) gd::DOFillAmount(drop, IsOn ? 1.0f : 0.0f, 0.1f);
    PlayClick();
    if (gd::Image* drop = set_Template.get()) drop->gameObject()->SetActive(IsOn);
}

void UIPlayerModelInfoPanel::OpenGame() {
    const double now = gd::Time::time();
    gd::Debug::Log(std::to_string(now));
    const int seconds = static_cast<int>(now);
    // Level 20003 gives 3, which is below AdvertFromOrdinal and starts without an advert; 20004
    // gives 4 and may show one.
    const int ordinal = SavedLevel() % 20000;
    auto* google = GameEntity::Google();
    // timeScale is the second of the last advert request, with 0 meaning none yet. After a request
    // at second 100, a press at 129 is 29 seconds later and goes straight to the battle; at 130 an
    // advert is requested again.
    if (google && ordinal >= AdvertFromOrdinal &&
        (timeScale == 0 || seconds - timeScale >= AdvertIntervalSeconds)) {
        // Recorded at the request, so the interval counts from there whatever becomes of the
        // advert.
        timeScale = seconds;
        gd::Ref<UIPlayerModelInfoPanel> self(this);
        // The callback only raises the flag, leaving the change of screens to Update rather than
        // doing it inside the advert's callback. On this path the battle opens once the callback
        // has come.
        google->interaction_Show([self] {
            gd::Debug::Log("插页广告播放完毕");
            if (auto* p = self.get()) p->IsCloseIsinteraction_Show = true;
        });
    } else {
        CloseIsinteraction_Show();
    }
}

void UIPlayerModelInfoPanel::CloseIsinteraction_Show() {
    // Taken before anything is hidden and held as a copy of its own, so it can still be handed to
    // the battle screen at the end. Without a model it is empty.
    const std::map<std::string, int> m =
        role_Model ? role_Model->WornIds() : std::map<std::string, int>{};
    gd::Debug::Log(std::to_string(m.size()));
    // A part with nothing worn is reported as "0".
    auto id = [&m](const char* part) {
        auto it = m.find(part);
        return it == m.end() ? std::string("0") : std::to_string(it->second);
    };
    Analytics("StartLevel", {{"level", std::to_string(SavedLevel())},
                             {"equipid_1", id("head")},
                             {"equipid_2", id("body")},
                             {"equipid_3", id("arm")},
                             {"equipid_4", id("leg")}});
    // The guide listens for this event to close itself and save its progress. It goes out before
    // this panel is hidden and the battle screen is shown.
    if (auto* bus = GameEntity::Event()) bus->Run(EventId::StartGame());
    if (auto* ui = GameEntity::UI()) ui->Hide<UIPlayerModelInfoPanel>();
    ShowBattleScreen(m);
}

void UIPlayerModelInfoPanel::ShowBattleScreen(const std::map<std::string, int>& worn) {
    // Gear ids rather than the board's items: the items go with this screen.
    if (auto* ui = GameEntity::UI()) ui->Show<UIBattleScenePanel>(worn);
}

// Start calls this once; a level that changes later appears when it is called again.
void UIPlayerModelInfoPanel::setlevelText() {
    if (gd::Text* label = level_text.get()) label->text(Getleve());
}

std::string UIPlayerModelInfoPanel::Getleve() const {
    const gd::SystemLanguage language = Language::GetLanguage();
    const bool nvl =
        language == gd::SystemLanguage::Portuguese || language == gd::SystemLanguage::Spanish;
    char digits[16];
    // Pads to at least three digits: level 7 gives "LV. 007", 1234 gives "LV. 1234" and 20012
    // wraps to "LV. 012". The remainder has at most five digits, so it fits the buffer even with a
    // sign.
    std::snprintf(digits, sizeof digits, "%03d", SavedLevel() % 20000);
    return std::string(nvl ? "NVL. " : "LV. ") + digits;
}

std::string UIPlayerModelInfoPanel::PrivacyAddress() {
    return ServiceSettings::PrivacyBaseUrl() + "/privacy_agreement.html";
}

}  // namespace LW
