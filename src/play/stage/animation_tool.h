#pragma once
// What cut-scene clips may do at their events: swap a singer's animations, move the camera's
// focus, play a sound or the background music. A clip event names one of six operations; they
// reach the AnimationTool on the animated object through the animator's fixed table of named
// operations, and nothing else can be called by name.
#include <string_view>

#include "engine/object/game_object.h"
#include "play/stage/stage_play.h"

class AnimationTool : public eng::Component {
public:
    // The play whose singers and camera the clip's events move; without one they move nothing.
    void Bind(StagePlayPtr play) { play_ = std::move(play); }
    // The argument of a change is an animator controller path ("anim/...").
    void ChangeMyPlayer(std::string_view controller);
    void ChangeOpponentPlayer(std::string_view controller);
    void ChangeGirlfriendPlayer(std::string_view controller);
    // 0: the girlfriend, 1: the player's singer, any other value: the opponent.
    void FocusCharacter(int who);
    // A sound path under the sound manager's effects; played with the stored volume.
    void PlaySound(std::string_view clip);
    // An empty name stops the music; any other fades that music in.
    void PlayBGMusic(std::string_view clip);

private:
    MapData* Stage() const { return play_ && play_->stage ? play_->stage() : nullptr; }
    StagePlayPtr play_;
};

// Registers the six operations and the template component "AnimationTool"; before any
// controller that names them is read.
void RegisterAnimationTool();
