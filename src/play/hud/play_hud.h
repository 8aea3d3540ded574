#pragma once
// The play scene's HUD and its panels, made from their templates and handed what they may do
// to this play: the HUD (ui/play-hud: the score line, the pause button, the visible countdown,
// the cut-scenes' skip button, the result screen and the pause panel) and, on a canvas of their
// own above it, the revive offer and the game-over panel (ui/end-panels).
#include <functional>

#include "engine/object/game_object.h"

class GameController;
class GameUI;

inline constexpr const char* kPlayHudTemplate = "ui/play-hud";
inline constexpr const char* kEndPanelsTemplate = "ui/end-panels";

// Makes the HUD and the end panels in the active scene and makes the HUD the controller's
// gameUI; returns it (null when its template does not load).
GameUI* BuildPlayHud(GameController& gc);

// The readers of every template above.
void RegisterPlayHudReaders();

// What the pause panel's settings button opens: the menus' settings panel, installed where the
// program is composed (the menus live above play). Nothing while unset.
void SetSettingsPanelOpener(std::function<void()> open);
