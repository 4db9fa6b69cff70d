#pragma once
// The game started on the headless host up to its game scene, with recording analytics and
// audio, and the home screen opened on a chosen level with a chosen board table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "equipment/RoleModel.h"
#include "framework/core/GameEntity.h"
#include "framework/core/InIt.h"
#include "framework/ui/UIComponent.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerScript.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "screens/UIPlayerModelInfoPanel.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace hometest {

struct BoardRow {
    int res_id;
    int level_id;
    int times;
};

class HomeTest : public gdtest::GameTest {
  protected:
    HomeTest() {
        gd::Analytics::SetBackend(analytics);
        gd::AudioDevice::Use(audio);
        gd::Device::persistentDataPath(saves.string());
        LW::InIt::Main();
        // The first-run guide and story are not what these tests are about.
        data()->mDataGame.NoviceGuide = 1;
        Advance(
            6);  // the start-up sequence has reached the game scene (which opens the home screen)
        analytics->events.clear();
    }
    ~HomeTest() override { gd::AudioDevice::Close(); }

    LW::DataComponent* data() const { return LW::GameEntity::Data(); }
    LW::UIComponent* ui() const { return LW::GameEntity::UI(); }

    // Replaces the board table with `rows` (gear ids of the shipped gear table).
    void SetBoard(const std::vector<BoardRow>& rows) {
        auto& table = data()->Front_pageData;
        table.Clear();
        for (const BoardRow& r : rows) {
            auto row = std::make_unique<LW::front_pageData>();
            row->res_id = r.res_id;
            row->level_id = r.level_id;
            row->times = r.times;
            table.Add(r.res_id, std::move(row));
        }
    }
    // `n` free rows of gear 1001, 1002, ... all available from the first level.
    static std::vector<BoardRow> FreeRows(int n) {
        std::vector<BoardRow> rows;
        for (int i = 0; i < n; ++i) rows.push_back({1001 + i, 20001, 0});
        return rows;
    }

    // A new visit of the home screen (the one the game scene opened is closed first).
    LW::UIPlayerModelInfoPanel* OpenHome(int level = 20001) {
        if (ui()->Get<LW::UIPlayerModelInfoPanel>()) HideHome();
        data()->mDataGame.Level = level;
        ui()->Show<LW::UIPlayerModelInfoPanel>();
        Frames(2);  // the panel arrives, then its first frame
        home = ui()->Get<LW::UIPlayerModelInfoPanel>();
        board = home ? home->GetComponentInChildren<LW::EquipMent>() : nullptr;
        return home;
    }
    void HideHome() {
        ui()->Hide<LW::UIPlayerModelInfoPanel>();
        Frames(1);
        home = nullptr;
        board = nullptr;
    }

    LW::Lattice* Cell(int i) const { return board->EquipList.at(static_cast<size_t>(i)).get(); }
    LW::Equip* Item(int i) const { return Cell(i)->equip.get(); }
    LW::Equip* ItemOf(int resId) const {
        for (auto& c : board->EquipList)
            if (c->equip->ID() == resId) return c->equip.get();
        return nullptr;
    }
    LW::RoleModel* Model() const { return home->role_Model.get(); }

    // Press and release on the item's icon, as a finger would.
    void Tap(LW::Equip* item) { ASSERT_TRUE(gd::pointer::Tap(host, item->equipUI->gameObject())); }
    void Tap(const char* name) { ASSERT_TRUE(gd::pointer::Tap(host, name)); }

    // The events sent with the given name, as (key, value) lists.
    std::vector<gd::AnalyticsParameters> Sent(const std::string& name) const {
        std::vector<gd::AnalyticsParameters> out;
        for (auto& e : analytics->events)
            if (e.name == name) out.push_back(e.parameters);
        return out;
    }
    int Count(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log->Texts())
            if (line.find(fragment) != std::string::npos) ++n;
        return n;
    }

    // The data folder does not exist until the game makes it.
    const gdtest::TempDir temp_{"gd-home"};
    const std::filesystem::path saves = temp_ / "saves";
    std::shared_ptr<gd::RecordingAnalytics> analytics = std::make_shared<gd::RecordingAnalytics>();
    std::shared_ptr<gd::RecordingAudioBackend> audio =
        std::make_shared<gd::RecordingAudioBackend>();
    LW::UIPlayerModelInfoPanel* home = nullptr;
    LW::EquipMent* board = nullptr;
};

}  // namespace hometest
