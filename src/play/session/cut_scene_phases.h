#pragma once
// The cut-scenes that open and close a song and follow a lost play: each phase plays the stage's
// list of cut-scene objects (animators, dialogue boxes, videos) in turn, with the phase's music,
// and runs its done-action once, at its end or when it is skipped.
#include <functional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"

class GameController;

class CutScenePhases {
public:
    explicit CutScenePhases(GameController& play) : play_(play) {}

    // The done-action of the phase that runs; cleared once it has run, so it runs once.
    std::function<void()> skipAction;
    eng::RoutineHandle animationRoutine;  // the phase's routine

    void PlayStartAnimations();
    void PlayEndAnimations();
    void PlayLoseAnimations();
    // The skip button: ends the phase that runs at once.
    void SkipAnimation();
    // Plays one cut-scene object: an animator, a dialogue box or a video player.
    eng::Routine RunAnimation(eng::Ref<eng::GameObject> object);
    // Headless play (autoplay): taps every open dialogue box whose line has typed in.
    void AnswerCutScenes();

private:
    eng::Routine StartAnimationsRoutine();
    eng::Routine EndAnimationsRoutine(bool lose);
    void FinishAnimations();
    void HideSkipButton();

    GameController& play_;
    bool startPhaseRuns_ = false;
};
