/*
 * Tests the parts that ad slots inherit from BaseMobile: the weighted choice of a placement,
 * fail-over, the timed step, latency buckets, the pending callback and the registry. InIt hands a
 * slot its section and event sink, GetPlacementid then picks a candidate and stores it in network,
 * and RemovePlacementid shrinks the candidate list or restores it. OnUpdate depends on that
 * choice, because the duration of the timed step comes from network. Draws() fixes the random
 * values where a test needs a known result.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "services/SlotFixture.h"

namespace gdtest {
namespace {

// Adds nothing to the base, but gives the registry a class of its own to file the slot under.
class PlainSlot : public LW::BaseMobile {};

// Fails during InIt, the point at which AddComponent has to give up and leave nothing registered.
class ThrowingSlot : public LW::BaseMobile {
  public:
    void InIt(std::shared_ptr<LW::AdCommon>, LW::IAdEvent*) override {
        throw std::runtime_error("broken");
    }
};

class SlotBase : public SlotTest {
  protected:
    // InIt is called directly and the registry is not involved, so tests that use this helper must
    // call OnUpdate on the slot themselves.
    std::shared_ptr<PlainSlot> Slot(std::vector<Candidate> candidates) {
        auto slot = std::make_shared<PlainSlot>();
        slot->InIt(MakeSection(std::move(candidates)), &sink);
        return slot;
    }
};

// The expected names follow one rule: scale the draw by the total weight and take the first
// candidate whose running sum reaches it, with negative weights counted as 0.
TEST_F(SlotBase, WeightedChoiceFollowsTheRunningSums) {
    struct Case {
        std::vector<int> weights;
        float draw;
        std::string chosen;
    };
    // For {1, 0, 3} the total is 4 and the sums are 1, 1, 4. Draw 0.25 gives 1.0, which the first
    // sum still reaches, so "a" wins; 0.2501 gives 1.0004 and goes on to "c". The sum of "b" never
    // exceeds that of "a", so "b" cannot win. For {-2, 5} the sums are 0 and 5, so "a" wins on
    // draw 0 alone.
    const Case cases[] = {
        {{1, 0, 3}, 0.0f, "a"},    {{1, 0, 3}, 0.1f, "a"},  {{1, 0, 3}, 0.25f, "a"},
        {{1, 0, 3}, 0.2501f, "c"}, {{1, 0, 3}, 0.9f, "c"},  {{1, 0, 3}, 1.0f, "c"},
        {{-2, 5}, 0.0f, "a"},      {{-2, 5}, 1e-6f, "b"},   {{-2, 5}, 1.0f, "b"},
        {{0}, 0.7f, "a"},          {{-4}, 0.7f, "a"},  // a single candidate whatever its weight
        {{0, 0}, 0.0f, ""},        {{-1, 0, -3}, 0.5f, ""},  // nothing weighs: no placement
    };
    for (const auto& c : cases) {
        std::vector<Candidate> cands;
        for (std::size_t i = 0; i < c.weights.size(); ++i)
            cands.push_back({std::string(1, char('a' + i)), c.weights[i]});
        // A new slot for each case keeps network null until the first choice, which the check for
        // an empty result relies on.
        auto slot = Slot(cands);
        Draws({c.draw});
        EXPECT_EQ(slot->GetPlacementid(), c.chosen)
            << ::testing::PrintToString(c.weights) << " r=" << c.draw;
        if (c.chosen.empty())
            EXPECT_EQ(slot->network, nullptr);  // `network` keeps its previous value (none)
        else
            EXPECT_EQ(slot->network->placementid, c.chosen);
    }
}

TEST_F(SlotBase, SecondCandidateOfWeightZeroIsNeverChosenByTheEngineDraw) {
    // The fixed seed makes the run repeatable. No Draws() call is made here, so the values come
    // from the engine's own generator.
    gd::Random::InitState(7);
    auto slot = Slot({{"a", 1}, {"b", 0}, {"c", 3}});
    int counts[3] = {};
    // Placements are named by one letter, and its distance from 'a' is the index. Taking [0] needs
    // a non-empty name, which the positive total weight of 4 ensures.
    for (int i = 0; i < 2000; ++i) counts[slot->GetPlacementid()[0] - 'a']++;
    EXPECT_EQ(counts[1], 0);
    // A weight of 1 in 4 gives 500 of 2000 draws on average; the limits leave 150 on either side.
    EXPECT_GT(counts[0], 350);  // about a quarter
    EXPECT_LT(counts[0], 650);
}

TEST_F(SlotBase, FailOverDrawsAmongTheRestThenTheWholeSectionAgain) {
    auto slot = Slot({{"a", 1}, {"b", 1}, {"c", 1}});
    Draws({0.1f});
    EXPECT_EQ(slot->GetPlacementid(), "a");
    EXPECT_EQ(slot->networks().size(), 3u);
    // The return value is the number of candidates still in play, which tells the caller whether
    // there is anything left to fail over to.
    EXPECT_EQ(slot->RemovePlacementid("a"), 2);
    EXPECT_EQ(slot->GetPlacementid(), "b");  // 0.1 of the remaining b, c
    EXPECT_EQ(slot->RemovePlacementid("b"), 1);
    Draws({0.0f});
    EXPECT_EQ(slot->GetPlacementid(), "c");
    // An unknown name removes nothing, so the count stays at 1.
    EXPECT_EQ(slot->RemovePlacementid("nope"), 1);
    // Without an argument the call restores the full section, so the next choice has three
    // candidates again.
    slot->RemovePlacementid();  // a success
    EXPECT_EQ(slot->GetPlacementid(), "a");
    EXPECT_EQ(slot->networks().size(), 3u);
    EXPECT_EQ(slot->RemovePlacementid("c"), 2);
    EXPECT_EQ(slot->RemovePlacementid("a"), 1);
    EXPECT_EQ(slot->RemovePlacementid("b"), 0);
    EXPECT_EQ(slot->GetPlacementid(), "a");  // refilled from the section once empty
}

TEST_F(SlotBase, EmptyOrDisabledSectionsGiveNoPlacement) {
    auto empty = Slot({});
    EXPECT_EQ(empty->GetPlacementid(), "");
    EXPECT_EQ(empty->network, nullptr);

    auto disabled = std::make_shared<PlainSlot>();
    // With a disabled section InIt keeps neither the section nor the sink, so both getters return
    // null afterwards.
    disabled->InIt(MakeSection({{"a"}}, 1, false), &sink);
    EXPECT_EQ(disabled->adcom, nullptr);
    EXPECT_EQ(disabled->adEvent(), nullptr);
    EXPECT_EQ(disabled->GetPlacementid(), "");

    auto none = std::make_shared<PlainSlot>();
    none->InIt(nullptr, &sink);
    EXPECT_EQ(none->adcom, nullptr);
    EXPECT_EQ(none->GetPlacementid(), "");
}

TEST_F(SlotBase, UpdateDataSwapsTheSectionButNotTheCandidates) {
    auto slot = Slot({{"a"}});
    EXPECT_EQ(slot->GetPlacementid(), "a");
    auto before = slot->adcom;
    slot->UpdateData(MakeSection({}));  // an empty list is ignored
    EXPECT_EQ(slot->adcom, before);
    slot->UpdateData(nullptr);
    EXPECT_EQ(slot->adcom, before);
    auto next = MakeSection({{"x"}}, 1, false);  // enable is not consulted
    slot->UpdateData(next);
    EXPECT_EQ(slot->adcom, next);
    EXPECT_EQ(slot->GetPlacementid(), "a");  // the old candidates until the list empties
    // Restoring the list reads the section set by UpdateData, and this is the moment when "x"
    // replaces "a".
    slot->RemovePlacementid();
    EXPECT_EQ(slot->GetPlacementid(), "x");
}

TEST_F(SlotBase, TimedStepRunsWhenTheDurationHasAccumulated) {
    host.engine().targetFrameRate(4);  // steps of exactly 0.25 s
    struct Case {
        int duration;
        std::vector<long long> runFrames;  // frames (1-based) in which the step ran, within 81
    };
    const Case cases[] = {
        {10, {40, 80}}, {0, {}},  // every frame: checked below
    };
    for (const auto& c : cases) {
        auto slot = Slot({{"a", 1, c.duration}});
        // The choice has to come first: network is null until then, and the duration is read from
        // it.
        slot->GetPlacementid();
        std::vector<long long> ran;
        long long frame = 0;
        // The lambda holds frame by reference, so it records the frame in which the step runs.
        // That is why frame is declared outside the loop.
        slot->UpdateAction = [&] { ran.push_back(frame); };
        for (frame = 1; frame <= 81; ++frame) {
            Frames(1);
            slot->OnUpdate();
        }
        if (c.duration == 0) {
            EXPECT_EQ(ran.size(), 81u);
        } else {
            EXPECT_EQ(ran, c.runFrames) << c.duration;
        }
        // For 10 s the step runs after 40 frames of 0.25 s and the time starts again from 0. Frame
        // 81 is one frame after the second run, so 0.25 is left. With duration 0 the time is
        // cleared on every frame.
        EXPECT_FLOAT_EQ(slot->refreshTime(), c.duration == 0 ? 0.0f : 0.25f);
    }
}

TEST_F(SlotBase, LatencyBucketEdges) {
    struct Case {
        double ms;
        const char* bucket;
    };
    // A bucket includes its lower bound and excludes its upper one, so 300 already belongs to
    // s300-1000. A negative time falls into the first bucket. Naming Case in the first element
    // fixes the type of the list for the bare braces after it.
    for (const Case& c : {Case{0, "s0-300"},
                          {299.9, "s0-300"},
                          {300, "s300-1000"},
                          {999.99, "s300-1000"},
                          {1000, "s1000-2000"},
                          {1999.9, "s1000-2000"},
                          {2000, "s2000-5000"},
                          {4999.9, "s2000-5000"},
                          {5000, "s5000-10000"},
                          {9999.9, "s5000-10000"},
                          {10000, "s10000"},
                          {3.6e6, "s10000"},
                          {-5, "s0-300"}})
        EXPECT_EQ(LW::BaseMobile::LatencyBucket(c.ms), c.bucket) << c.ms;

    // Measured against game time.
    auto slot = Slot({{"a"}});
    Advance(2.5);
    // The argument is the time of the request in seconds. Subtracting 1.5 gives a difference of
    // 1500 ms, and a request at 0 gives the full 2500 ms.
    const float now = static_cast<float>(gd::Time::time());
    EXPECT_EQ(slot->reqTimeDiffToStr(now), "s0-300");
    EXPECT_EQ(slot->reqTimeDiffToStr(now - 1.5f), "s1000-2000");
    EXPECT_EQ(slot->reqTimeDiffToStr(0), "s2000-5000");
}

TEST_F(SlotBase, PendingCallbackRunsOnceAndANewRequestFromInsideItSurvives) {
    auto slot = Slot({{"a"}});
    std::vector<std::string> calls;
    // The pending callback has to be taken out before it is called. If it were cleared after the
    // call, the one registered from inside would be lost and the second push would find nothing.
    slot->eventBAd([&](bool v) {
        calls.push_back(std::string("first ") + (v ? "true" : "false"));
        slot->eventBAd(
            [&](bool w) { calls.push_back(std::string("second ") + (w ? "true" : "false")); });
    });
    slot->eventPush(true);
    slot->eventPush(false);
    slot->eventPush(true);  // nothing pending any more
    EXPECT_EQ(calls, (std::vector<std::string>{"first true", "second false"}));
}

TEST_F(SlotBase, RegistryHoldsOneSlotPerClass) {
    auto section = MakeSection({{"a"}});
    auto first = LW::MobileComponent::AddComponent<PlainSlot>(section, &sink);
    ASSERT_TRUE(first);
    // The class is already registered, so the existing slot comes back and the new section and the
    // null sink are ignored.
    auto second = LW::MobileComponent::AddComponent<PlainSlot>(MakeSection({{"b"}}), nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->adcom, section);
    EXPECT_EQ(first->adEvent(), &sink);
    EXPECT_EQ(LW::MobileComponent::GetComponent<PlainSlot>(), first);

    // The exception from InIt does not leave AddComponent: it is logged with its text, the caller
    // gets null and no entry remains.
    EXPECT_EQ(LW::MobileComponent::AddComponent<ThrowingSlot>(section, &sink), nullptr);
    EXPECT_EQ(LW::MobileComponent::GetComponent<ThrowingSlot>(), nullptr);
    EXPECT_TRUE(Logged("failed to start: broken"));

    int steps = 0;
    first->UpdateAction = [&] { ++steps; };
    first->GetPlacementid();
    // With duration 0 a single update is enough to run the step, so no engine time has to pass.
    first->network->duration = 0;
    LW::MobileComponent::OnUpdate();
    EXPECT_EQ(steps, 1);

    LW::MobileComponent::RemoveComponent<PlainSlot>();
    EXPECT_EQ(LW::MobileComponent::GetComponent<PlainSlot>(), nullptr);
    // The test still holds the slot through first, but the registry no longer updates it, so steps
    // stays at 1.
    LW::MobileComponent::OnUpdate();
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(LW::MobileComponent::count(), 0);
}

}  // namespace
}  // namespace gdtest
