// Cut-scene animation events: the six operations by name, what each does in a play session and
// without one, clips that name anything else; and the character test's keys.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "audio/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/base/log.h"
#include "play/session/stage_binding.h"
#include "play/stage/animation_tool.h"
#include "play/stage/stage_components.h"
#include "play/stage/test_character_controller.h"
#include "support/play_fixture.h"

namespace {

using nlohmann::json;

// The callers use the result without a null check, so the singers tested here need an animator,
// either set on the character or found by the search below it.
eng::Animator* AnimatorOf(Character* c) {
    return c->animator ? c->animator.Get() : c->gameObject().GetComponentInChildren<eng::Animator>(true);
}

// An object a cut-scene clip plays on, handed the play as the play hands its stage's.
eng::GameObject* CutSceneObject(GameController* play = nullptr) {
    // The tool is added before the play is handed over, so the handover finds it on the object.
    // Without a play the object stays unconnected, as the test without a session needs.
    eng::GameObject* g = eng::CreateObject("CutScene");
    g->AddComponent<AnimationTool>();
    if (play) HandPlayToStage(*play, *g);
    return g;
}

void Fire(eng::GameObject* g, const char* op, eng::AnimationEventArg arg) {
    // Looks the operation up by its name, as a clip gives it, but calls it directly, so no
    // animator or clip is involved.
    const eng::AnimationOperation* f = eng::FindAnimationOperation(op);
    ASSERT_NE(f, nullptr) << op;
    (*f)(*g, arg);
}

// A stage with a girlfriend: the first story week's.
play_test::PlaySession StorySession() {
    return play_test::PlaySession({.songId = "nova-reyes_first-light"});
}

TEST(AnimationEvents, ChangesGiveEachSingerItsControllerAndFocusPicksBySide) {
    play_test::PlaySession s = StorySession();
    GameController& gc = s.gc();
    MapData& stage = *gc.mapData.Get();
    ASSERT_TRUE(stage.girlFriendPlayer && stage.myPlayer && stage.opPlayer);
    // If one character filled both roles, giving it two controllers in turn would make the later
    // check on the opponent meaningless.
    ASSERT_NE(stage.girlFriendPlayer.Get(), stage.opPlayer.Get());
    eng::GameObject* clip = CutSceneObject(&gc);

    struct Change {
        const char* op;
        Character* singer;
        const char* controller;
    };
    for (const Change c : {Change{"ChangeMyPlayer", stage.myPlayer.Get(), "anim/kip"},
                           {"ChangeOpponentPlayer", stage.opPlayer.Get(), "anim/default-bf"},
                           {"ChangeGirlfriendPlayer", stage.girlFriendPlayer.Get(), "anim/mara"}}) {
        SCOPED_TRACE(c.op);
        Fire(clip, c.op, {.text = c.controller});
        EXPECT_EQ(AnimatorOf(c.singer)->controller()->name, c.controller);
    }
    // Asked again after the girlfriend's change, which came last and must not have reached the
    // opponent.
    EXPECT_EQ(AnimatorOf(stage.opPlayer.Get())->controller()->name, "anim/default-bf") << "each its own";

    struct Focus {
        float who;
        Character* singer;
    };
    // 0 picks the girlfriend, 1 the player, and the other numbers tried, -1 among them, the
    // opponent. The last row asks for the player again to show that the focus also moves back.
    for (const Focus f : {Focus{0, stage.girlFriendPlayer.Get()}, {1, stage.myPlayer.Get()},
                          {2, stage.opPlayer.Get()}, {3, stage.opPlayer.Get()}, {-1, stage.opPlayer.Get()},
                          {1, stage.myPlayer.Get()}}) {
        SCOPED_TRACE(f.who);
        Fire(clip, "FocusCharacter", {.text = "", .number = f.who});
        EXPECT_EQ(gc.focus().focusedCharacter.Get(), f.singer);
    }
}

TEST(AnimationEvents, SoundsPlayAsEffectsAndNoMusicClipStopsTheMusic) {
    play_test::PlaySession s = StorySession();
    eng::GameObject* clip = CutSceneObject(&s.gc());
    AudioManager2& sound = *AudioManager2::Instance();
    // Music has to be playing first, or the stop further down would prove nothing.
    sound.PlayBGMusic(AudioManager2::LoadAudioClip(SoundChannel::Background, "menuTheme", ""), false);
    ASSERT_TRUE(sound.musicSource()->isPlaying());

    Fire(clip, "PlaySound", {.text = "confirmMenu"});
    ASSERT_FALSE(sound.audioSourcesSFX().empty());
    EXPECT_TRUE(sound.audioSourcesSFX().back()->isPlaying());
    Fire(clip, "PlayBGMusic", {.text = ""});
    EXPECT_FALSE(sound.musicSource()->isPlaying());
    Fire(clip, "PlayBGMusic", {.text = "menuTheme"});
    s.Frames(60);  // the fade in
    EXPECT_TRUE(sound.musicSource()->isPlaying());
}

TEST(AnimationEvents, WithoutAPlaySessionChangesOnlyLogAndFocusDoesNothing) {
    eng::Engine engine;
    RegisterStageComponents();
    RegisterDialogReaders();
    eng::GameObject* clip = CutSceneObject();
    // Opened after the object was made, so the line count below covers the four operations only.
    eng::LogCapture log;
    Fire(clip, "ChangeMyPlayer", {.text = "anim/kip"});
    Fire(clip, "ChangeOpponentPlayer", {.text = "anim/kip"});
    Fire(clip, "ChangeGirlfriendPlayer", {.text = "anim/kip"});
    Fire(clip, "FocusCharacter", {.text = "", .number = 1});
    for (const char* line : {"Change my player", "ChangeOpponentPlayer", "ChangeGirlfriendPlayer"})
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, line)) << line;
    // Four operations ran and three lines came: the focus change does not even log.
    EXPECT_EQ(log.Lines().size(), 3u) << "nothing else happened";
}

