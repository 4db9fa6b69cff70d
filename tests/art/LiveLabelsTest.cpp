// The labels on the screens are live text in the player's language: a Japanese game shows its
// buttons, banners and prompt in Japanese, a disabled button's label fades with it, and the
// result screen shows the words of the banner it chose only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "battle/Monster.h"
#include "battle/Player.h"
#include "data/DataComponent.h"
#include "data/Language.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIGeneralPromptPanel.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/UIBattleScenePanel.h"
#include "screens/UIDialogSystemPanel.h"
#include "screens/UIGameOverPanel.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "services/GoogleMobileorFirebaseComponent.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The game started in Japanese without reaching the game scene (the analytics check never
// answers): panels are shown one by one.
class JapaneseScreens : public gdtest::GameTest {
  protected:
    JapaneseScreens() {
        gd::Device::persistentDataPath(dataDir.str());
        gd::Device::SetLanguageOverride(gd::SystemLanguage::Japanese);
        LW::Language::Reset();
        analytics->answer = false;
        gd::Analytics::SetBackend(analytics);
        gd::AudioDevice::Use(audio);
        LW::InIt::Main();
        Frames(1);
        LW::GameEntity::Google()->IsFireBase = true;
        LW::GameEntity::Data()->mDataGame.NoviceGuide = 1;
    }
    ~JapaneseScreens() override {
        gd::AudioDevice::Close();
        gd::Device::SetLanguageOverride(std::nullopt);
        LW::Language::Reset();
    }

    static LW::UIComponent* UI() { return LW::GameEntity::UI(); }
    template <class T>
    T* WaitOpen() {
        for (int i = 0; i < 10 && !UI()->Get<T>(); ++i) Frames(1);
        if (UI()->Get<T>()) Frames(1);
        return UI()->Get<T>();
    }

    // The texts of every Text under `object`, with how many show each.
    static std::map<std::string, int> Texts(const gd::GameObject* object) {
        std::map<std::string, int> out;
        for (const gd::Text* t : object->GetComponentsInChildren<gd::Text>(true)) ++out[t->text()];
        return out;
    }

    const gdtest::TempDir dataDir{"gd-labels"};
    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    std::shared_ptr<gd::RecordingAudioBackend> audio =
        std::make_shared<gd::RecordingAudioBackend>();
};

TEST_F(JapaneseScreens, TheStartLabelIsJapaneseAndFadesWithItsDisabledButton) {
    UI()->Show<LW::UIPlayerModelInfoPanel>();
    auto* home = WaitOpen<LW::UIPlayerModelInfoPanel>();
    ASSERT_NE(home, nullptr);
    gd::Button* start = home->start_Btn.get();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(Texts(start->gameObject()), (std::map<std::string, int>{{"たたかう", 1}}));

    auto tints = [&] {
        std::map<float, int> alphas;
        for (const gd::Text* t : start->gameObject()->GetComponentsInChildren<gd::Text>(true))
            ++alphas[t->tint().a];
        return alphas;
    };
    ASSERT_FALSE(start->interactable());
    EXPECT_EQ(tints(), (std::map<float, int>{{start->disabledColor.a, 1}}));
    // A piece put on enables the start: the label is bright again.
    LW::GameEntity::Event()->Run<LW::Equip*>(LW::EventId::AutoEquipMent(), nullptr);
    Frames(1);
    ASSERT_TRUE(start->interactable());
    EXPECT_EQ(tints(), (std::map<float, int>{{1.0f, 1}}));
    // Leaving the screen disables it, and the label fades again.
    home->gameObject()->SetActive(false);
    EXPECT_EQ(tints(), (std::map<float, int>{{start->disabledColor.a, 1}}));
}

TEST_F(JapaneseScreens, AMissingRewardVideoIsToldInJapanese) {
    UI()->Show<LW::UIPlayerModelInfoPanel>();
    auto* home = WaitOpen<LW::UIPlayerModelInfoPanel>();
    ASSERT_NE(home, nullptr);
    auto* board = home->GetComponentInChildren<LW::EquipMent>();
    ASSERT_TRUE(board && !board->EquipList.empty());
    LW::Equip* item = board->EquipList.front()->equip.get();
    ASSERT_NE(item, nullptr);
    item->OnRewardResult(false);
    auto* prompt = WaitOpen<LW::UIGeneralPromptPanel>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(Texts(prompt->gameObject()).count("リワード動画を再生できません"), 1u);
}

TEST_F(JapaneseScreens, AWonBattleShowsTheVictoryWordsAndHidesTheDefeatOnes) {
    UI()->Show<LW::UIBattleScenePanel>(std::map<std::string, int>{{"head", 1001}});
    auto* battle = WaitOpen<LW::UIBattleScenePanel>();
    ASSERT_NE(battle, nullptr);
    UI()->Hide<LW::UIDialogSystemPanel>();
    battle->UpdateDead(battle->monster.get());
    Advance(1.5);
    auto* result = WaitOpen<LW::UIGameOverPanel>();
    ASSERT_NE(result, nullptr);
    Advance(1);
    gd::RectTransform* victory = result->Sksucces.get();
    gd::RectTransform* defeat = result->Sklose.get();
    ASSERT_TRUE(victory && defeat);
    EXPECT_EQ(Texts(victory->gameObject()), (std::map<std::string, int>{{"勝利！", 1}}));
    EXPECT_EQ(Texts(defeat->gameObject()), (std::map<std::string, int>{{"敗北…", 1}}));
    // The banner not chosen keeps its collapsed scale: its words are drawn at no size.
    EXPECT_FLOAT_EQ(victory->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(defeat->localScale().x, 0.0f);
    ASSERT_NE(result->home_btn.get(), nullptr);
    EXPECT_EQ(Texts(result->home_btn->gameObject()), (std::map<std::string, int>{{"ホーム", 1}}));
}

}  // namespace
