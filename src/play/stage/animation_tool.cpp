/*
 * Carries out the events that cut-scene animations fire: swapping a singer's animations, turning
 * the camera's focus, playing sounds. Registration ties each event name to a method of the
 * AnimationTool on the event's target object. The singer methods reach the stage through the play
 * bound to the tool, while the sound methods need only the audio manager.
 */
#include "play/stage/animation_tool.h"

#include <string>

#include "audio/sound_manager.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/log.h"
#include "engine/template/template.h"
#include "play/stage/map_data.h"

namespace {

// The member pointer lets one function serve all three singers. The slot is read at each event, so
// after a swap the singer now in place is changed.
void Change(MapData* stage, eng::Ref<Character> MapData::*slot, std::string_view path) {
    Character* c = stage ? (stage->*slot).Get() : nullptr;
    if (!c) return;
    std::string error;
    // Loaded before the singer is touched: on failure the old animations stay and only a warning
    // is logged.
    auto controller = eng::LoadAnimatorController(path, &error);
    if (!controller) {
        eng::LogWarning("A cut-scene asked for the animations \"" + std::string(path) + "\": " + error);
        return;
    }
    c->ChangeAnimator(std::move(controller));
}

}  // namespace

void AnimationTool::ChangeMyPlayer(std::string_view controller) {
    eng::LogInfo("Change my player");
    Change(Stage(), &MapData::myPlayer, controller);
}

void AnimationTool::ChangeOpponentPlayer(std::string_view controller) {
    eng::LogInfo("ChangeOpponentPlayer");
    Change(Stage(), &MapData::opPlayer, controller);
}

void AnimationTool::ChangeGirlfriendPlayer(std::string_view controller) {
    eng::LogInfo("ChangeGirlfriendPlayer");
    Change(Stage(), &MapData::girlFriendPlayer, controller);
}

// 0 is the girlfriend, 1 the player, and any other number the opponent, so 2 and -1 pick the same
// singer. An empty slot passes null on to the focus function.
void AnimationTool::FocusCharacter(int who) {
    MapData* stage = Stage();
    if (!stage || !play_->focus) return;
    Character* c = who == 0 ? stage->girlFriendPlayer.Get() : who == 1 ? stage->myPlayer.Get() : stage->opPlayer.Get();
    play_->focus(c);
}

void AnimationTool::PlaySound(std::string_view clip) {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX(clip, "", 0.0f);
}

void AnimationTool::PlayBGMusic(std::string_view clip) {
    AudioManager2* sound = AudioManager2::Instance();
    if (!sound) return;
    // An empty clip name is the way an animation stops the music.
    if (clip.empty())
        sound->StopBGM();
    else
        sound->PlayBGMusic(clip);
}

void RegisterAnimationTool() {
    using Arg = eng::AnimationEventArg;
    // An event on an object without the tool is a content fault: said once an event, skipped.
    auto on = [](const char* name, void (*call)(AnimationTool&, const Arg&)) {
        // The name is kept as a bare pointer, so it must outlive the registration, as the string
        // literals below do.
        eng::RegisterAnimationOperation(name, [name, call](eng::GameObject& target, const Arg& arg) {
            if (AnimationTool* tool = target.GetComponent<AnimationTool>())
                call(*tool, arg);
            else
                eng::LogWarning(std::string("The animation event ") + name + " is on \"" + target.name() +
                                "\", which has no AnimationTool");
        });
    };
    on("ChangeMyPlayer", [](AnimationTool& t, const Arg& a) { t.ChangeMyPlayer(a.text); });
    on("ChangeOpponentPlayer", [](AnimationTool& t, const Arg& a) { t.ChangeOpponentPlayer(a.text); });
    on("ChangeGirlfriendPlayer", [](AnimationTool& t, const Arg& a) { t.ChangeGirlfriendPlayer(a.text); });
    // The event's number is cut to a whole one: 1.9 still means the player.
    on("FocusCharacter", [](AnimationTool& t, const Arg& a) { t.FocusCharacter(static_cast<int>(a.number)); });
    on("PlaySound", [](AnimationTool& t, const Arg& a) { t.PlaySound(a.text); });
    on("PlayBGMusic", [](AnimationTool& t, const Arg& a) { t.PlayBGMusic(a.text); });
    // The template's data is not read, as the tool has no settings there; its play comes later,
    // through Bind.
    eng::RegisterComponent("AnimationTool", [](eng::GameObject& g, const nlohmann::json&, eng::TemplateContext&) {
        g.AddComponent<AnimationTool>();
        return true;
    });
}
