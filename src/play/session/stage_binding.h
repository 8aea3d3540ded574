#pragma once
// The play hands itself to the components of a stage it places (the parallax layers follow its
// background, the cut-scene tools move its singers and its camera).
#include "engine/object/game_object.h"
#include "play/stage/stage_play.h"

class GameController;

// What the stage's components reach of this play; empty once the play is gone.
StagePlayPtr StagePlayOf(GameController& play);
// Binds every such component under root, inactive ones too.
void HandPlayToStage(GameController& play, eng::GameObject& root);
