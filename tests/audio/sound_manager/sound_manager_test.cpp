/*
 * Drives AudioManager2 through its public calls and checks what its music, effect and voice
 * sources then do. Volumes and the loop flag are kept in the player_keys store, so tests write
 * keys directly or go through the manager and compare the two sides. Effects and voices come from
 * pools that reuse sources once a cap is reached. Fades and loop ranges advance with engine
 * frames, so those tests step the engine by fixed times and compare with values worked out by
 * hand.
 */
#include "audio/sound_manager.h"
#include "core/player_keys.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/time/time.h"
#include "sound_fixture.h"

namespace {

TEST_F(SoundTest, WithNoStoredSettingsMusicIsQuieterThanEffectsAndLoops) {
    EXPECT_FLOAT_EQ(Manager().musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(Manager().sfxVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Manager().voiceVolume(), 0.5f);
    EXPECT_TRUE(Manager().bgmISLOOP());
    Manager().PlayBGMusic(Clip("theme", 5), false);
    EXPECT_FLOAT_EQ(Manager().musicSource()->volume(), 0.3f);
    EXPECT_TRUE(Manager().musicSource()->loop());
    // A volume of -1 asks for the stored effect volume, here the default of 0.5; a volume such as
    // 0.1 is used as given.
    Manager().PlaySFX("confirmMenu", "", -1.0f);
    ASSERT_EQ(Manager().audioSourcesSFX().size(), 1u);
    EXPECT_FLOAT_EQ(Manager().audioSourcesSFX()[0]->volume(), 0.5f);
}

TEST_F(SoundTest, MadeOnFirstUseItHasItsOwnMusicSourceAndPlaysAtOnce) {
    EXPECT_EQ(eng::FindFirstObjectByType<AudioManager2>(), nullptr);
    AudioManager2* m = AudioManager2::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(AudioManager2::Instance(), m);
    EXPECT_EQ(m->gameObject().name(), "AudioManager2");
    ASSERT_NE(m->musicSource(), nullptr);
    EXPECT_EQ(m->gameObject().GetComponent<eng::AudioSource>(), m->musicSource());
    m->PlayBGMusic(Clip("theme", 5), false);
    EXPECT_TRUE(m->musicSource()->isPlaying());
}

TEST_F(SoundTest, VolumesAreReadFromTheStoreAtEachUse) {
    AudioManager2& m = Manager();
    // The keys are set behind the manager's back after it was made, so a volume remembered from
    // its creation would fail the checks.
    player_keys::kMusicVolume.Set(0.8f);
    player_keys::kSfxVolume.Set(0.25f);
    player_keys::kBgmIsLoop.Set(0.0f);
    m.PlayBGMusic(Clip("theme", 5), false);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.8f);
    EXPECT_FALSE(m.musicSource()->loop());
    m.PlaySFX("confirmMenu", "", -1.0f);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.25f);
    // Stored values are outside input: out of range is clamped.
    player_keys::kMusicVolume.Set(7.0f);
    player_keys::kVoicesVolume.Set(-1.0f);
    EXPECT_FLOAT_EQ(m.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(m.voiceVolume(), 0.0f);
    player_keys::kBgmIsLoop.Set(0.5f);  // only exactly 1 loops
    EXPECT_FALSE(m.bgmISLOOP());
}

// Every volume the music source takes, frame by frame, while time is scaled to 0.
std::vector<float> VolumesDuringFade(eng::Engine& engine, AudioManager2& m, int frames) {
    // The list opens with the present volume and grows only when the volume changes. Frames that
    // leave it alone add nothing, so the caller may run more frames than the fade needs.
    std::vector<float> v{m.musicSource()->volume()};
    for (int i = 0; i < frames; ++i) {
        engine.Frame(0.125f);
        if (v.back() != m.musicSource()->volume()) v.push_back(m.musicSource()->volume());
    }
    return v;
}

TEST_F(SoundTest, FadeRunsOnUnscaledTimeOutAndBackIn) {
    AudioManager2& m = Manager();
    m.ChangeBGMusicVolume(0.5f);
    auto first = Clip("first", 10);
    auto second = Clip("second", 10);
    m.PlayBGMusic(first, false);
    eng::Time::SetTimeScale(0.0f);
    engine_->Frame(0.125f);
    m.PlayBGMusic(second, true);
    // 0.3 s down from 30 percent, then up from silence to about 30 percent, then full volume.
    const std::vector<float> expected{0.15f, 0.0875f, 0.025f, 0.0f, 0.0625f, 0.125f, 0.5f};
    // Thirty percent of 0.5 is 0.15. Falling that far in 0.3 s takes 0.0625 off in each 0.125 s
    // frame: 0.15, 0.0875, 0.025. The clip then changes at 0 and the volume climbs by the same
    // step to 0.125; the next step would pass 0.15, so it jumps to the full 0.5.
    const auto got = VolumesDuringFade(*engine_, m, 12);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(m.GetBgmClip(), second);
    EXPECT_TRUE(m.musicSource()->isPlaying());
    EXPECT_TRUE(m.musicSource()->loop());

    m.PlayBGMusic(second, true);  // the same clip, playing: nothing changes
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.5f);
    // A fade started by mistake would show only as frames pass.
    engine_->RunFrames(3, 0.125f);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.5f);
}

