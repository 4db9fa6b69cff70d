// Audio sources and their backends: the recorder's clock, pausing, looping, the silent default,
// and the SDL_mixer channel rules (a paused channel is not "playing").
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// A mono 22050 Hz clip of `seconds` of a quiet tone.
std::shared_ptr<gd::AudioClip> ToneClip(const std::string& name, double seconds) {
    // The cast drops any part sample: 0.5 s gives 11025 samples and 0.1 s gives 2205.
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 22050));
    // A sawtooth 50 samples long: i % 50 runs from 0 to 49, so the values climb from -5000 to 4800
    // and drop back, 441 times a second and well inside the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>((i % 50) * 200 - 5000);
    std::string error;
    auto clip = gd::AudioClip::FromBytes(name, gd::EncodeWav16(samples, 22050, 1), error);
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed encode is
    // reported here and the null clip is still returned.
    EXPECT_TRUE(clip) << error;
    return clip;
}

class AudioSourceTest : public gdtest::EngineTest {
  protected:
    // The member initializer of `recorder` has already run when this body does, so the device gets
    // a live backend although the member is declared further down.
    AudioSourceTest() { gd::AudioDevice::Use(recorder); }
    // The device is reached through static calls and would outlast the test. This body runs before
    // the members and the base fixture are torn down, so the device is closed while both still
    // exist.
    ~AudioSourceTest() override { gd::AudioDevice::Close(); }

    gd::AudioSource* MakeSource(const std::string& name, double seconds, bool loop = false) {
        auto* source = gd::GameObject::Create(name)->AddComponent<gd::AudioSource>();
        source->clip(ToneClip(name, seconds));
        source->loop(loop);
        return source;
    }

    // Shared with the device, so a test can read the recorded events and voices through its own
    // pointer.
    std::shared_ptr<gd::RecordingAudioBackend> recorder =
        std::make_shared<gd::RecordingAudioBackend>();
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthAndPauseHoldsThePosition) {
    auto* source = MakeSource("blip", 0.5);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Advance(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Advance(2.0);    // paused time does not count
    source->Play();  // continues where it was paused
    EXPECT_TRUE(source->isPlaying());
    // Only played time counts: 0.2 s before the pause and 0.2 s now make 0.4 of 0.5 s. The next
    // 0.2 s passes the end.
    Advance(0.2);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.2);
    EXPECT_FALSE(source->isPlaying());

    std::vector<gd::AudioEventKind> kinds;
    for (const auto& e : recorder->events()) kinds.push_back(e.kind);
    // A Play on a paused source is recorded as Resume, and running out at the clip's end adds no
    // event.
    EXPECT_EQ(kinds, (std::vector{gd::AudioEventKind::Play, gd::AudioEventKind::Pause,
                                  gd::AudioEventKind::Resume}));
}

TEST_F(AudioSourceTest, PlayRestartsAFinishedOrPlayingClipFromTheStart) {
    auto* source = MakeSource("blip", 0.5);
    source->Play();
    Advance(0.3);
    source->Play();
    // Without a restart the position would be 0.6 s, past the 0.5 s end; with one it is 0.3 s.
    Advance(0.3);
    EXPECT_TRUE(source->isPlaying()) << "the second Play started over";
    Advance(0.3);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(recorder->Plays("blip").size(), 2u);
}

TEST_F(AudioSourceTest, LoopingPlaysUntilStopped) {
    auto* source = MakeSource("music", 0.5, true);
    source->Play();
    // Six times the clip's length, so a single pass would have ended long before.
    Advance(3.0);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, DisabledOrDestroyedSourcesAreSilent) {
    auto* source = MakeSource("blip", 0.5);
    source->gameObject()->SetActive(false);
    source->Play();
    EXPECT_TRUE(recorder->Plays().empty());
    EXPECT_TRUE(Logged("Can not play a disabled audio source"));

    source->gameObject()->SetActive(true);
    source->Play();
    // No time is advanced before the check, so the stop has to happen within the call itself.
    source->gameObject()->SetActive(false);  // deactivation stops the clip
    EXPECT_FALSE(source->isPlaying());

    source->gameObject()->SetActive(true);
    source->Play();
    // Playing the same source again must not leave it holding a second voice.
    EXPECT_EQ(recorder->voiceCount(), 1);
    gd::Object::Destroy(source->gameObject());
    // The count is read after a frame has run, so the test does not require Destroy to release the
    // voice at once.
    Frames(1);
    EXPECT_EQ(recorder->voiceCount(), 0) << "the voice goes back with the source";
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesThePlayingVoice) {
    auto* source = MakeSource("blip", 0.5);
    source->volume(2);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    source->volume(-1);
    EXPECT_FLOAT_EQ(source->volume(), 0);
    source->volume(0.25f);
    source->Play();
    EXPECT_FLOAT_EQ(recorder->Plays()[0].volume, 0.25f);
}

