/*
 * Checks how an attribute panel turns worn and previewed gear into totals and bar fills. The
 * fixture builds the panel inactive, gives it twelve bars and then activates it. The tests hand it
 * pieces through UpdateEquip, which changes the totals in DataConfig, or PreviewEquip, which moves
 * the bars over time and leaves the Atk total alone. Those totals live outside the panel, so a
 * value can outlast it until an activation resets it.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/DataConfig.h"
#include "equipment/Capacity.h"
#include "equipment/Equip.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

struct Stats {
    const char* part;
    float hp, dex, atk, def;
};

// An attribute panel with its twelve bars, and pieces made to measure.
class CapacityTest : public gdtest::GameTest {
  protected:
    // Activation writes to the bars, so the root stays inactive until all twelve fields point at
    // an image.
    CapacityTest() {
        auto* root = gd::RectTransform::Create("attr_panel");
        root->gameObject()->SetActive(false);
        panel = root->gameObject()->AddComponent<LW::Capacity>();
        for (auto* bar : {&panel->blueFillDex, &panel->blueFillHp, &panel->blueFillAtk,
                          &panel->blueFillDef, &panel->redFillDex, &panel->redFillHp,
                          &panel->redFillAtk, &panel->redFillDef, &panel->yellowFillDex,
                          &panel->yellowFillHp, &panel->yellowFillAtk, &panel->yellowFillDef}) {
            auto* image =
                gd::RectTransform::Create("bar", root)->gameObject()->AddComponent<gd::Image>();
            image->fillAmount(0.7f);  // whatever the layout says, activation empties them
            *bar = image;
        }
        root->gameObject()->SetActive(true);
    }
    // Stats are listed as hp, dex, atk, def: {"head", 250, 0, 30, 5} is a head with Hp 250, Atk 30
    // and Def 5.
    LW::Equip* Piece(Stats s) {
        auto* e = gd::RectTransform::Create(s.part)->gameObject()->AddComponent<LW::Equip>();
        e->Part(s.part);
        e->Hp(s.hp);
        e->Dex(s.dex);
        e->Atk(s.atk);
        e->Def(s.def);
        return e;
    }
    static float Fill(const gd::Ref<gd::Image>& i) { return i->fillAmount(); }

    LW::Capacity* panel = nullptr;
};

TEST_F(CapacityTest, ActivationStartsFromNothingWorn) {
    // A leftover total gives the reset something to clear. The constructor has already activated
    // the panel once, so it is switched off and on again.
    LW::DataConfig::Atk = 12;
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_EQ(LW::DataConfig::Atk, 0);
    EXPECT_EQ(Fill(panel->blueFillAtk), 0);
    EXPECT_EQ(Fill(panel->yellowFillHp), 0);
    EXPECT_TRUE(panel->updateequipdic.empty());
}

TEST_F(CapacityTest, WearingSumsOnePiecePerPart) {
    panel->UpdateEquip(Piece({"head", 250, 0, 30, 5}));
    panel->UpdateEquip(Piece({"leg", 0, 100, 0, 0}));
    EXPECT_FLOAT_EQ(Fill(panel->blueFillHp), 0.25f) << "Hp fills at 1000";
    EXPECT_FLOAT_EQ(Fill(panel->blueFillDex), 1.0f) << "Dex fills at 100";
    EXPECT_FLOAT_EQ(Fill(panel->blueFillAtk), 0.3f);
    panel->UpdateEquip(Piece({"head", 0, 50, 10, 0}));  // replaces the first head
    EXPECT_EQ(LW::DataConfig::Hp, 0);
    EXPECT_EQ(LW::DataConfig::Atk, 10);
    // The new head's 50 plus the leg's 100. The first head's Hp 250 and Atk 30 are gone from the
    // totals, not added to.
    EXPECT_EQ(LW::DataConfig::Dex, 150);
    EXPECT_FLOAT_EQ(Fill(panel->blueFillDex), 1.0f) << "150 shows full";
    EXPECT_TRUE(Logged("属性面板---> HP：0 Dex：150 Atk：10 Def：0"));
}

// Previews against a worn head of Atk 30: a loss marks the current value in red and lowers the
// blue bar; a gain or an equal value grows the yellow bar over the blue one.
TEST_F(CapacityTest, PreviewsShowLossesAndGains) {
    struct Case {
        const char* what;
        Stats preview;
        float blue, red, yellow;
    };
    // Atk fills at 100. The weaker head gives 10 / 100 = 0.1 in blue against 0.3 in red; the arm
    // adds to the worn head, (30 + 20) / 100 = 0.5 in yellow.
    const Case cases[] = {
        {"a weaker head", {"head", 0, 0, 10, 0}, 0.1f, 0.3f, 0},
        {"a piece for a bare part", {"arm", 0, 0, 20, 0}, 0.3f, 0, 0.5f},
        {"an equal head", {"head", 0, 0, 30, 0}, 0.3f, 0, 0.3f},
    };
    LW::Equip* worn = Piece({"head", 0, 0, 30, 0});
    panel->UpdateEquip(worn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->PreviewEquip(Piece(c.preview));
        // Longer than the half-second animation, so the final fills are read.
        Advance(0.6);
        EXPECT_NEAR(Fill(panel->blueFillAtk), c.blue, 1e-4f);
        EXPECT_NEAR(Fill(panel->redFillAtk), c.red, 1e-4f);
        EXPECT_NEAR(Fill(panel->yellowFillAtk), c.yellow, 1e-4f);
        EXPECT_EQ(LW::DataConfig::Atk, 30) << "a preview changes no total";
        panel->UpdateEquip(worn);  // back to the blue bars of what is worn
    }
}

TEST_F(CapacityTest, ALossAnimatesDownOverHalfASecond) {
    panel->UpdateEquip(Piece({"head", 0, 0, 30, 0}));
    panel->PreviewEquip(Piece({"head", 0, 0, 10, 0}));
    // Still inside the half second. Checking only that the fill lies between 0.1 and 0.3 keeps the
    // test independent of the animation's curve.
    Advance(0.2);
    const float midway = Fill(panel->blueFillAtk);
    EXPECT_LT(midway, 0.3f);
    EXPECT_GT(midway, 0.1f);
}

}  // namespace