TEST_F(SoundTest, AFadeFromSilenceOnlyFadesInAndAFadeToNothingStops) {
    AudioManager2& m = Manager();
    m.ChangeBGMusicVolume(0.5f);
    eng::Time::SetTimeScale(0.0f);
    engine_->Frame(0.125f);
    auto theme = Clip("theme", 10);
    m.PlayBGMusic(theme, true);  // nothing held yet: no fade down
    const std::vector<float> in{0.0f, 0.0625f, 0.125f, 0.5f};
    auto got = VolumesDuringFade(*engine_, m, 6);
    ASSERT_EQ(got.size(), in.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], in[i], 1e-6f) << i;
    EXPECT_EQ(m.GetBgmClip(), theme);
    EXPECT_TRUE(m.musicSource()->isPlaying());

    m.PlayBGMusic(nullptr, true);
    // No 0 ends this list: when the fade down is over the source is stopped and its clip let go,
    // while the volume stays at the last step.
    const std::vector<float> out{0.15f, 0.0875f, 0.025f};
    got = VolumesDuringFade(*engine_, m, 6);
    ASSERT_EQ(got.size(), out.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], out[i], 1e-6f) << i;
    EXPECT_EQ(m.GetBgmClip(), nullptr);
    EXPECT_FALSE(m.musicSource()->isPlaying());
}

TEST_F(SoundTest, StopDuringAFadeStaysStopped) {
    AudioManager2& m = Manager();
    m.PlayBGMusic(Clip("first", 10), false);
    m.PlayBGMusic(Clip("second", 10), true);
    // One frame of 1/60 s is well inside the 0.3 s fade, so the stop arrives while the second clip
    // is still waiting.
    engine_->Frame(1.0f / 60);
    m.StopBGM();
    // Long enough for the fade to have finished and started the second clip, had the stop not
    // cancelled it.
    engine_->RunFrames(60);
    EXPECT_FALSE(m.musicSource()->isPlaying());
    EXPECT_EQ(m.musicSource()->time(), 0.0f);
}

TEST_F(SoundTest, EffectsPoolIsCappedAtSixAndReusesIdleSources) {
    AudioManager2& m = Manager();
    // No frame runs between the calls, so none of the six sources can fall idle and each call
    // needs a new one.
    for (int i = 0; i < 6; ++i) m.PlaySFX("confirmMenu", "", -1.0f);
    EXPECT_EQ(m.audioSourcesSFX().size(), 6u);
    EXPECT_EQ(PlayingEffects(), 6);
    // All busy: the first source is stopped and handed out again.
    eng::AudioSource* taken = m.GetAudioSourceSFX();
    EXPECT_EQ(taken, m.audioSourcesSFX()[0]);
    EXPECT_FALSE(taken->isPlaying());
    // Five sources are busy and the first was just stopped, so this effect takes that one and cuts
    // off no other.
    m.PlaySFX("confirmMenu", "", -1.0f);
    EXPECT_EQ(m.audioSourcesSFX().size(), 6u);
    EXPECT_EQ(PlayingEffects(), 6);

    engine_->RunFrames(150);  // the 2 s effects end
    EXPECT_EQ(PlayingEffects(), 0);
    m.PlaySFX("confirmMenu", "", -1.0f);
    EXPECT_TRUE(m.audioSourcesSFX()[0]->isPlaying());
    EXPECT_EQ(m.audioSourcesSFX().size(), 6u);

    // Voices have their own pool and cap: the third and fourth request get sources that are
    // already in use.
    m.SetAudioSourceVoiceMax(2);
    for (int i = 0; i < 4; ++i) m.GetAudioSourceVoice()->PlayOneShot(Clip("v", 2));
    EXPECT_EQ(m.audioSourcesVoices().size(), 2u);
}

