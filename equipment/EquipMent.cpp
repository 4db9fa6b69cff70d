/*
 * Builds the paged gear board from the board table and keeps its selection, pager buttons and
 * saved advert counts in step. Awake creates the pages and cells first, because Start then wires
 * the pager and reads the page count to decide which buttons show. After that the board is driven
 * by bus events: a selection moves the frame, a worn piece hides it, and an update copies the
 * items' advert counts into the saved data. Handlers and button listeners hold a reference that
 * they check on each call, so they do nothing once the board is gone.
 */
#include "equipment/EquipMent.h"

#include "data/DataComponent.h"
#include "equipment/Equip.h"
#include "equipment/Lattice.h"
#include "framework/core/GameEntity.h"
#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"
#include "platform/assets/FieldBinding.h"
#include "platform/assets/Prefab.h"
#include "platform/engine/Debug.h"
#include "platform/tween/Shortcuts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ObjectCloner.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"

namespace LW {

GD_REGISTER_TYPE(LW::EquipMent, LW::Reference);
GD_REGISTER_FIELDS(LW::EquipMent, gd::Field("equipment_Screen", &LW::EquipMent::equipment_Screen),
                   gd::Field("lattice", &LW::EquipMent::lattice),
                   gd::Field("pichOn", &LW::EquipMent::pichOn),
                   gd::Field("PreviousButton", &LW::EquipMent::PreviousButton),
                   gd::Field("NextButton", &LW::EquipMent::NextButton),
                   gd::Field("snap", &LW::EquipMent::snap),
                   gd::Field("Guidance", &LW::EquipMent::Guidance),
                   gd::Field("handTran", &LW::EquipMent::handTran));

namespace {

// A copy of a layout template: rebuilt from its file when it came from one (so it gets the
// file's values, not the template's current state), else copied as it stands.
gd::GameObject* Copy(gd::GameObject* original, gd::Transform* parent) {
    gd::GameObject* copy = gd::PrefabLoader::InstantiateCopy(original, parent);
    return copy ? copy : gd::ObjectCloner::Instantiate(original, parent);
}

}  // namespace

// The remainder keeps the low part of the level: 20011 gives 11, and so does 11. Without data the
// result is 0, which meets neither the "above 10" nor the "exactly 11" test below.
int EquipMent::Ordinal() {
    DataComponent* data = GameEntity::Data();
    return data ? data->ChangeLevel() % 20000 : 0;
}

void EquipMent::Awake() {
    CreateLattice();
}

// Rebuilds both lists from nothing, pages first and then one cell per table row. If the data or a
// template is absent, the lists stay empty, which the other methods accept.
void EquipMent::CreateLattice() {
    EquipList.clear();
    equipment_Screenlist.clear();
    DataComponent* data = GameEntity::Data();
    if (!data || !equipment_Screen || !lattice) {
        gd::Debug::LogError("the equipment board lacks its data or its page and cell templates");
        return;
    }
    auto& adCounts = data->ChangeAdCount();
    auto& newCounts = data->ChangenewEquipCount();
    // Taken before the loop, because the loop appends to the same list. With 20 saved counts and
    // 28 rows, cells 0-19 read their count back and cells 20-27 add new entries.
    const size_t saved = adCounts.size();
    const int rows = data->Front_pageData.Count();
    // A last page that is not full still gets created, so that no cell is left without a page.
    const int pages = (rows + PageSize - 1) / PageSize;
    if (rows % PageSize != 0)
        gd::Debug::LogWarning("the board table has " + std::to_string(rows) +
                              " rows, not whole pages of 14; the last page is partly empty");
    for (int p = 0; p < pages; ++p) {
        gd::GameObject* page = Copy(equipment_Screen->gameObject(), transform());
        page->name(equipment_Screen->gameObject()->name() + "_" + std::to_string(p));
        page->SetActive(true);
        page->transform()->localScale(gd::Vector3::one());
        equipment_Screenlist.emplace_back(page->transform());
    }
    // `i` is the row's position in the table and `specials` counts the special cells met so far
    // across all pages.
    int i = 0, specials = 0;
    for (const front_pageData& row : data->Front_pageData) {
        // Integer division picks the page: rows 0-13 go to page 0, row 14 opens page 1. Rounding
        // the page count up above keeps this index in range: 30 rows give 43 / 14 = 3 pages, 28
        // rows give 41 / 14 = 2.
        gd::Transform* page = equipment_Screenlist[static_cast<size_t>(i / PageSize)].get();
        gd::GameObject* go = Copy(lattice->gameObject(), page);
        go->name(lattice->gameObject()->name() + "_" + std::to_string(i));
        go->SetActive(true);
        go->transform()->localPosition(gd::Vector3::zero());
        go->transform()->localScale(gd::Vector3::one());
        Lattice* cell = go->GetComponent<Lattice>();
        Equip* item = cell ? cell->equip.get() : nullptr;
        if (!item) {
            gd::Debug::LogError("the board's cell template has no item");
            // The position still advances, so later rows keep their own page and style.
            ++i;
            continue;
        }
        item->Index(i);
        // The position within the page decides the style: rows 9 and 14 (remainders 9 and 0) are
        // plain, rows 10 to 13 are special.
        if (i % PageSize < PlainPerPage)
            cell->SetLatticeType(LatticeType::Plain, row, 0);
        else
            cell->SetLatticeType(LatticeType::Special, row, specials++);
        EquipList.emplace_back(cell);
        const size_t at = static_cast<size_t>(i);
        if (at < saved) {
            item->AdNumber(adCounts[at]);
            // The badge list may be shorter than the counts; an item without an entry there shows
            // no badge.
            const bool isNew = at < newCounts.size() && newCounts[at] == 1;
            if (gd::GameObject* badge = item->newEquipUI.get()) badge->SetActive(isNew);
        } else {
            adCounts.push_back(item->AdNumber());
            newCounts.push_back(0);
            // Through the setter, so that a free piece's advert box is hidden on the very first
            // board too, not only on the boards that read the count back.
            item->AdNumber(item->AdNumber());
        }
        ++i;
    }
    // A saved badge list shorter than the counts (an older save) is completed as well.
    while (newCounts.size() < adCounts.size()) newCounts.push_back(0);
}

// The pager is wired before the bus handlers are added, and BattleResult runs last to set the
// board's opening state.
void EquipMent::Start() {
    OnPagerSnap();
    if (auto* bus = GameEntity::Event()) {
        gd::Ref<EquipMent> self(this);
        bus->Add<Equip*>(EventId::PitchOnEquip(), [self](Equip* e) {
            if (EquipMent* m = self.get()) m->PitchOnEquip(e);
        });
        // The piece has been put on, so the frame must not stay behind around its empty cell.
        bus->Add<Equip*>(EventId::AutoEquipMent(), [self](Equip*) {
            if (EquipMent* m = self.get())
                if (gd::Transform* frame = m->pichOn.get()) frame->gameObject()->SetActive(false);
        });
        bus->Add(EventId::UpdateEquip(), [self] {
            if (EquipMent* m = self.get()) m->UpdateEquip();
        });
        subscribed_ = true;
    }
    BattleResult();
}

void EquipMent::OnDestroy() {
    // The pulse loops without end, so it has to be killed here; it is stopped even when the bus
    // was absent at Start and nothing was subscribed.
    if (previousPulse_) previousPulse_->Kill();
    if (!subscribed_) return;
    if (auto* bus = GameEntity::Event()) {
        bus->Remove(EventId::PitchOnEquip());
        bus->Remove(EventId::AutoEquipMent());
        bus->Remove(EventId::UpdateEquip());
        bus->Remove(EventId::BattleResult());
    }
}

// Runs on a click of the previous button and on reaching the first page. Killing the tween can
// leave the button anywhere between its normal size and 1.2, hence the scale reset. A repeated
// call finds no tween and only resets the scale.
void EquipMent::StopPreviousPulse() {
    if (previousPulse_) {
        previousPulse_->Kill();
        previousPulse_ = nullptr;
    }
    if (gd::Transform* prev = PreviousButton.get()) prev->localScale(gd::Vector3::one());
}

// Adds listeners each time it runs, so it belongs in Start alone; a second run would turn two
// pages per click.
void EquipMent::OnPagerSnap() {
    const int ordinal = Ordinal();
    gd::Ref<EquipMent> self(this);
    if (ordinal > 10) {
        // At ordinal 11 the board stays on the first page, where BattleResult shows the hand on
        // the next button; from 12 on it opens on the second page. Up to 10 there is neither a
        // jump nor a pulse.
        if (ordinal != 11)
            if (gd::ScrollSnap* pager = snap.get()) pager->GoToPanel(1);
        if (gd::Transform* prev = PreviousButton.get()) {
            // Grows to 1.2 in half a second and shrinks back, over and over, until
            // StopPreviousPulse.
            previousPulse_ = gd::DOScale(prev, gd::Vector3{1.2f, 1.2f, 1}, 0.5f)
                                 ->SetLoops(-1, gd::LoopType::Yoyo);
            if (auto* button = prev->GetComponent<gd::Button>())
                button->onClick.AddListener([self] {
                    if (EquipMent* m = self.get()) m->StopPreviousPulse();
                });
        }
    }
    if (gd::Transform* next = NextButton.get())
        if (auto* button = next->GetComponent<gd::Button>())
            button->onClick.AddListener([self] {
                if (EquipMent* m = self.get())
                    if (gd::GameObject* hand = m->Guidance.get()) hand->SetActive(false);
            });
    // The pager buttons turn the pages.
    if (gd::Transform* next = NextButton.get())
        if (auto* button = next->GetComponent<gd::Button>())
            button->onClick.AddListener([self] {
                if (EquipMent* m = self.get())
                    if (gd::ScrollSnap* pager = m->snap.get()) pager->NextPanel();
            });
    if (gd::Transform* prev = PreviousButton.get())
        if (auto* button = prev->GetComponent<gd::Button>())
            button->onClick.AddListener([self] {
                if (EquipMent* m = self.get())
                    if (gd::ScrollSnap* pager = m->snap.get()) pager->PreviousPanel();
            });
    if (gd::ScrollSnap* pager = snap.get()) {
        pager->onPanelCentered.AddListener([self](int t, int) {
            EquipMent* m = self.get();
            if (!m) return;
            // BattleResult reads this index, which stays 0 until the pager first reports a page.
            m->thisPanelIndex = t;
            m->ShowPagerButtons(t);
            // Reaching the first page by any route ends the pulse, not only a click on the button.
            if (t == 0) m->StopPreviousPulse();
        });
        // The buttons match the page the board opens on, before any page is reported.
        ShowPagerButtons(pager->TargetPanel());
    }
}

// With three pages, page 0 shows only "next", page 1 both and page 2 only "previous". With a
// single page, or none (`last` is then -1), both are hidden.
void EquipMent::ShowPagerButtons(int page) {
    // Every page but the first has a way back, every page but the last a way on.
    const int last = static_cast<int>(equipment_Screenlist.size()) - 1;
    if (gd::Transform* prev = PreviousButton.get()) prev->gameObject()->SetActive(page > 0);
    if (gd::Transform* next = NextButton.get()) next->gameObject()->SetActive(page < last);
}

// Makes every item on the board visible again, then shows the hand only when the first page is
// current and the ordinal is exactly 11.
void EquipMent::BattleResult() {
    for (auto& ref : EquipList) {
        Lattice* cell = ref.get();
        Equip* item = cell ? cell->equip.get() : nullptr;
        if (!item) continue;
        item->gameObject()->SetActive(true);
        item->setLook(true);
    }
    if (thisPanelIndex == 0 && Ordinal() == 11) {
        if (gd::GameObject* hand = Guidance.get()) hand->SetActive(true);
        if (gd::Transform* hand = handTran.get())
            if (gd::Transform* next = NextButton.get()) hand->position(next->position());
    }
}

// The frame joins the item's own parent, the style toggle set by the cell, and is centred there.
// All other items then lose their selection mark, so at most one stays selected; the chosen item's
// own mark is left to the caller.
void EquipMent::PitchOnEquip(Equip* equip) {
    if (!equip) return;
    if (gd::Transform* frame = pichOn.get()) {
        frame->SetParent(equip->transform()->parent(), false);
        frame->localPosition(gd::Vector3::zero());
        frame->gameObject()->SetActive(true);
    }
    for (auto& ref : EquipList)
        if (Lattice* cell = ref.get())
            if (Equip* other = cell->equip.get(); other && other != equip) other->intPitchOn(0);
}

// Stops at the shorter of the two lists: with 30 saved counts and 28 cells, the last two counts
// stay as they were. The badge list is not changed here.
void EquipMent::UpdateEquip() {
    DataComponent* data = GameEntity::Data();
    if (!data) return;
    auto& counts = data->ChangeAdCount();
    for (size_t j = 0; j < counts.size() && j < EquipList.size(); ++j)
        if (Lattice* cell = EquipList[j].get())
            if (Equip* item = cell->equip.get()) counts[j] = item->AdNumber();
    data->Save_Json();
}

// Null when the board was not built or the first cell is gone, so callers must check.
gd::Transform* EquipMent::equipStart() const {
    if (EquipList.empty()) return nullptr;
    Lattice* cell = EquipList.front().get();
    return cell ? cell->transform() : nullptr;
}

}  // namespace LW
