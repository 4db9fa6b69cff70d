#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "data/DataComponent.h"
#include "data/DataConfig.h"
#include "data/StandaloneSaveManager.h"
#include "equipment/Equip.h"
#include "equipment/EquipMent.h"
#include "equipment/Lattice.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/render/Display.h"
#include "platform/skeleton/SkeletonRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "screens/GuideStep.h"
#include "screens/ScreensFixture.h"
#include "screens/UIGuidePanel.h"
#include "screens/UIPlayerModelInfoPanel.h"

namespace gdtest {
namespace {

using LW::EventId;
using LW::GuideStep;
using LW::GuideType;

class Guide : public ScreensTest {
  protected:
    static LW::EventComponent* bus() { return LW::GameEntity::Event(); }
    void Raise(int step) { bus()->Run<int>(EventId::NoviceGuide(), step); }

    // An object whose own order is 3, marked for `step` with the lifted order 11.
    GuideStep* Marked(GuideType type, int step) {
        auto* rect = gd::RectTransform::Create("marked", nullptr, {100, 100});
        gd::GameObject* go = rect->gameObject();
        if (type == GuideType::UI) {
            auto* canvas = go->AddComponent<gd::Canvas>();
            canvas->overrideSorting(true);
            canvas->sortingOrder(3);
        } else if (type == GuideType::Mesh) {
            go->AddComponent<gd::SkeletonRenderer>()->sortingOrder(3);
        }
        auto* g = go->AddComponent<GuideStep>();
        g->guideType = type;
        g->InIt(step, 11);
        return g;
    }
    static int OrderOf(GuideStep* g) {
        if (auto* c = g->GetComponent<gd::Canvas>()) return c->sortingOrder();
        if (auto* m = g->GetComponent<gd::SkeletonRenderer>()) return m->sortingOrder();
        return -1;
    }

