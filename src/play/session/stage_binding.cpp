/*
 * Wraps a play in a set of functions and binds that one shared set to the parallax layers and
 * animation tools under a stage's root.
 */
#include "play/session/stage_binding.h"

#include "play/session/game_controller.h"
#include "play/stage/animation_tool.h"
#include "play/stage/stage_motion.h"

StagePlayPtr StagePlayOf(GameController& play) {
    auto p = std::make_shared<StagePlay>();
    // The functions hold a reference, not the play itself, and look it up at each call, so a
    // component that outlives the play gets null.
    const eng::Ref<GameController> self = play.Self<GameController>();
    p->background = [self]() -> eng::GameObject* {
        const GameController* c = self.Get();
        return c ? c->background.Get() : nullptr;
    };
    // Read at call time, so a stage put in place later is the one returned.
    p->stage = [self]() -> MapData* {
        const GameController* c = self.Get();
        return c ? c->mapData.Get() : nullptr;
    };
    p->focus = [self](Character* singer) {
        if (GameController* c = self.Get()) c->focus().FocusCharacter(singer);
    };
    return p;
}

void HandPlayToStage(GameController& play, eng::GameObject& root) {
    const StagePlayPtr p = StagePlayOf(play);
    for (ParallaxBackground* layer : root.GetComponentsInChildren<ParallaxBackground>(true)) layer->Bind(p);
    for (AnimationTool* tool : root.GetComponentsInChildren<AnimationTool>(true)) tool->Bind(p);
}
