#include "play/notes/note_field.h"

#include <cmath>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "play/hud/health_bar.h"
#include "play/notes/box_base.h"

HealthRules& NoteField::health() {
    if (HealthBar* bar = healthBar.Get()) return bar->rules();
    return ownHealth;
}

float NoteField::JudgeLineY() const {
    eng::GameObject* line = judgeLine.Get();
    return line ? line->transform().position().y : GameConstants::LINEPOSY;
}

float NoteField::EntryLineY() const {
    eng::GameObject* line = entryLine.Get();
    return line ? line->transform().position().y : INFINITY;
}

float NoteField::MissLineY() const {
    eng::GameObject* line = missLine.Get();
    return line ? line->transform().position().y : -INFINITY;
}

NotePlay NoteField::MakePlay() {
    judge.notDie = notDie;
    LevelController* levels = LevelController::ins.Get();
    return NotePlay{judge,
                    health(),
                    shared,
                    onNote,
                    JudgeLineY(),
                    levels ? levels->gameDifficultMode : DifficultMode::normal,
                    levels ? levels->GetBoostSpeedRate() : 1.0f,
                    !isPlaying || isPlaying()};
}

void NoteField::Awake() {
    // Room for the notes of a dense chord, so a spawn takes nothing from the heap.
    resetsDue_.reserve(64);
}

void NoteField::ResetAtNextFixedStep(BoxBase& box) { resetsDue_.push_back(box.Self<BoxBase>()); }

void NoteField::FixedUpdate() {
    // Only the notes that would have run a fixed step of their own: one gone back to its pool
    // keeps its reset for its next set-up.
    for (const eng::Ref<BoxBase>& ref : resetsDue_)
        if (BoxBase* box = ref.Get(); box && box->isActiveAndEnabled())
            box->ResetTouchStateDue();
    resetsDue_.clear();
}