    struct Board {
        LW::UIPlayerModelInfoPanel* home = nullptr;
        LW::UIGuidePanel* guide = nullptr;
        LW::Equip* first = nullptr;
    };
    Board OpenBoth() {
        Board b;
        ui->Show<LW::UIPlayerModelInfoPanel>();
        ui->Show<LW::UIGuidePanel>();
        b.home = WaitOpen<LW::UIPlayerModelInfoPanel>();
        b.guide = WaitOpen<LW::UIGuidePanel>();
        Frames(2);
        if (auto* board = b.home ? b.home->GetObj<LW::EquipMent>("equipment_Content") : nullptr)
            if (gd::Transform* cell = board->equipStart())
                if (auto* lattice = cell->gameObject()->GetComponentInChildren<LW::Lattice>(true))
                    b.first = lattice->equip.get();
        return b;
    }
    static float OverlayAlpha(LW::UIGuidePanel* g) {
        return g->GetComponent<gd::Image>()->color().a;
    }
    static bool HandShown(LW::UIGuidePanel* g) {
        return g->Hand && g->Hand->gameObject()->activeSelf();
    }
};

// Only the marked step lifts; every other step and the end of the guide restore the own order.
// An object without the component its type names is left alone.
TEST_F(Guide, AStepLiftsItsObjectsAndEveryOtherStepRestoresThem) {
    for (GuideType type : {GuideType::UI, GuideType::Mesh}) {
        SCOPED_TRACE(static_cast<int>(type));
        GuideStep* g = Marked(type, 1);
        Frames(1);
        EXPECT_EQ(g->sortingOrder, 3);
        Raise(1);
        EXPECT_EQ(OrderOf(g), 11);
        Raise(0);
        EXPECT_EQ(OrderOf(g), 3);
        Raise(1);
        bus()->Run(EventId::RestoreNoviceGuide());
        EXPECT_EQ(OrderOf(g), 3);
        gd::Object::Destroy(g->gameObject());
        Frames(1);
    }
    GuideStep* bare = Marked(GuideType::Sprite, 1);
    GuideStep* noCanvas = Marked(GuideType::Sprite, 1);
    noCanvas->guideType = GuideType::UI;
    Frames(1);
    Raise(1);
    EXPECT_EQ(OrderOf(bare), -1);
    EXPECT_EQ(OrderOf(noCanvas), -1);
}

// The bus removes by id: one destroyed guide step silences every NoviceGuide handler.
TEST_F(Guide, DestroyingAnyGuideStepDropsEveryonesGuideHandlers) {
    GuideStep* a = Marked(GuideType::UI, 1);
    GuideStep* b = Marked(GuideType::UI, 1);
    Frames(1);
    EXPECT_EQ(bus()->HandlerCount(EventId::NoviceGuide()), 2u);
    gd::Object::Destroy(a->gameObject());
    Frames(1);
    EXPECT_EQ(bus()->HandlerCount(EventId::NoviceGuide()), 0u);
    EXPECT_EQ(bus()->HandlerCount(EventId::RestoreNoviceGuide()), 0u);
    Raise(1);
    EXPECT_EQ(OrderOf(b), 3);
}

TEST_F(Guide, StepZeroComesTwoSecondsAfterTheHomeScreenWithTheFirstIconLifted) {
    Board b = OpenBoth();
    ASSERT_TRUE(b.home && b.guide && b.first);
    EXPECT_FALSE(HandShown(b.guide));
    auto* mark = b.first->equipUI->gameObject()->GetComponent<GuideStep>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->StepID, 0);
    EXPECT_EQ(mark->OrderSorting, 11);
    Advance(2.1);
    EXPECT_TRUE(HandShown(b.guide));
    EXPECT_EQ(OverlayAlpha(b.guide), 0.0f);
    EXPECT_EQ(b.first->equipUI->GetComponent<gd::Canvas>()->sortingOrder(), 11);
    // The hand slides from the first cell towards the model.
    const gd::Vector3 start = b.guide->Hand->position();
    Advance(1);
    const gd::Vector3 model = b.guide->role->position();
    const gd::Vector3 now = b.guide->Hand->position();
    EXPECT_LT(std::abs(now.x - model.x) + std::abs(now.y - model.y),
              std::abs(start.x - model.x) + std::abs(start.y - model.y));
}

// Paging the board away carries the guided cell off the screen: the hand goes with the cell and
// then taps the button back to its page; back there it slides from the cell again.
TEST_F(Guide, TheHandFollowsItsCellAcrossPagesAndPointsTheWayBack) {
    Board b = OpenBoth();
    ASSERT_TRUE(b.home && b.guide && b.first);
    auto* board = b.home->GetObj<LW::EquipMent>("equipment_Content");
    ASSERT_TRUE(board && board->snap && board->PreviousButton);
    Advance(2.1);
    gd::Transform* cell = b.guide->equip.get();
    const gd::Vector3 model = b.guide->role->position();
    // On the segment from the cell, as it is now, to the model.
    auto onSlide = [&] {
        const gd::Vector3 c = cell->position(), h = b.guide->Hand->position();
        const gd::Vector3 d = model - c, e = h - c;
        const float along = (e.x * d.x + e.y * d.y) / (d.x * d.x + d.y * d.y);
        const float off = std::abs(e.x * d.y - e.y * d.x) / std::hypot(d.x, d.y);
        return along >= -0.01f && along <= 1.01f && off < 1.0f;
    };
    EXPECT_TRUE(onSlide());
    const float unit = b.guide->Hand->lossyScale().y;
    auto atButton = [&] {
        const gd::Vector3 h = b.guide->Hand->position(), p = board->PreviousButton->position();
        return std::hypot(h.x - p.x, h.y - p.y) <= LW::UIGuidePanel::TapTravel * unit * 1.01f;
    };

    // Under way the hand moves with the cell, until the cell leaves the board's view.
    board->snap->NextPanel();
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_TRUE(!HandShown(b.guide) || onSlide() || atButton()) << "frame " << i;
    }
    Advance(1);
    ASSERT_EQ(board->snap->CenteredPanel(), 1);
    ASSERT_TRUE(board->PreviousButton->gameObject()->activeInHierarchy());
    EXPECT_TRUE(HandShown(b.guide));
    float nearest = 1e9f, farthest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        const gd::Vector3 h = b.guide->Hand->position(), p = board->PreviousButton->position();
        const float dist = std::hypot(h.x - p.x, h.y - p.y);
        nearest = std::min(nearest, dist);
        farthest = std::max(farthest, dist);
    }
    EXPECT_LT(nearest, 2 * unit);
    EXPECT_GT(farthest, LW::UIGuidePanel::TapTravel * unit * 0.5f);
    EXPECT_LT(farthest, LW::UIGuidePanel::TapTravel * unit * 1.01f);

    board->snap->PreviousPanel();
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_TRUE(!HandShown(b.guide) || onSlide() || atButton()) << "frame " << i;
    }
    Advance(1);
    ASSERT_EQ(board->snap->CenteredPanel(), 0);
    EXPECT_TRUE(HandShown(b.guide));
    EXPECT_TRUE(onSlide());
    // Wearing the piece still ends the hand, wherever it was.
    b.first->AutoEquipMent();
    Frames(2);
    EXPECT_FALSE(HandShown(b.guide));
}

// A piece put on before step 0: step 1 at once, then step 0 when the 2 s are over.
TEST_F(Guide, APiecePutOnDuringTheArmingSecondsIsFollowedByStepZeroAgain) {
    Board b = OpenBoth();
    ASSERT_TRUE(b.guide && b.first);
    b.first->AutoEquipMent();
    EXPECT_FLOAT_EQ(OverlayAlpha(b.guide), 0.5f);
    EXPECT_FALSE(HandShown(b.guide));
    Advance(2.1);
    EXPECT_EQ(OverlayAlpha(b.guide), 0.0f);
    EXPECT_TRUE(HandShown(b.guide));
}

