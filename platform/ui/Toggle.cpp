/*
 * Keeps a toggle's on/off state and makes the toggles of one group exclude each other. A click or
 * a setter goes through Set, which may refuse the change, then stores it, updates the graphic,
 * tells the group and last calls the toggle's own listeners. The group switches the others off by
 * writing their state directly, not through Set. Toggles join the group's list when enabled and
 * leave it when disabled, and the order of that list decides which one stays on when several are.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/ToggleGroup.h"

namespace gd {

GD_REGISTER_TYPE(gd::Toggle, gd::Selectable, gd::IPointerClickHandler);
GD_REGISTER_TYPE(gd::ToggleGroup, gd::Behaviour);

void Toggle::group(ToggleGroup* g) {
    if (auto* old = group_.get()) old->UnregisterToggle(this);
    group_ = Ref<ToggleGroup>(g);
    // A toggle that is not active only remembers its group here; OnEnable registers it later.
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    // Setting the value it already has ends here, so listeners hear real changes only.
    if (value == isOn_) return;
    ToggleGroup* g = group_.get();
    // The last toggle on in a group that does not allow switching off stays on.
    if (!value && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        // With A alone on, Set(false) on A finds no other active toggle and returns with A still
        // on; with A and B both on, A may go off.
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) otherOn = true;
        if (!otherOn) return;
    }
    // The new state is stored before anyone is told, so a listener reading isOn() sees it. The
    // others' "off" notices go out before this toggle's "on".
    isOn_ = value;
    ShowGraphic();
    if (value && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() const {
    if (Graphic* gr = graphic.get()) {
        Color c = gr->color();
        c.a = isOn_ ? 1.0f : 0.0f;
        gr->color(c);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    isOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

// A check mark wired up after the toggle was enabled shows the right state from the first frame.
void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Empty references are swept out in the same pass. A toggle that is not listed changes
    // nothing, so OnDestroy may follow OnDisable.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    // toggles() returns a copy, so a listener may register or unregister toggles without breaking
    // this loop.
    for (Toggle* t : toggles()) {
        if (t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    for (Toggle* t : toggles()) {
        if (!t->isOn_) continue;
        // Written directly because Set would refuse to switch off the last active toggle when
        // allowSwitchOff is false.
        t->isOn_ = false;
        t->ShowGraphic();
        if (sendCallback) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r) out.push_back(r.get());
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    auto on = ActiveToggles();
    return on.empty() ? nullptr : on.front();
}

void ToggleGroup::OnEnable() {
    // Toggles authored with this group register themselves; keep exactly one on if required.
    if (allowSwitchOff) return;
    auto on = ActiveToggles();
    // With A, B and C on, A stays and B and C go off silently; Set accepts this because A is still
    // on.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOnWithoutNotify(false);
}

}  // namespace gd
