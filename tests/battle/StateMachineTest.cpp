// The fighters' state machine: registration, the initial state, ignored same-state changes and
// changes that nest inside Enter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Actor.h"
#include "battle/FiniteStateMachine.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

using Machine = LW::FiniteStateMachine<LW::Actor>;

// Records Enter and Exit; optionally changes the machine from inside its Enter, then records
// that its Enter went on.
class Recording : public LW::FiniteState<LW::Actor> {
  public:
    // A `nestedTo` of -1 means no nested change, so 0 and above are usable as targets.
    Recording(Machine* fsm, LW::Actor* owner, int id, std::vector<std::string>& log,
              int nestedTo = -1)
        : FiniteState(fsm, owner, nullptr), log_(log), nestedTo_(nestedTo) {
        ID(id);
    }
    void Enter() override {
        log_.push_back("enter " + std::to_string(ID()));
        // The nested change runs to its end before the next line, so "after nested" is written by
        // a state that has already been exited.
        if (nestedTo_ >= 0) {
            FSM()->ChangeState(nestedTo_);
            log_.push_back("after nested " + std::to_string(ID()));
        }
    }
    void Exit() override { log_.push_back("exit " + std::to_string(ID())); }
    void Execute() override { log_.push_back("execute " + std::to_string(ID())); }

  private:
    // Refers to the fixture's `log`, which is declared after the machine and so destroyed before
    // it. A destructor added to this class must not write here.
    std::vector<std::string>& log_;
    int nestedTo_;
};

class StateMachineTest : public gdtest::GameTest {
  protected:
    void Add(int id, int nestedTo = -1) {
        fsm.AddState(std::make_unique<Recording>(&fsm, owner, id, log, nestedTo));
    }

    // The recording states never use their owner; it only fills the constructor's parameter.
    LW::Actor* owner = [] {
        auto* go = gd::GameObject::Create("owner");
        go->SetActive(false);
        return go->AddComponent<LW::Actor>();
    }();
    Machine fsm;
    std::vector<std::string> log;
};

TEST_F(StateMachineTest, BeforeInitNothingChangesAndTheFirstRegistrationOfAnIdStays) {
    Add(1);
    Add(2);
    // Kept to show by address that the second `Add(1)` does not replace the registered state.
    auto* first = fsm.GetState(1);
    Add(1);
    EXPECT_EQ(fsm.GetState(1), first);
    EXPECT_EQ(fsm.GetState(7), nullptr);

    // With no current state, neither a change nor an execute does anything, even for a registered
    // id.
    fsm.ChangeState(2);
    fsm.ExecuteState();
    EXPECT_EQ(fsm.CurState(), nullptr);
    EXPECT_TRUE(log.empty());

    fsm.SetInitState(1);
    fsm.SetInitState(2);  // only without a current state
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1"}));
    EXPECT_TRUE(fsm.CheckState(1));
    // The initial state is entered with its extra data unset, which is not the same as an empty
    // string; the next test depends on that.
    EXPECT_FALSE(fsm.CurState()->ExtraData().has_value());

    fsm.RemoveState(2);
    fsm.ChangeState(2);  // unregistered: ignored
    EXPECT_TRUE(fsm.CheckState(1));
    // Removal takes the state out of the registry only. It can still be asked for its id until the
    // next change leaves it, and after that `GetState(1)` finds nothing.
    fsm.RemoveState(1);  // the current one stays current
    EXPECT_TRUE(fsm.CheckState(1));
    Add(2);
    fsm.ChangeState(2);
    EXPECT_EQ(log.back(), "enter 2");
    EXPECT_EQ(fsm.GetState(1), nullptr);
}

TEST_F(StateMachineTest, UnsetExtraDiffersFromEmptyOnceThenSameStateChangesAreIgnored) {
    Add(1);
    Add(2);
    fsm.SetInitState(1);
    fsm.ChangeState(1);  // unset -> "": re-entered
    fsm.ChangeState(1);  // "" -> "": ignored
    // "x" differs from the stored "", so state 1 is left and entered again. That makes three
    // entries into 1 in the log: the initial one, unset to "", and "" to "x".
    fsm.ChangeState(1, "x");
    fsm.ChangeState(2);
    EXPECT_FALSE(fsm.CheckState(1)) << "against the current state only";
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "exit 1", "enter 1", "exit 1", "enter 1",
                                             "exit 1", "enter 2"}));
    // A state keeps its last extra data after it has been left.
    EXPECT_EQ(*fsm.GetState(1)->ExtraData(), "x");
    fsm.ExecuteState();
    EXPECT_EQ(log.back(), "execute 2");
}

TEST_F(StateMachineTest, AChangeInsideEnterRunsToCompletionAndTheLastEnteredStaysCurrent) {
    Add(1);
    Add(2, 3);  // entering 2 sends the machine to 3
    Add(3);
    fsm.SetInitState(1);
    fsm.ChangeState(2);
    // "exit 2" comes before "after nested 2" because state 2 is left while its own Enter is still
    // running.
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1", "exit 1", "enter 2", "exit 2", "enter 3",
                                             "after nested 2"}));
    // The outer change must not set the current state after Enter returns, or it would put 2 back
    // over 3.
    EXPECT_TRUE(fsm.CheckState(3));
    EXPECT_EQ(*fsm.GetState(2)->ExtraData(), "");
}

}  // namespace
