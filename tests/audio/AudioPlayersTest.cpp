// The music and sound players on the virtual clock, with the shipped clips and the recording
// backend: what played, when, and what is still playing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/audio/AudioComponent.h"
#include "framework/audio/MusicConfig.h"
#include "framework/audio/SoundConfig.h"
#include "framework/core/GameComponent.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

namespace {

using LW::MusicConfig;
using LW::SoundConfig;

// Gives each test its own recorder and audio component. Tests ask for clips through music() and
// sound(), let time pass with Frames or Advance, and then compare what the recorder saw with the
// state of the players.
class AudioPlayersTest : public gdtest::GameTest {
  protected:
    // The recorder is declared further down, but its initialiser runs before this body. It becomes
    // the audio device before the component is added, so whatever the players do at start-up
    // already goes to it.
    AudioPlayersTest() {
        gd::AudioDevice::Use(recorder);
        audio = LW::GameComponent::AddComponent<LW::AudioComponent>();
    }
    // This runs before the base fixture is torn down, so the device closes while the engine still
    // exists.
    ~AudioPlayersTest() override { gd::AudioDevice::Close(); }

    LW::MusicPlayer& music() { return *audio->MPlayer; }
    LW::SoundPlayer& sound() { return *audio->SPlayer; }
    size_t Sources(const std::string& clip) {
        // Looking up with find keeps a mere question from adding an empty pool, as operator[]
        // would; a clip without a pool counts as 0.
        auto it = sound().SoundDict.find(clip);
        return it == sound().SoundDict.end() ? 0 : it->second.size();
    }