// Start ends the guide: the panel goes, lifted objects come down, the flag is saved at once.
TEST_F(Guide, StartEndsTheGuideAndSavesTheFlag) {
    Board b = OpenBoth();
    ASSERT_TRUE(b.guide && b.first);
    Advance(2.1);
    b.first->AutoEquipMent();
    GuideStep* start = Marked(GuideType::UI, 1);
    Frames(1);
    Raise(1);
    EXPECT_EQ(OrderOf(start), 11);
    LW::StandaloneSaveManager manager;
    EXPECT_FALSE(manager.FileExists(LW::DataConfig::Game_Data()));
    bus()->Run(EventId::StartGame());
    EXPECT_EQ(OrderOf(start), 3);
    EXPECT_EQ(LW::GameEntity::Data()->ChangeNoviceGuide(), 1);
    auto saved = manager.BinaryDeserialize(LW::DataConfig::Game_Data());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->NoviceGuide, 1);
    Frames(1);
    EXPECT_EQ(ui->Get<LW::UIGuidePanel>(), nullptr);
    EXPECT_TRUE(Logged("新手引导完成!"));
}

TEST_F(Guide, WithoutTheHomeScreenTheGuideWaits) {
    ui->Show<LW::UIGuidePanel>();
    auto* guide = WaitOpen<LW::UIGuidePanel>();
    ASSERT_NE(guide, nullptr);
    Advance(3);
    EXPECT_FALSE(HandShown(guide));
    EXPECT_TRUE(Logged("开始新手引导"));
    ui->Show<LW::UIPlayerModelInfoPanel>();
    WaitOpen<LW::UIPlayerModelInfoPanel>();
    Advance(2.2);
    EXPECT_TRUE(HandShown(guide));
}

// Mean brightness (0 to 255) of the middle of a rectangle of the reference space, as drawn.
float Brightness(SDL_Surface* shot, const gd::Rect& r) {
    const float sx = shot->w / 720.0f, sy = shot->h / 1280.0f;
    const int x0 = static_cast<int>((r.x + r.width * 0.3f) * sx);
    const int x1 = static_cast<int>((r.x + r.width * 0.7f) * sx);
    const int y0 = static_cast<int>((1280 - r.y - r.height * 0.7f) * sy);
    const int y1 = static_cast<int>((1280 - r.y - r.height * 0.3f) * sy);
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Uint32 p = static_cast<const Uint32*>(shot->pixels)[y * shot->pitch / 4 + x];
            Uint8 r8, g8, b8;
            SDL_GetRGB(p, shot->format, &r8, &g8, &b8);
            sum += (r8 + g8 + b8) / 3.0;
            ++n;
        }
    return n ? static_cast<float>(sum / n) : 0;
}

// Once the first piece is worn the veil dims the board and leaves FIGHT as bright as it is
// without the guide, as the player sees it.
TEST_F(Guide, StepOneDimsTheBoardAndLeavesTheStartButtonLit) {
    gd::DisplaySettings settings;
    settings.headless = true;
    std::string error;
    auto display = gd::Display::Open(settings, error);
    ASSERT_TRUE(display) << error;
    display->Attach(host.engine());
    Board b = OpenBoth();
    ASSERT_TRUE(b.home && b.guide && b.first);
    auto* board = b.home->GetObj<LW::EquipMent>("equipment_Content");
    ASSERT_TRUE(board && board->EquipList.size() > 1);
    Advance(2.1);
    b.first->AutoEquipMent();
    Advance(0.5);
    ASSERT_FLOAT_EQ(OverlayAlpha(b.guide), 0.5f);
    const gd::Rect start = b.home->start_Btn->GetComponent<gd::RectTransform>()->worldRect();
    LW::Equip* piece = board->EquipList[1]->equip.get();  // a free piece beside the worn one
    const gd::Rect icon = piece->equipUI->GetComponent<gd::RectTransform>()->worldRect();
    gd::SurfacePtr guided = display->Capture();

    bus()->Run(EventId::StartGame());  // the guide ends: its panel goes
    Frames(2);
    ASSERT_EQ(ui->Get<LW::UIGuidePanel>(), nullptr);
    gd::SurfacePtr plain = display->Capture();
    ASSERT_TRUE(guided && plain);
    const float startGuided = Brightness(guided.get(), start);
    const float startPlain = Brightness(plain.get(), start);
    EXPECT_GT(startGuided, 0.9f * startPlain) << "FIGHT is lifted above the veil";
    EXPECT_LT(Brightness(guided.get(), icon), 0.75f * Brightness(plain.get(), icon))
        << "the board's icons stay under the veil";
    display->Detach();
}

}  // namespace
}  // namespace gdtest
