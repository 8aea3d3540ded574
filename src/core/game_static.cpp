#include "core/game_static.h"

#include "core/common_utils.h"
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
    if (FirstEnableSetUp()) FirstEnableSetUp()();
}

std::function<void()>& GameStatic::FirstEnableSetUp() {
    static std::function<void()> setUp;
    return setUp;
}

void GameStatic::SetFirstEnableSetUp(std::function<void()> setUp) { FirstEnableSetUp() = std::move(setUp); }

void GameStatic::Start() {
    isFirstTime = true;
    // Each scene has its holder, but the game starts once: a kept mark, which lives as long as
    // the game runs, says the start is counted.
    if (startCounted_) return;
    eng::GameObject* mark = eng::CreateObject("GameStartCounted");
    eng::DontDestroyOnLoad(mark);
    startCounted_ = mark->Self();
    auto& s = eng::Settings();
    s.Transaction([&s] {
        const auto& count = player_keys::kNumberTimePlayGame;
        count.Set(CommonUtils::AddClamped(count.Get(s), 1), s);
    });
    s.Save();
}
