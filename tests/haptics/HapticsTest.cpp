// The haptics service and the game's vibration component on the virtual clock, with the
// recording device.
#include <gtest/gtest.h>

#include <memory>

#include "framework/core/GameComponent.h"
#include "framework/haptics/VibrationComponent.h"
#include "platform/engine/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/haptics/RecordingHapticsBackend.h"
#include "support/EngineFixture.h"

namespace {

// The haptics service is static, so it is reset on both sides of each test. The reset on
// destruction also matters because the stopped callback captures this fixture.
class HapticsTest : public gdtest::GameTest {
  protected:
    HapticsTest() {
        gd::Haptics::Reset();
        // Member initialisers run before the constructor body, so device and stopped are ready
        // here although they are declared further down.
        gd::Haptics::Use(device);
        stoppedId = gd::Haptics::AddPlaybackStopped([this] { ++stopped; });
    }
    ~HapticsTest() override { gd::Haptics::Reset(); }

    std::shared_ptr<gd::RecordingHapticsBackend> device =
        std::make_shared<gd::RecordingHapticsBackend>();
    int stopped = 0;
    int stoppedId = 0;
};

TEST_F(HapticsTest, SwitchedOffNothingVibratesSwitchedOnThePulseLasts80ms) {
    auto* vibration = LW::GameComponent::AddComponent<LW::VibrationComponent>();
    EXPECT_TRUE(Logged("震动组件初始化"));

    vibration->SetHapticsActive(false);
    vibration->Play(0.27f, 0.27f, 0.08f);
    Advance(0.5);
    EXPECT_TRUE(device->events().empty());
    EXPECT_EQ(stopped, 0);

    vibration->SetHapticsActive(true);
    vibration->Play(0.27f, 0.27f, 0.08f);
    ASSERT_EQ(device->events().size(), 1u);
    EXPECT_FLOAT_EQ(device->events()[0].amplitude, 0.27f);
    EXPECT_FLOAT_EQ(device->events()[0].frequency, 0.27f);
    EXPECT_NEAR(device->events()[0].seconds, 0.08, 1e-6);
    EXPECT_TRUE(gd::Haptics::isPlaying());
    Frames(3);  // the clock has reached 0.067 s
    EXPECT_TRUE(gd::Haptics::isPlaying());
    // The 0.08 s pulse ends between the two readings, so it is still playing at the first and over
    // at the second.
    Frames(1);  // 0.1 s
    EXPECT_FALSE(gd::Haptics::isPlaying());
    EXPECT_EQ(stopped, 1) << "the playback-stopped notice came once";
}

TEST_F(HapticsTest, WithoutADurationOneEmphasisPulsePlays) {
    auto* vibration = LW::GameComponent::AddComponent<LW::VibrationComponent>();
    vibration->Play(0.5f, 0.5f);
    Advance(0.5);
    ASSERT_EQ(device->events().size(), 1u);
    EXPECT_DOUBLE_EQ(device->events()[0].seconds, gd::Haptics::kEmphasisSeconds);
    EXPECT_FLOAT_EQ(device->events()[0].amplitude, 0.5f);
}

TEST_F(HapticsTest, LevelAndFrequencyShiftApplyToEverythingPlayedWithinRange) {
    auto* vibration = LW::GameComponent::AddComponent<LW::VibrationComponent>();
    // Amplitude is multiplied by the level, frequency is added to the shift, and both are clamped
    // to 0..1. Second row: 0.4 * 0.5 = 0.2 and 0.5 + 0.2 = 0.7. Third row: 1.5 and 1.4 both become
    // 1. Last row: 0.5 - 1 becomes 0.
    const struct {
        float level, shift, amplitude, frequency;
        float expectAmplitude, expectFrequency;
    } cases[] = {
        {1, 0, 0.27f, 0.27f, 0.27f, 0.27f},
        {0.5f, 0.2f, 0.4f, 0.5f, 0.2f, 0.7f},
        {3, 0.9f, 0.5f, 0.5f, 1, 1},
        {1, -1, 0.5f, 0.5f, 0.5f, 0},
    };
    for (const auto& c : cases) {
        vibration->clipLevel(c.level);
        vibration->clipFrequencyShift(c.shift);
        vibration->Play(c.amplitude, c.frequency, 0.05f);
        ASSERT_FALSE(device->events().empty());
        // Each Play adds to the same recording, so the last event belongs to this row.
        EXPECT_FLOAT_EQ(device->events().back().amplitude, c.expectAmplitude) << c.level;
        EXPECT_FLOAT_EQ(device->events().back().frequency, c.expectFrequency) << c.shift;
    }
}

TEST_F(HapticsTest, PresetsStepThroughTheirPatternOnTheClock) {
    auto* vibration = LW::GameComponent::AddComponent<LW::VibrationComponent>();
    const auto& pattern = gd::PresetPattern(gd::HapticPresetType::Failure);
    double total = 0;
    int pulses = 0;
    for (const auto& s : pattern) {
        total += s.seconds;
        // Steps with zero amplitude are pauses: they take time but send nothing to the device.
        pulses += s.amplitude > 0 ? 1 : 0;
    }
    const double start = gd::Time::unscaledTime();
    vibration->Play(gd::HapticPresetType::Failure);
    // The margin lets the last step finish, so the stopped notice has arrived by the time it is
    // counted.
    Advance(total + 0.1);
    ASSERT_EQ(static_cast<int>(device->events().size()), pulses);
    for (size_t i = 1; i < device->events().size(); ++i)
        EXPECT_GT(device->events()[i].time, device->events()[i - 1].time)
            << "pulses follow one another";
    // Event times are on the device's clock, so the start is subtracted before comparing with the
    // pattern's length.
    EXPECT_LT(device->events().back().time - start, total);
    // One notice for the whole pattern, not one per pulse.
    EXPECT_EQ(stopped, 1);
}

TEST_F(HapticsTest, SwitchingOffMidPatternStopsTheDeviceAndNotifies) {
    gd::Haptics::PlayConstant(1, 1, 2);
    Advance(0.2);
    // Compared as a difference because the device may have been told to stop before this point.
    const int stopsBefore = device->stops();
    gd::Haptics::hapticsEnabled(false);
    EXPECT_FALSE(gd::Haptics::isPlaying());
    EXPECT_GT(device->stops(), stopsBefore);
    EXPECT_EQ(stopped, 1);
    // Runs past the pulse's natural end at 2 s, which must not raise a second notice.
    Advance(3);
    EXPECT_EQ(stopped, 1);
}

TEST_F(HapticsTest, EndUnsubscribesFromThePlaybackStoppedNotice) {
    int calls = 0;
    // An independent subscriber shows that the notice is still sent after the component has gone.
    const int id = gd::Haptics::AddPlaybackStopped([&calls] { ++calls; });
    LW::GameComponent::AddComponent<LW::VibrationComponent>();
    LW::GameComponent::RemoveComponent<LW::VibrationComponent>();  // End; the component is freed
    gd::Haptics::PlayEmphasis(1, 1);
    Advance(0.2);  // would call into the freed component if End had not unsubscribed
    EXPECT_EQ(calls, 1);
    // The callback refers to the local calls, so it is removed before that goes out of scope.
    gd::Haptics::RemovePlaybackStopped(id);
}

}  // namespace
