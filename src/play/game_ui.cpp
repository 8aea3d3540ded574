#include "play/game_ui.h"

#include "engine/platform/log.h"

void GameUI::UpdateScoreInfo() {}

void GameUI::StartGameCount() {
    ++startGameCountCalls;
    eng::LogDebug("GameUI: countdown");
}

void GameUI::StartAnimation() {
    if (eng::GameObject* tap = tTapArea.Get()) tap->SetActive(false);
}

void GameUI::EndAnimation() {
    if (eng::GameObject* tap = tTapArea.Get()) tap->SetActive(true);
}

void GameUI::ShowResultScreen() {
    resultScreenShown = true;
    if (eng::GameObject* tap = tTapArea.Get()) tap->SetActive(false);
    eng::LogInfo("GameUI: result screen");
}

void GameUI::ShowReplayScreen() {
    replayScreenShown = true;
    if (eng::GameObject* panel = gReplayScreen.Get()) panel->SetActive(true);
    eng::LogInfo("GameUI: revive offer");
}
