#pragma once
// Whether the game runs with developer aids (debug console, debug keys). Off unless the game
// program is started with --debug.
namespace eng {
bool DebugEnabled();
void SetDebugEnabled(bool on);
}  // namespace eng
