#pragma once
// The play scene's HUD, built in code: a canvas over the stage with the score line, the pause
// button, the visible countdown, the cut-scenes' skip button, the result screen with the boosts
// for the next song, and the pause panel (its template, hud/pause_panel.h). Laid out for a
// 540 × 960 screen, scaled with it.
// The revive offer and the game-over panel are end_panels.h's.
#include "engine/object/game_object.h"

class GameController;
class GameUI;

// The HUD's canvas is drawn above the play view's.
inline constexpr int kPlayHudSortingOrder = 10;

// Builds the HUD in the active scene and makes it the controller's gameUI; returns it.
GameUI* BuildPlayHud(GameController& gc);