TEST_F(SoundTest, WithEffectsOffNoEffectPlaysWhateverTheVolumeAsked) {
    AudioManager2& m = Manager();
    m.EffectOn(false);
    EXPECT_FLOAT_EQ(m.sfxVolume(), 0.0f);
    // An explicit volume doesn't depend on the stored one, so a stored 0 alone would not silence
    // this call. The three calls cover a given volume, the stored volume and a clip passed
    // directly.
    m.PlaySFX("missnote1", "", 0.1f);
    m.PlaySFX("confirmMenu", "", -1.0f);
    m.PlaySFX(Clip("given", 1), "");
    EXPECT_EQ(PlayingEffects(), 0);

    m.EffectOn(true);
    EXPECT_FLOAT_EQ(m.sfxVolume(), 0.5f);
    m.PlaySFX("missnote1", "", 0.1f);
    ASSERT_EQ(PlayingEffects(), 1);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.1f);
}

TEST_F(SoundTest, VoiceClipsPlayAtTheVoiceVolumeAndFollowOnlyItsChanges) {
    // Voice lines are looked up by name, so the file has to exist before the call.
    WriteSound("line", 1.0f);
    AudioManager2& m = Manager();
    player_keys::kVoicesVolume.Set(0.7f);
    m.PlaySFX("confirmMenu", "", -1.0f);
    m.PlayVoiceClip("line");
    ASSERT_EQ(m.audioSourcesVoices().size(), 1u);
    eng::AudioSource* voice = m.audioSourcesVoices()[0];
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_FLOAT_EQ(voice->volume(), 0.7f);
    m.ChangeVoiceVolume(0.2f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.2f);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.5f) << "effects keep their own volume";
    m.ChangeSFXVolume(0.9f);
    EXPECT_FLOAT_EQ(voice->volume(), 0.2f);
}

TEST_F(SoundTest, MusicOnSetsTheDefaultAndOffSilences) {
    AudioManager2& m = Manager();
    m.PlayBGMusic(Clip("theme", 5), false);
    m.ChangeBGMusicVolume(0.8f);
    // Switching on goes back to the default 0.3, not to the 0.8 set just before.
    m.MusicOn(true);
    EXPECT_FLOAT_EQ(m.musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.3f);
    m.MusicOn(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_FLOAT_EQ(player_keys::kMusicVolume.GetOr(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.0f);
}

TEST_F(SoundTest, UnmuteBringsBackTheVolumesFromBeforeTheMute) {
    AudioManager2& m = Manager();
    m.PlayBGMusic(Clip("theme", 5), false);
    m.PlaySFX("confirmMenu", "", -1.0f);
    m.ChangeBGMusicVolume(0.8f);
    m.ChangeSFXVolume(0.6f);
    m.ChangeVoiceVolume(0.4f);
    m.Mute(true);
    EXPECT_TRUE(m.IsMute());
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.0f);
    // Muting reaches the sources already playing, not just the stored volumes. A second mute that
    // saved the volumes again would save these zeros, and unmuting would then bring back silence.
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.0f);
    m.Mute(true);  // muting twice keeps the volumes to come back to
    m.Mute(false);
    EXPECT_FALSE(m.IsMute());
    EXPECT_FLOAT_EQ(m.musicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(m.sfxVolume(), 0.6f);
    EXPECT_FLOAT_EQ(m.voiceVolume(), 0.4f);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.8f);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.6f);

    // Mute means that music, effects and voices are all at 0. Here the voices are still at 0.4.
    m.ChangeBGMusicVolume(0.0f);
    m.ChangeSFXVolume(0.0f);
    EXPECT_FALSE(m.IsMute());  // voices still sound
    m.Mute(false);             // nothing muted: the stored volumes stay
    EXPECT_FLOAT_EQ(m.musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(m.voiceVolume(), 0.4f);
}

