#pragma once
// A fighter's state machine: states keyed by id, one current state. Changes may nest: a state's
// Enter may change the machine again (Attack sends the opponent to Defense, Defense sends its own
// fighter to Hurt). The nested change runs to completion inside that Enter, and the outer change
// does nothing after its Enter returns, so the state entered last stays current.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/FiniteState.h"

namespace LW {

template <class T>
class FiniteStateMachine {
  public:
    std::map<int, std::unique_ptr<FiniteState<T>>> StateDict;

    FiniteState<T>* CurState() const { return curState_; }

    FiniteState<T>* GetState(int id) const {
        auto it = StateDict.find(id);
        return it == StateDict.end() ? nullptr : it->second.get();
    }
    // The first registration under an id stays; a later one is dropped.
    void AddState(std::unique_ptr<FiniteState<T>> state) {
        if (!state) return;
        const int id = state->ID();
        StateDict.try_emplace(id, std::move(state));
    }
    // Removing the current state leaves it current (it is kept until the machine goes).
    void RemoveState(int id) {
        auto it = StateDict.find(id);
        if (it == StateDict.end()) return;
        if (it->second.get() == curState_) retired_.push_back(std::move(it->second));
        StateDict.erase(it);
    }
    // Only while there is no current state.
    void SetInitState(int id) {
        if (curState_) return;
        FiniteState<T>* state = GetState(id);
        if (!state) return;
        curState_ = state;
        state->Enter();
    }
    void ChangeState(int id) { ChangeState(id, ""); }
    // Ignored before SetInitState, for an id that is not registered, and for the current state
    // with the same extra text (so its animation and timers are not restarted).
    void ChangeState(int id, const std::string& extra) {
        if (!curState_) return;
        if (id == curState_->ID() && curState_->ExtraData() == extra) return;
        FiniteState<T>* next = GetState(id);
        if (!next) return;
        curState_->Exit();
        curState_ = next;
        next->ExtraData(extra);
        next->Enter();
    }
    void ExecuteState() {
        if (curState_) curState_->Execute();
    }
    bool CheckState(int id) const { return curState_ && curState_->ID() == id; }

  private:
    FiniteState<T>* curState_ = nullptr;
    std::vector<std::unique_ptr<FiniteState<T>>> retired_;
};

}  // namespace LW
