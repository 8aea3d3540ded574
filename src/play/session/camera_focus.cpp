/*
 * Moves the background, not a camera, to bring a singer into focus, and swaps the focus between
 * the two singers when the interval has run out. Each focus change restarts the timer.
 */
#include "play/session/camera_focus.h"

#include "engine/tween/tween.h"
#include "play/session/game_controller.h"

void CameraFocus::FocusCharacter(Character* c) {
    focusTimer = 0.0f;
    focusedCharacter = c ? c->Self<Character>() : eng::Ref<Character>();
    eng::GameObject* bg = play_.background.Get();
    if (!bg) return;
    // A focus change always replaces the move in progress, also a return to the centre.
    eng::Tweens::KillTweensOf(bg);
    if (!c) {
        eng::Tweens::MoveX(bg->transform(), 0.0f, 0.5f);
        return;
    }
    float targetX = c == play_.MyPlayer() ? c->GetLeftPosition().x : c->GetRightPosition().x;
    float targetY = 0.0f;
    if (eng::Transform* focus = c->GetFocusTransform()) {
        targetX = focus->position().x;
        targetY = focus->position().y;
    }
    const eng::Vec3 p = bg->transform().position();
    // The background shifts against the target: at x 2 with a target at 5, it goes to -3. A target
    // height of exactly 0 means no vertical focus.
    eng::Tweens::MoveTo(bg->transform(),
                        {p.x - targetX, targetY == 0.0f ? 0.0f : p.y - targetY, 0.0f}, 0.5f);
}

void CameraFocus::TurnIfDue() {
    if (!(focusTimer > focusInterval)) return;
    Character* my = play_.MyPlayer();
    // Any focus other than the player's singer, including none, turns to the player's singer.
    FocusCharacter(my && focusedCharacter.Get() == my ? play_.OpPlayer() : my);
}
