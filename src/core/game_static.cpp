#include "core/game_static.h"

#include <climits>

#include "core/player_keys.h"
#include "engine/store/settings.h"

IGameSceneController* GameStatic::GameController() const {
    return dynamic_cast<IGameSceneController*>(gameController.Get());
}

ISongListView* GameStatic::ListSongController() const {
    return dynamic_cast<ISongListView*>(listSongController.Get());
}

void GameStatic::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ins = Self<GameStatic>();
}

void GameStatic::Start() {
    isFirstTime = true;
    auto& s = eng::Settings();
    const int played = s.GetInt(player_keys::kNumberTimePlayGame, 0);
    if (played < INT_MAX) s.SetInt(player_keys::kNumberTimePlayGame, played + 1);
    s.Save();
}
