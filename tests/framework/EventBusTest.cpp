/*
 * Pins down how the event bus delivers a raise. Handlers append to a local vector or bump a
 * counter, so one comparison shows which of them ran, in what order and with what value. Each bus
 * test builds its own EventComponent, so no registration carries over to the next. Handlers sit
 * under an integer id, and the argument types given to Add must match those given to Run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/event/EventComponent.h"
#include "framework/event/EventId.h"

namespace gdtest {
namespace {

using LW::EventComponent;
using LW::EventId;

TEST(EventIds, CountUpFromZeroInTheirOrder) {
    EXPECT_EQ(EventId::PitchOnEquip(), 0);
    EXPECT_EQ(EventId::AutoEquipMent(), 1);
    EXPECT_EQ(EventId::BattleResult(), 2);
    EXPECT_EQ(EventId::NoviceGuide(), 3);
    EXPECT_EQ(EventId::RestoreNoviceGuide(), 4);
    EXPECT_EQ(EventId::StartGame(), 5);
    EXPECT_EQ(EventId::UpdateEquip(), 6);
}

TEST(EventBus, HandlersRunInRegistrationOrderAndDuplicatesRunTwice) {
    EventComponent bus;
    std::vector<std::string> ran;
    auto a = [&] { ran.push_back("a"); };
    bus.Add(EventId::StartGame(), a);
    bus.Add(EventId::StartGame(), [&] { ran.push_back("b"); });
    bus.Add(EventId::StartGame(), a);
    bus.Run(EventId::StartGame());
    EXPECT_THAT(ran, ::testing::ElementsAre("a", "b", "a"));
    bus.Run(EventId::BattleResult());  // nobody listens: nothing happens
    EXPECT_EQ(ran.size(), 3u);
}

TEST(EventBus, OneArgumentFormsCarryTheirValue) {
    EventComponent bus;
    std::vector<int> steps;
    bus.Add<int>(EventId::NoviceGuide(), [&](int s) { steps.push_back(s); });
    bus.Add<int>(EventId::NoviceGuide(), [&](int s) { steps.push_back(s * 10); });
    bus.Run<int>(EventId::NoviceGuide(), 1);
    EXPECT_THAT(steps, ::testing::ElementsAre(1, 10));
    std::string got;
    // The id 99 lies outside the 0 to 6 checked above. Run names its types explicitly, so the
    // literal "x" is converted to the std::string that the handler was registered with.
    bus.Add<int, std::string>(99, [&](int n, std::string s) { got = std::to_string(n) + s; });
    bus.Run<int, std::string>(99, 7, "x");
    EXPECT_EQ(got, "7x");
}

TEST(EventBus, RemoveDropsEveryHandlerOfTheIdAndAddingAgainStartsAfresh) {
    EventComponent bus;
    int board = 0, model = 0;
    bus.Add(EventId::AutoEquipMent(), [&] { ++board; });
    bus.Add(EventId::AutoEquipMent(), [&] { ++model; });
    bus.Remove(EventId::AutoEquipMent());  // one subscriber going silences the other too
    bus.Run(EventId::AutoEquipMent());
    EXPECT_EQ(board + model, 0);
    bus.Remove(EventId::UpdateEquip());  // nothing registered: nothing happens
    bus.Add(EventId::AutoEquipMent(), [&] { ++model; });
    bus.Run(EventId::AutoEquipMent());
    // Only the handler added after the removal counts: 1, where a surviving old one would have
    // made it 2.
    EXPECT_EQ(model, 1);
    EXPECT_EQ(bus.HandlerCount(EventId::AutoEquipMent()), 1u);
}

TEST(EventBus, AFormMismatchFailsAtThatHandlerAfterTheEarlierOnesRan) {
    EventComponent bus;
    std::vector<std::string> ran;
    bus.Add(EventId::StartGame(), [&] { ran.push_back("first"); });
    // Add accepts a second form under the same id; the types are compared only when the walk
    // reaches the handler, so "first" has already run by the time of the throw.
    bus.Add<int>(EventId::StartGame(), [&](int) { ran.push_back("int"); });
    bus.Add(EventId::StartGame(), [&] { ran.push_back("third"); });
    EXPECT_THROW(bus.Run(EventId::StartGame()), LW::InvalidCastException);
    EXPECT_THAT(ran, ::testing::ElementsAre("first"));
}

TEST(EventBus, AnErrorInAHandlerStopsTheRaiseAndReachesTheCaller) {
    EventComponent bus;
    int after = 0;
    bus.Add(EventId::StartGame(), [] { throw std::runtime_error("handler failed"); });
    bus.Add(EventId::StartGame(), [&] { ++after; });
    EXPECT_THROW(bus.Run(EventId::StartGame()), std::runtime_error);
    EXPECT_EQ(after, 0);
}

TEST(EventBus, RemovingTheIdDuringItsRaiseFinishesTheWalkItStarted) {
    EventComponent bus;
    int second = 0;
    // The first handler drops the very list it is being called from. The raise under way still
    // reaches the second handler, and the next raise finds nobody, so second stays at 1.
    bus.Add(EventId::StartGame(), [&] { bus.Remove(EventId::StartGame()); });
    bus.Add(EventId::StartGame(), [&] { ++second; });
    bus.Run(EventId::StartGame());
    EXPECT_EQ(second, 1);
    bus.Run(EventId::StartGame());
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace gdtest
