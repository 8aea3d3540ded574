/*
 * Checks that each settings switch changes two things at once: the flag in the store and the
 * volume of the sources AudioManager2 already holds. Music and an effect are therefore started
 * first, so that there are sources to watch. A second test writes the flags straight to the store
 * to see how they are read.
 */
#include "audio/sound_switches.h"

#include <gtest/gtest.h>

#include "core/player_keys.h"
#include "sound_fixture.h"

namespace {

// The settings screen's switches: the stored flag and the sound manager's volume move together.
TEST_F(SoundTest, SwitchesStoreTheFlagAndSetTheVolumeThatGoesWithIt) {
    AudioManager2& m = Manager();
    m.PlayBGMusic(Clip("theme", 5), false);
    m.PlaySFX("confirmMenu", "", -1.0f);
    EXPECT_TRUE(SoundSwitches::MusicOn()) << "on with nothing stored";
    EXPECT_TRUE(SoundSwitches::SfxOn());

    SoundSwitches::SwitchMusic(false);
    SoundSwitches::SwitchSfx(false);
    EXPECT_FALSE(SoundSwitches::MusicOn());
    EXPECT_FALSE(SoundSwitches::SfxOn());
    EXPECT_EQ(player_keys::kIsBgMusicOn.Get(), 0);
    EXPECT_EQ(player_keys::kIsSfxOn.Get(), 0);
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.0f);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.0f);

    SoundSwitches::SwitchMusic(true);
    SoundSwitches::SwitchSfx(true);
    EXPECT_EQ(player_keys::kIsBgMusicOn.Get(), 1);
    EXPECT_EQ(player_keys::kIsSfxOn.Get(), 1);
    // Switching back on gives the default volumes, 0.3 for music and 0.5 for effects.
    EXPECT_FLOAT_EQ(m.musicSource()->volume(), 0.3f);
    EXPECT_FLOAT_EQ(m.audioSourcesSFX()[0]->volume(), 0.5f);
}

TEST_F(SoundTest, AStoredSwitchAboveZeroReadsOn) {
    struct Case {
        int stored;
        bool on;
    };
    // Any stored value above zero counts as on, so 2 reads like 1 and -1 reads like 0.
    for (const Case c : {Case{2, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        player_keys::kIsBgMusicOn.Set(c.stored);
        player_keys::kIsSfxOn.Set(c.stored);
        EXPECT_EQ(SoundSwitches::MusicOn(), c.on) << c.stored;
        EXPECT_EQ(SoundSwitches::SfxOn(), c.on) << c.stored;
    }
}

}  // namespace
