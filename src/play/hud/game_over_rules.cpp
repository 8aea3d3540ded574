/*
 * Formats the score and schedules each exit through ops_.after; replay starts loading first, so
 * the delay overlaps the load.
 */
#include "play/hud/game_over_rules.h"

#include "core/string_utils.h"

std::string GameOverRules::ScoreLine() const { return "Score " + StringUtils::getNumberDot(ops_.score()); }

void GameOverRules::PressReplay() {
    ops_.confirm();
    ops_.prepareReplay();
    ops_.after(kLeaveDelay, ops_.replay);
}

void GameOverRules::PressHome() {
    ops_.confirm();
    ops_.after(kLeaveDelay, ops_.home);
}
