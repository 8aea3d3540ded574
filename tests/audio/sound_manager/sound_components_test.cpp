/*
 * Checks the components that make a sound when their object is shown or a button is clicked, by
 * counting the effects AudioManager2 is playing. Where showing should make the sound, the object
 * is switched off first, the component is added and set up, and the object is switched on last,
 * because enabling is the trigger.
 */
#include "audio/sound_components.h"

#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace {

TEST_F(SoundTest, PlayOnEnablePlaysItsEffectEachTimeItIsShown) {
    auto* go = eng::CreateObject("popup");
    go->SetActive(false);
    go->AddComponent<PlayOnEnable>()->soundFx = "confirmMenu";
    go->SetActive(true);
    EXPECT_EQ(PlayingEffects(), 1);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(PlayingEffects(), 2);
}

TEST_F(SoundTest, PlayOnEnableWithNoEffectDoesNothing) {
    eng::CreateObject("quiet")->AddComponent<PlayOnEnable>();
    // Looked up without Instance(), which would create the manager whose absence is being checked.
    EXPECT_EQ(eng::FindFirstObjectByType<AudioManager2>(), nullptr);
}

TEST_F(SoundTest, PlaySoundOnEnableStartsAllItsClipsTogether) {
    auto* go = eng::CreateObject("burst");
    go->SetActive(false);
    auto* c = go->AddComponent<PlaySoundOnEnable>();
    // The null entry is skipped without stopping the clips after it, so four entries give three
    // sounds.
    c->listAudioClip = {Clip("a", 1), Clip("b", 1), nullptr, Clip("c", 1)};
    go->SetActive(true);
    EXPECT_EQ(PlayingEffects(), 3);
}

TEST_F(SoundTest, ButtonSoundPlaysTheEffectNamedByItsType) {
    auto* b = eng::CreateObject("button")->AddComponent<ButtonSound>();
    b->buttonType = ButtonSoundType::se_bt_ok;
    EXPECT_EQ(ButtonSoundName(ButtonSoundType::se_bt_cancel), "se_bt_cancel");
    b->PlayClickSound();
    EXPECT_EQ(PlayingEffects(), 1);
}

TEST_F(SoundTest, WithEffectsOffTheSoundComponentsAreSilent) {
    Manager().EffectOn(false);
    auto* go = eng::CreateObject("all");
    go->SetActive(false);
    go->AddComponent<PlayOnEnable>()->soundFx = "confirmMenu";
    go->AddComponent<PlaySoundOnEnable>()->listAudioClip = {Clip("a", 1)};
    auto* b = go->AddComponent<ButtonSound>();
    go->SetActive(true);
    b->PlayClickSound();
    EXPECT_EQ(PlayingEffects(), 0);
}

}  // namespace