TEST_F(SoundTest, MissingOrUnsafeNamesLogAndPlayNothing) {
    eng::LogCapture log;
    AudioManager2& m = Manager();
    m.PlayBGMusic("noSuchTheme");
    EXPECT_TRUE(log.Contains("Not found BGMusic: noSuchTheme"));
    EXPECT_FALSE(m.musicSource()->isPlaying());
    // Cleared so that the music's message can't satisfy the check for the effects below.
    log.Clear();
    m.PlaySFX("noSuchEffect", "", -1.0f);
    // This path would lead to a file that does exist, so silence shows that the name itself was
    // refused.
    m.PlaySFX("../Sounds/confirmMenu", "", -1.0f);
    m.PlayVoiceClip("noSuchVoice");
    m.PlaySFX(nullptr, "");
    EXPECT_TRUE(log.Contains("Not found"));
    EXPECT_EQ(PlayingEffects(), 0);
    // A failed lookup doesn't even take a voice source from the pool.
    EXPECT_TRUE(m.audioSourcesVoices().empty());

    m.PlayBGMusic("menuTheme");  // present: fades in
    EXPECT_NE(m.GetBgmClip(), nullptr);
    EXPECT_TRUE(m.musicSource()->isPlaying());
}

TEST_F(SoundTest, LoopRangeChecksItsBounds) {
    eng::LogCapture log;
    AudioManager2& m = Manager();
    m.PlayBGMusic(Clip("theme", 5), false);
    // Moves the position away from 0, so that a refused range which jumped to the start would be
    // noticed.
    engine_->RunFrames(30);
    const float before = m.musicSource()->time();
    // Equal bounds are refused too, as the range would have no length.
    m.SetBGMLoop(true, 5.0f, 5.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Loop end time must be bigger than loop start time"));
    m.SetBGMLoop(true, -1.0f, 3.0f);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Loop time must be bigger than 0"));
    EXPECT_EQ(m.musicSource()->time(), before);
    m.SetBGMLoop(true, 1.0f, 9.0f);  // beyond the clip: logged, and the range starts anyway
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Loop time must be bigger than audio clip length"));
    EXPECT_FLOAT_EQ(m.musicSource()->time(), 1.0f);
}

TEST_F(SoundTest, LoopRangeRepeatsOrEndsAndNeverStoresTheLoopFlag) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        AudioManager2& m = Manager();
        m.PlayBGMusic(Clip("theme", 10), false);
        m.SetBGMLoop(loop, 2.0f, 3.0f);
        EXPECT_FLOAT_EQ(m.musicSource()->time(), 2.0f);
        // Thirty frames are 0.5 s, from 2.0 s to 2.5 s. The 31 frames after that bring the total
        // to about 1.017 s, just past the range's end at 3.0 s: looping puts the position back
        // near 2.0 s, otherwise the music stops and its clip is dropped.
        engine_->RunFrames(30, 1.0f / 60);
        EXPECT_NEAR(m.musicSource()->time(), 2.5f, 1e-4f);
        engine_->RunFrames(31, 1.0f / 60);  // past the range's end
        if (loop) {
            EXPECT_TRUE(m.musicSource()->isPlaying());
            EXPECT_LT(m.musicSource()->time(), 2.1f);
        } else {
            EXPECT_FALSE(m.musicSource()->isPlaying());
            EXPECT_EQ(m.GetBgmClip(), nullptr);
        }
        // The range carries its own loop choice; writing it to the store would change how later
        // music plays.
        EXPECT_FALSE(player_keys::kBgmIsLoop.Exists());
        m.StopBGM();
        m.SetBGMLoop(true);  // the plain form does store it
        EXPECT_FLOAT_EQ(player_keys::kBgmIsLoop.GetOr(-1.0f), 1.0f);
        // The key is removed so that the second round can check again that it doesn't exist.
        player_keys::kBgmIsLoop.Delete();
    }
}

}  // namespace