TEST(AudioDeviceTest, VirtualClockRunsSilentAndNeverFails) {
    // Drops any backend chosen earlier, so that Current() below has to pick one for this host.
    gd::AudioDevice::Close();
    gd::Host host(true);
    auto backend = gd::AudioDevice::Current();
    EXPECT_EQ(backend->name(), "null");
    auto* source = gd::GameObject::Create("s")->AddComponent<gd::AudioSource>();
    source->clip(ToneClip("s", 0.1));
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "the silent device keeps time like a real one";
    host.Advance(0.2);
    EXPECT_FALSE(source->isPlaying());
    // Done while the host is still alive, and keeps this backend from reaching later tests.
    gd::AudioDevice::Close();
}

// The real mixer on SDL's dummy driver: paused channels, channel growth.
TEST(MixerAudioBackendTest, PausedChannelIsNotPlayingAndChannelsGrow) {
    // SDL reads the variable when audio is initialized, so it must be set before Open. The last
    // argument replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a machine without a sound card still mixes
    std::string error;
    auto mixer = gd::MixerAudioBackend::Open(error);
    if (!mixer) GTEST_SKIP() << "no SDL audio: " << error;
    auto clip = ToneClip("tone", 2.0);
    std::vector<gd::VoiceId> voices;
    // SDL_mixer starts with 8 channels, so 40 voices held at once force the backend to allocate
    // more.
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->AcquireVoice("v"));
    EXPECT_GE(mixer->channelCount(), 40);
    for (size_t i = 0; i < voices.size(); ++i) {
        EXPECT_EQ(voices[i], static_cast<gd::VoiceId>(i)) << "one channel per voice";
    }
    // The last voice, number 39, lies on a channel that exists only after growth. Its clip lasts 2
    // s, so it does not run out between the checks.
    const gd::VoiceId v = voices.back();
    mixer->Play(v, clip, {});
    EXPECT_TRUE(mixer->IsPlaying(v));
    // SDL_mixer itself still counts a paused channel as playing, so the backend has to take the
    // pause into account.
    mixer->Pause(v);
    EXPECT_FALSE(mixer->IsPlaying(v));
    mixer->Resume(v);
    EXPECT_TRUE(mixer->IsPlaying(v));
    mixer->Stop(v);
    EXPECT_FALSE(mixer->IsPlaying(v));
    // The other 39 voices are still held, so the next request must get number 3 back rather than a
    // new channel.
    mixer->ReleaseVoice(voices[3]);
    EXPECT_EQ(mixer->AcquireVoice("again"), voices[3]) << "a freed channel is reused";

    // A clip loaded from a file plays from the file's bytes read when it first plays; one whose
    // file went meanwhile is logged and stays silent.
    const gdtest::TempDir dir("gd_mixer");
    const std::string wav = gd::EncodeWav16(std::vector<int16_t>(22050, 900), 22050, 1);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // Load reads them.
    std::ofstream((dir / "a.wav").string(), std::ios::binary) << wav;
    std::ofstream((dir / "b.wav").string(), std::ios::binary) << wav;
    auto fromFile = gd::AudioClip::Load((dir / "a.wav").string(), error);
    auto gone = gd::AudioClip::Load((dir / "b.wav").string(), error);
    ASSERT_TRUE(fromFile && gone) << error;
    // Removed only after both loads succeeded, so the failure can only show up when the clip is
    // played.
    std::filesystem::remove(dir / "b.wav");
    auto log = std::make_shared<gd::CaptureLogSink>();
    gd::Debug::AddSink(log);
    mixer->Play(v, fromFile, {});
    EXPECT_TRUE(mixer->IsPlaying(v));
    // This voice has not played anything yet, so no earlier sound can affect the check.
    mixer->Play(voices[0], gone, {});
    EXPECT_FALSE(mixer->IsPlaying(voices[0]));
    EXPECT_TRUE(log->Contains("b.wav"));
    // The sink was added to a shared list, so it is taken out again before later tests log
    // anything.
    gd::Debug::RemoveSink(log);
}

}  // namespace
