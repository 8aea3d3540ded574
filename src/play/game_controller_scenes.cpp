// The cut-scenes that open, close and follow a lost play, and the tutorial; until they are built
// each logs what it stands for and lets play go on.
#include "engine/platform/log.h"
#include "play/game_controller.h"
#include "play/tutorial_controller.h"

void GameController::PlayStartAnimations() {
    eng::LogInfo("Start cut-scenes are not built yet; play starts without them");
    OnStartAnimationsDone();
}
void GameController::PlayEndAnimations() {
    eng::LogInfo("End cut-scenes are not built yet");
    OnEndAnimationsDone();
}
void GameController::PlayLoseAnimations() {
    eng::LogInfo("Lose cut-scenes are not built yet");
    OnLoseAnimationsDone();
}
void GameController::AddTutorial() {
    if (tutorial) return;
    tutorial = gameObject().AddComponent<TutorialController>()->Self<TutorialController>();
}