TEST(AnimationEvents, ClipsReachOnlyTheSixOperationsAndOnlyOnAnObjectWithTheTool) {
    play_test::PlaySession s = StorySession();
    // Names a clip must not reach, though play has such methods.
    for (const char* op : {"EndSong", "PauseGame", "Destroy", "changeMyPlayer"}) {
        // "changeMyPlayer" differs from a real operation only in its first letter, so names are
        // matched by case.
        SCOPED_TRACE(op);
        json doc = {{"clips", {{"scene", {{"length", 1}, {"events", {{{"op", op}, {"time", 0.5}}}}}}}},
                    {"states", {{{"name", "scene"}, {"clip", "scene"}}}}};
        std::string error;
        // The bad name is caught when the controller is read, long before the event's time could
        // come, and the error text names it.
        EXPECT_FALSE(eng::AnimatorController::FromJson(doc, "cut", &error));
        EXPECT_NE(error.find(op), std::string::npos) << error;
    }
    // A clip firing its events in order as it plays.
    json doc = {{"clips", {{"scene", {{"length", 1}, {"events", {
                    {{"op", "FocusCharacter"}, {"time", 0.25}, {"arg", 1}},
                    {{"op", "ChangeOpponentPlayer"}, {"time", 0.5}, {"arg", "anim/kip"}}}}}}}},
                {"states", {{{"name", "scene"}, {"clip", "scene"}}}}};
    std::string error;
    auto controller = eng::AnimatorController::FromJson(doc, "cut", &error);
    ASSERT_TRUE(controller) << error;
    eng::GameObject* withTool = CutSceneObject(&s.gc());
    auto* anim = withTool->AddComponent<eng::Animator>();
    anim->SetController(controller);
    MapData& stage = *s.gc().mapData.Get();
    // Reaches 0.3, past the event at 0.25 but short of the one at 0.5, so only the focus may have
    // changed.
    anim->Step(0.3f);
    EXPECT_EQ(s.gc().focus().focusedCharacter.Get(), stage.myPlayer.Get());
    EXPECT_NE(AnimatorOf(stage.opPlayer.Get())->controller()->name, "anim/kip");
    // Now at 0.6, past the second event.
    anim->Step(0.3f);
    EXPECT_EQ(AnimatorOf(stage.opPlayer.Get())->controller()->name, "anim/kip");

    eng::GameObject* bare = eng::CreateObject("NoTool");
    auto* other = bare->AddComponent<eng::Animator>();
    other->SetController(controller);
    eng::LogCapture log;
    // The focus is cleared first. It was on the player from the steps above, so an event that
    // wrongly got through on the bare object would otherwise go unnoticed.
    s.gc().focus().FocusCharacter(nullptr);
    other->Step(0.3f);
    EXPECT_EQ(s.gc().focus().focusedCharacter.Get(), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no AnimationTool"));
}

// ---- The character test ----

class CharacterTestKeys : public ::testing::Test {
protected:
    // The singer exists before the tester, and the scripted input is installed before the first
    // frame, so the tester can find both when that frame runs. The loops add 16 triggers, from
    // "Sing0" to "MissNote3".
    CharacterTestKeys() {
        eng::GameObject* g = eng::CreateObject("Singer");
        g->AddComponent<eng::SpriteRenderer>();
        animator = g->AddComponent<eng::Animator>();
        for (const char* kind : {"Sing", "SingLongStart", "SingLongEnd", "MissNote"})
            for (int d = 0; d < 4; ++d)
                animator->AddParameter(kind + std::to_string(d), eng::AnimatorParameterType::Trigger);
        g->AddComponent<Character>();
        tester = eng::CreateObject("Tester")->AddComponent<TestCharacterController>();
        input = &eng::ScriptedInput::Install();
        engine.Frame(0.016f);
    }
    // Presses or releases keys in one frame and returns the triggers set by it.
    std::vector<std::string> Keys(std::vector<eng::Key> down, std::vector<eng::Key> up = {}) {
        for (eng::Key k : down) input->KeyDown(k);
        for (eng::Key k : up) input->KeyUp(k);
        engine.Frame(0.016f);
        std::vector<std::string> out;
        // Names come out in the order the triggers were added: by kind first, then by direction.
        for (const auto& p : animator->parameters())
            if (p.boolValue) out.push_back(p.name);
        // Cleared by hand so that the next call reports only what its own frame set. This is a
        // second loop because the first is still reading the parameters.
        for (const auto& p : out) animator->ResetTrigger(p);
        return out;
    }
    using V = std::vector<std::string>;

    eng::Engine engine;
    eng::Animator* animator = nullptr;
    TestCharacterController* tester = nullptr;
    eng::ScriptedInput* input = nullptr;
};

TEST_F(CharacterTestKeys, TheFirstSingerIsDrivenInHoldModeAtStart) {
    ASSERT_TRUE(tester->character);
    EXPECT_FALSE(tester->singMode);
    EXPECT_FALSE(tester->missMode);
    // The digit is the direction: Left is 0, Down 1, Up 2 and Right 3.
    EXPECT_EQ(Keys({eng::Key::LeftArrow}), V{"SingLongStart0"});
    EXPECT_EQ(Keys({}, {eng::Key::LeftArrow}), V{"SingLongEnd0"});
}

TEST_F(CharacterTestKeys, ModeKeysChooseWhatArrowsDoAndReleasesEndHoldsOnly) {
    using K = eng::Key;
    struct Step {
        std::vector<K> down, up;
        V fired;
    };
    // The steps build on each other: the mode and the keys held carry over from one to the next,
    // so a row cannot be moved or removed alone. LeftArrow goes down in miss mode and comes up in
    // hold mode, which is why its release ends a hold that never started.
    const std::vector<Step> steps = {
        {{K::Alpha1, K::DownArrow}, {}, {"Sing1"}},           // the mode key counts in its frame
        {{}, {K::DownArrow}, {}},                              // sing mode: a release does nothing
        {{K::Alpha2}, {}, {}},
        {{K::UpArrow, K::RightArrow}, {}, {"MissNote2", "MissNote3"}},
        {{}, {K::UpArrow, K::RightArrow}, {}},
        {{K::Alpha1, K::Alpha2}, {}, {}},                      // both: miss mode, as the later key
        {{K::LeftArrow}, {}, {"MissNote0"}},
        {{K::Alpha0}, {K::LeftArrow}, {"SingLongEnd0"}},       // the mode of the release's frame
        // Left first, then right, whose hold start clears every pending hold trigger.
        {{K::RightArrow, K::LeftArrow}, {}, {"SingLongStart3"}},
        {{}, {K::RightArrow}, {"SingLongEnd3"}},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        V fired = Keys(steps[i].down, steps[i].up);
        // Sorted because the order of the triggers is not under test. Expected lists with more
        // than one name must therefore be written in alphabetical order.
        std::sort(fired.begin(), fired.end());
        EXPECT_EQ(fired, steps[i].fired);
    }
}

}  // namespace
