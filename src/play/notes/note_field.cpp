#include "play/notes/note_field.h"

#include <cmath>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "play/hud/health_bar.h"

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
