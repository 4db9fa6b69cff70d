#pragma once
// The base of a fighter's states: its key in the machine, the text passed with the last change
// into it, and the owner and opponent it acts on. The owner owns the machine and so outlives
// its states; the opponent is held by handle because it may be freed first.
#include <optional>
#include <string>

#include "platform/engine/Object.h"

namespace LW {

template <class T>
class FiniteStateMachine;

template <class T>
class FiniteState {
  public:
    FiniteState(FiniteStateMachine<T>* fsm, T* target, T* lockTarget)
        : fsm_(fsm), target_(target), lockTarget_(lockTarget) {}
    virtual ~FiniteState() = default;
    FiniteState(const FiniteState&) = delete;
    FiniteState& operator=(const FiniteState&) = delete;

    int ID() const { return id_; }
    // Unset until the first change into this state; unset differs from "".
    const std::optional<std::string>& ExtraData() const { return extraData_; }
    void ExtraData(std::string value) { extraData_ = std::move(value); }
    bool Paused() const { return paused_; }
    void Paused(bool value) { paused_ = value; }
    T* Target() const { return target_.get(); }
    T* LockTarget() const { return lockTarget_.get(); }
    FiniteStateMachine<T>* FSM() const { return fsm_; }

    virtual void Enter() { paused_ = false; }
    virtual void Execute() {}
    virtual void Exit() {}

  protected:
    void ID(int value) { id_ = value; }

  private:
    int id_ = 0;
    std::optional<std::string> extraData_;
    bool paused_ = false;
    FiniteStateMachine<T>* fsm_;
    gd::Ref<T> target_;
    gd::Ref<T> lockTarget_;
};

}  // namespace LW