    std::shared_ptr<gd::RecordingAudioBackend> recorder =
        std::make_shared<gd::RecordingAudioBackend>();
    LW::AudioComponent* audio = nullptr;
};

TEST_F(AudioPlayersTest, StartUpLogsAndCreatesBothPlayersThatSurviveSceneSwitches) {
    EXPECT_TRUE(Logged("声音组件加载完成"));
    ASSERT_TRUE(audio->MusicPlayer && audio->SoundPlayer);
    EXPECT_EQ(audio->MusicPlayer->name(), "MusicPlayer");
    EXPECT_EQ(audio->SoundPlayer->name(), "SoundPlayer");
    // No scene is switched here; belonging to the persistent scene is what the test takes as proof
    // of survival.
    auto* persistent = host.engine().persistentScene();
    EXPECT_EQ(audio->MusicPlayer->scene(), persistent);
    EXPECT_EQ(audio->SoundPlayer->scene(), persistent);
    EXPECT_EQ(music().Audio, audio);
    EXPECT_EQ(sound().Audio, audio);
}

TEST_F(AudioPlayersTest, OverlappingPlaysGrowThePoolAndAnIdleSourceIsReused) {
    // All three plays are requested before the clip arrives, so none can find an idle source and
    // each ends up with its own.
    for (int i = 0; i < 3; ++i) sound().PlaySound(SoundConfig::hit, false);
    EXPECT_EQ(Sources(SoundConfig::hit), 0u) << "clips arrive in a later frame";
    Frames(1);
    ASSERT_EQ(Sources(SoundConfig::hit), 3u);
    EXPECT_EQ(recorder->PlayingClips(), (std::vector<std::string>(3, SoundConfig::hit)));
    for (auto& s : sound().SoundDict[SoundConfig::hit])
        EXPECT_EQ(s->gameObject()->transform()->parent(), audio->SoundPlayer->transform());

    Advance(0.5);  // hit.wav is 0.3 s long
    EXPECT_TRUE(recorder->PlayingClips().empty());
    sound().PlaySound(SoundConfig::hit, false);
    auto& pool = sound().SoundDict[SoundConfig::hit];
    EXPECT_TRUE(pool[0]->isPlaying()) << "the first idle source plays at once";
    EXPECT_FALSE(pool[1]->isPlaying());
    Frames(3);
    EXPECT_EQ(Sources(SoundConfig::hit), 3u) << "nothing new was loaded";
    // Three overlapping plays and one reused source make 3 + 1 = 4 plays, while the pool stays at
    // 3.
    EXPECT_EQ(recorder->Plays(SoundConfig::hit).size(), 4u);

    // While the first is busy, a second play takes the next idle one.
    sound().PlaySound(SoundConfig::hit, false);
    EXPECT_TRUE(pool[1]->isPlaying());
}

TEST_F(AudioPlayersTest, SoundOffSilencesPlaysDelayedPlaysAndClipsStillOnTheirWay) {
    // This first play loads the clip and runs to its end, so the silence checked later cannot be
    // blamed on a clip that is still loading or a source that is busy.
    sound().PlaySound(SoundConfig::kick, false);
    Frames(1);
    Advance(0.5);
    // Requested while sound is on and due after 0.5 s. Only 0.2 s pass before the switch, so the
    // wait ends with sound already off, and the switch has to be obeyed at that moment too.
    sound().DelayPlaySound(SoundConfig::kick, 0.5f);
    Advance(0.2);
    sound().PlaySound(SoundConfig::withstand, false);  // its clip is still loading...
    audio->SoundSwitch(false);                         // ...when sound goes off
    sound().PlaySound(SoundConfig::kick, false);
    sound().DelayPlaySound(SoundConfig::kick, 0);
    Advance(1.0);
    EXPECT_EQ(recorder->Plays(SoundConfig::kick).size(), 1u)
        << "only the play before sound went off";
    EXPECT_TRUE(recorder->Plays(SoundConfig::withstand).empty());
    EXPECT_EQ(Sources(SoundConfig::withstand), 1u) << "the late clip is kept for later plays";

    audio->SoundSwitch(true);
    Frames(2);
    EXPECT_EQ(recorder->Plays().size(), 1u) << "switching on replays nothing";
    // The play is recorded without a frame step in between, which shows that it uses the source
    // kept from the late clip.
    sound().PlaySound(SoundConfig::withstand, false);
    EXPECT_EQ(recorder->Plays(SoundConfig::withstand).size(), 1u);
}

TEST_F(AudioPlayersTest, StopAllSoundStopsLoopingSourcesForGood) {
    sound().PlaySound(SoundConfig::countdown, true);
    Frames(1);
    Advance(5);
    ASSERT_EQ(recorder->PlayingClips(), std::vector<std::string>{SoundConfig::countdown});
    // Sound sources are stopped here, not paused as music is, so switching back on finds nothing
    // to resume.
    audio->SoundSwitch(false);
    EXPECT_TRUE(recorder->PlayingClips().empty());
    audio->SoundSwitch(true);
    Frames(1);
    EXPECT_TRUE(recorder->PlayingClips().empty());
}

TEST_F(AudioPlayersTest, DelaysAreZeroOrGameSeconds) {
    // Loads the clip and lets it end, so the timed plays below find an idle source and include no
    // loading time.
    sound().PlaySound(SoundConfig::hit, false);
    Frames(1);
    Advance(0.5);

    const long long frame = gd::Time::frameCount();
    sound().DelayPlaySound(SoundConfig::hit, 0);
    ASSERT_EQ(recorder->Plays(SoundConfig::hit).size(), 2u);
    EXPECT_EQ(recorder->Plays(SoundConfig::hit).back().frame, frame)
        << "delay 0 plays in the same frame";

    Advance(0.5);
    const double start = gd::Time::unscaledTime();
    sound().DelayPlaySound(SoundConfig::hit, 0.5f);
    // After 0.4 s the wait is not over, and after 0.4 + 0.2 = 0.6 s it is, so the play must fall
    // between the two checks.
    Advance(0.4);
    EXPECT_EQ(recorder->Plays(SoundConfig::hit).size(), 2u);
    Advance(0.2);
    ASSERT_EQ(recorder->Plays(SoundConfig::hit).size(), 3u);
    // A wait can end only when a frame runs, so the play may come late; the tolerance is 1/30 s
    // plus a little for rounding.
    EXPECT_NEAR(recorder->Plays(SoundConfig::hit).back().time - start, 0.5, 1.0 / 30 + 1e-6);

    // Game time, not real time: at half speed the wait takes twice as long.
    Advance(0.5);
    gd::Time::timeScale(0.5f);
    const double real = gd::Time::unscaledTime();
    sound().DelayPlaySound(SoundConfig::hit, 0.5f);
    Advance(1.2);
    ASSERT_EQ(recorder->Plays(SoundConfig::hit).size(), 4u);
    // At a time scale of 0.5, a wait of 0.5 game seconds takes 0.5 / 0.5 = 1.0 unscaled seconds.
    EXPECT_NEAR(recorder->Plays(SoundConfig::hit).back().time - real, 1.0, 1.0 / 30 + 1e-6);
}

TEST_F(AudioPlayersTest, MusicOffKeepsThePausedTrackAndOnResumesIt) {
    music().PlayMusic(MusicConfig::BGmain);
    Frames(1);
    ASSERT_TRUE(music().CurMusic);
    // The track's object is named after its clip, which is how the checks below tell which track
    // is current.
    EXPECT_EQ(music().CurMusic->gameObject()->name(), MusicConfig::BGmain);
    EXPECT_TRUE(music().CurMusic->loop());
    Advance(2);

    audio->MusicSwitch(false);
    EXPECT_TRUE(music().MusicStoped);
    // A request made while music is off neither plays nor replaces the paused track, so BGmain is
    // still the current one three frames later.
    music().PlayMusic(MusicConfig::BGBattle);
    Frames(3);
    ASSERT_TRUE(music().CurMusic);
    EXPECT_EQ(music().CurMusic->gameObject()->name(), MusicConfig::BGmain);
    EXPECT_TRUE(music().CurMusic->isPaused());
    EXPECT_TRUE(recorder->PlayingClips().empty());
    EXPECT_TRUE(recorder->Plays(MusicConfig::BGBattle).empty());

    audio->MusicSwitch(true);
    EXPECT_EQ(recorder->PlayingClips(), std::vector<std::string>{MusicConfig::BGmain});
    EXPECT_EQ(recorder->events().back().kind, gd::AudioEventKind::Resume);
    EXPECT_EQ(recorder->Plays(MusicConfig::BGmain).size(), 1u) << "resumed, not restarted";
}

TEST_F(AudioPlayersTest, ANewTrackReplacesTheOldOneAndAnEmptyNameStopsMusic) {
    music().PlayMusic(MusicConfig::BGmain);
    Frames(1);
    // A gd::Ref turns false once its object is destroyed, so it can still be tested later, when a
    // raw pointer would dangle.
    gd::Ref<gd::GameObject> first = music().CurMusic->gameObject();
    music().PlayMusic(MusicConfig::BGBattle);
    // The current track is cleared as soon as a new one is requested, so until the new clip
    // arrives there is none and callers must allow for that.
    EXPECT_FALSE(music().CurMusic);
    Frames(1);
    EXPECT_FALSE(first) << "the old track's object is destroyed";
    EXPECT_EQ(recorder->PlayingClips(), std::vector<std::string>{MusicConfig::BGBattle});

    music().PlayMusic("");
    Frames(1);
    EXPECT_FALSE(music().CurMusic);
    EXPECT_TRUE(recorder->PlayingClips().empty());
}

TEST_F(AudioPlayersTest, AClipArrivingAfterALaterRequestIsDropped) {
    // Both requested before either clip arrives: only the later one may ever sound.
    music().PlayMusic(MusicConfig::BGmain);
    music().PlayMusic(MusicConfig::BGBattle);
    Advance(3);
    EXPECT_EQ(recorder->PlayingClips(), std::vector<std::string>{MusicConfig::BGBattle});
    EXPECT_TRUE(recorder->Plays(MusicConfig::BGmain).empty());
    // A single child shows that the dropped clip left no object behind.
    EXPECT_EQ(audio->MusicPlayer->transform()->childCount(), 1);

    music().PlayMusic(MusicConfig::BGmain);
    // The empty name counts as the latest request, so it both stops the playing track and cancels
    // the one still loading.
    music().PlayMusic("");
    Advance(1);
    EXPECT_FALSE(music().CurMusic) << "no track was asked for last";
    EXPECT_TRUE(recorder->PlayingClips().empty());
}

TEST_F(AudioPlayersTest, MusicSwitchedOffWhileItsClipLoadsWaitsForTheSwitch) {
    music().PlayMusic(MusicConfig::BGmain);
    // Here the request comes before the switch, unlike a request made while music is off, so the
    // track is still created but kept silent. Switching on then starts it without another frame
    // step.
    audio->AudioSwitch(false);
    Frames(2);
    ASSERT_TRUE(music().CurMusic);
    EXPECT_TRUE(recorder->PlayingClips().empty());
    audio->AudioSwitch(true);
    EXPECT_EQ(recorder->PlayingClips(), std::vector<std::string>{MusicConfig::BGmain});
}

TEST_F(AudioPlayersTest, VolumesAreMasterTimesValueClampedToOne) {
    sound().PlaySound(SoundConfig::click, false);
    music().PlayMusic(MusicConfig::BGmain);
    Frames(1);
    // The product is what gets clamped, to the range 0 to 1: 2 x 0.75 = 1.5 becomes 1, 1 x -1
    // becomes 0, and 0.5 x 0.5 stays 0.25.
    const struct {
        float master, value, expected;
    } cases[] = {{1, 2, 1}, {1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {1, -1, 0}, {2, 0.75f, 1}};
    for (const auto& c : cases) {
        // The master is a plain field, so it is set before the SetVolume calls that multiply by
        // it.
        audio->AudioVolume = c.master;
        music().SetVolume(c.value);
        sound().SetVolume(c.value);
        EXPECT_FLOAT_EQ(music().MusicVolume, c.expected) << c.master << " x " << c.value;
        EXPECT_FLOAT_EQ(sound().SoundVolume, c.expected) << c.master << " x " << c.value;
        // The volume has to reach sources that already exist, not just the value stored in the
        // player.
        EXPECT_FLOAT_EQ(music().CurMusic->volume(), c.expected);
        EXPECT_FLOAT_EQ(sound().SoundDict[SoundConfig::click][0]->volume(), c.expected);
    }
}

TEST_F(AudioPlayersTest, MissingClipsAndEmptyNamesPlayNothingQuietly) {
    sound().PlaySound("no_such_sound.wav", false);
    sound().PlaySound("", false);
    music().PlayMusic("no_such_music.wav");
    Frames(3);
    EXPECT_TRUE(recorder->events().empty());
    // Neither the missing clip nor the empty name may leave an empty pool behind.
    EXPECT_TRUE(sound().SoundDict.empty());
    EXPECT_FALSE(music().CurMusic);
    // A missing clip may be logged, but not as an error.
    for (const auto& line : log->Lines()) EXPECT_NE(line.level, gd::LogLevel::Error) << line.text;
}

}  // namespace
