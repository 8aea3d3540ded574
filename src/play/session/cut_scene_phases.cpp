/*
 * Plays the cut-scene lists around a song as routines, one object after another. A Play call notes
 * whether this is the start phase and keeps the routine's handle; the routine then stores the
 * phase's done-action in skipAction. FinishAnimations at the natural end, or SkipAnimation before
 * it, takes that action out and runs it, so whichever comes first leaves nothing for the other.
 * The start flag decides whether the skip button is removed afterwards.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_manager.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/ui/widgets.h"
#include "engine/video/video_player.h"
#include "play/cutscenes/dialogue_box.h"
#include "play/session/cut_scene_phases.h"
#include "play/session/game_controller.h"

namespace {

// The first clip of the controller over the speed of the state the animator is in; a state
// speed of 0 or a controller without clips plays for no time.
float CutSceneLength(const eng::Animator& a) {
    const auto& c = a.controller();
    if (!c || c->clips.empty()) {
        eng::LogWarning("Cut-scene \"" + a.name() + "\" has no animation clip: it plays for 0 s");
        return 0.0f;
    }
    float speed = 1.0f;
    const int s = a.currentState();
    // Without a valid current state the speed stays 1, so the clip counts at its plain length.
    if (s >= 0 && s < static_cast<int>(c->states.size())) {
        const eng::AnimatorStateData& state = c->states[static_cast<size_t>(s)];
        speed = state.speed;
        if (!state.speedParameter.empty()) speed *= a.GetFloat(state.speedParameter);
    }
    // Written as a negated comparison so that NaN is caught too; isfinite then rejects infinity.
    // The division below therefore gets a usable speed.
    if (!(std::fabs(speed) > 0.0f) || !std::isfinite(speed)) {
        eng::LogWarning("Cut-scene \"" + a.name() + "\" plays at speed 0: it plays for 0 s");
        return 0.0f;
    }
    // A 3 s clip in a state of speed 1.5 whose parameter is 0.5 runs at 0.75, so it takes 4 s.
    // fabs gives a state played backwards the same length.
    return c->clips.front().length / std::fabs(speed);
}

void PlayPhaseMusic(const eng::AudioClipPtr& clip) {
    // A stage without music for this phase leaves whatever is playing now untouched.
    if (!clip) return;
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlayBGMusic(clip, true);
}

void Hide(const eng::Ref<eng::GameObject>& object) {
    if (eng::GameObject* g = object.Get()) g->SetActive(false);
}

}  // namespace

void CutScenePhases::PlayStartAnimations() {
    // Set before the routine starts, so FinishAnimations reads the right phase however early the
    // routine ends.
    startPhaseRuns_ = true;
    animationRoutine = play_.StartRoutine(StartAnimationsRoutine());
}

void CutScenePhases::PlayEndAnimations() {
    startPhaseRuns_ = false;
    animationRoutine = play_.StartRoutine(EndAnimationsRoutine(false));
}

void CutScenePhases::PlayLoseAnimations() {
    startPhaseRuns_ = false;
    animationRoutine = play_.StartRoutine(EndAnimationsRoutine(true));
}

eng::Routine CutScenePhases::StartAnimationsRoutine() {
    play_.session().CutScene(true);
    // Stored before the first wait, so the phase can already be skipped while it waits for the end
    // of the frame.
    skipAction = [this] { play_.motion().OnStartAnimationsDone(); };
    // The scene's start stops the music after its stage is loaded, in this same frame.
    co_await eng::EndOfFrame();
    MapData* stage = play_.mapData.Get();
    if (stage) PlayPhaseMusic(stage->backgroundMusicStart);
    // A copy, because each step suspends this routine and the stage may be destroyed or its list
    // changed before the loop goes on.
    const std::vector<eng::Ref<eng::GameObject>> list =
        stage ? stage->listStartAnimation : std::vector<eng::Ref<eng::GameObject>>{};
    for (const eng::Ref<eng::GameObject>& object : list) {
        eng::Routine step = RunAnimation(object);  // named: GCC 12 and co_await temporaries
        co_await std::move(step);
    }
    FinishAnimations();
}

eng::Routine CutScenePhases::EndAnimationsRoutine(bool lose) {
    play_.flow().ShowBanner(true);
    play_.session().CutScene(true);
    if (lose)
        skipAction = [this] { play_.flow().OnLoseAnimationsDone(); };
    else
        skipAction = [this] { play_.flow().OnEndAnimationsDone(); };
    play_.focus().FocusCharacter(nullptr);
    MapData* stage = play_.mapData.Get();
    if (stage) PlayPhaseMusic(stage->backgroundMusicEnd);
    co_await eng::WaitSeconds(1.0f);
    // Fetched again because the stage may have gone during the wait; the list is then empty and
    // the phase finishes at once.
    stage = play_.mapData.Get();
    const std::vector<eng::Ref<eng::GameObject>> list =
        !stage ? std::vector<eng::Ref<eng::GameObject>>{}
               : lose ? stage->listLoseAnimation : stage->listEndAnimation;
    for (const eng::Ref<eng::GameObject>& object : list) {
        eng::Routine step = RunAnimation(object);
        co_await std::move(step);
    }
    FinishAnimations();
}

void CutScenePhases::FinishAnimations() {
    // The flag and the action are both cleared before the action runs, so a call back into this
    // class from it cannot run it a second time.
    const bool wasStart = std::exchange(startPhaseRuns_, false);
    if (std::function<void()> done = std::exchange(skipAction, nullptr)) done();
    if (!wasStart) HideSkipButton();
}

// After the end or a loss nothing gives the play screen back: the skip button goes by itself.
void CutScenePhases::HideSkipButton() { play_.session().SkipGone(); }

// Looks for an animator, then a dialogue box, then a video player, and the first one found decides
// how long the step lasts. A null object, or one with none of the three, is logged and the phase
// goes on to the next object without a wait.
eng::Routine CutScenePhases::RunAnimation(eng::Ref<eng::GameObject> object) {
    eng::GameObject* obj = object.Get();
    if (eng::Animator* animator = obj ? obj->GetComponent<eng::Animator>() : nullptr) {
        obj->SetActive(true);
        co_await eng::WaitSeconds(CutSceneLength(*animator));
        // Goes through the reference again instead of obj, which may have been destroyed during
        // the wait.
        Hide(object);
        co_return;
    }
    if (DialogueBox* dialog = obj ? obj->GetComponent<DialogueBox>() : nullptr) {
        // The box shows and hides itself; it is over once it is off.
        dialog->Load("maps/" + play_.songID + "Dialogue", nullptr);
        // The wait also ends when the object is destroyed, since the reference then gives null.
        auto open = eng::WaitWhile([object] {
            const eng::GameObject* g = object.Get();
            return g && g->activeInHierarchy();
        });
        co_await open;
        co_return;
    }
    if (eng::VideoPlayer* video = obj ? obj->GetComponent<eng::VideoPlayer>() : nullptr) {
        obj->SetActive(true);
        video->targetCamera = play_.mainCamera;
        video->Play();
        co_await eng::WaitSeconds(video->length());
        Hide(object);
        co_return;
    }
    eng::LogError("Co animation null hoac khong hop le");
}

void CutScenePhases::SkipAnimation() {
    std::function<void()> done = std::exchange(skipAction, nullptr);
    if (!done) return;  // no phase runs: nothing to skip
    const bool wasStart = std::exchange(startPhaseRuns_, false);
    done();
    play_.StopRoutine(animationRoutine);
    // The stopped routine can no longer hide the object it was showing, so the objects of all
    // three lists are hidden, whichever phase ran.
    if (MapData* stage = play_.mapData.Get())
        for (auto* list : {&stage->listStartAnimation, &stage->listEndAnimation, &stage->listLoseAnimation})
            for (const eng::Ref<eng::GameObject>& object : *list) Hide(object);
    // Only the start phase gives the play screen back; after the end or a loss it stays away.
    if (!wasStart)
        HideSkipButton();
    else
        play_.session().CutScene(false);
}

void CutScenePhases::AnswerCutScenes() {
    // isReady is false while a cut-scene phase runs; at other times the boxes are left alone.
    if (play_.isReady) return;
    for (DialogueBox* box : eng::FindObjectsByType<DialogueBox>())
        if (!box->runner().typing()) box->Skip();
}
