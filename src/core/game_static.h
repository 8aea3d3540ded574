#pragma once
// The scene's player-data holder: its references to the scene's play controller and song
// list, reached by menus and play through `ins`. Progress itself is in PlayerData; the song
// catalogue is the level controller's.
#include <functional>
#include <memory>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"

// What the holder needs of the play session controller and of the free-play song list; those
// live in later subsystems and implement these.
class IGameSceneController {
public:
    virtual ~IGameSceneController() = default;
    virtual void ReloadScene() = 0;
};
class ISongListView {
public:
    virtual ~ISongListView() = default;
    virtual void reload() = 0;
};

enum class ScreenKind { MAIN_MENU_SCREEN, GAME_SCREEN };

class GameStatic : public eng::Component {
public:
    // The most recently enabled holder; absent once it is destroyed.
    static inline eng::Ref<GameStatic> ins;

    // Set by the scene. The two controllers are components that implement the interfaces
    // above; the accessors give nothing when they are gone or do not.
    eng::Ref<eng::Component> gameController;
    eng::Ref<eng::Component> listSongController;
    ScreenKind currentScreen = ScreenKind::MAIN_MENU_SCREEN;
    int numberRevival = 0;
    bool isFirstTime = false;
    eng::Ref<eng::GameObject> boxScoreArea;
    eng::Ref<eng::GameObject> ratePopup;
    eng::Ref<eng::GameObject> toastPool;
    bool isShowCustomAds = false;

    IGameSceneController* GameController() const;
    ISongListView* ListSongController() const;

    void OnEnable() override;
    void Start() override;

    // What the first enabling of a holder runs: the song unlock set-up, installed where the
    // program is composed (it needs the level catalogue, which lives above this layer).
    static void SetFirstEnableSetUp(std::function<void()> setUp);

private:
    static std::function<void()>& FirstEnableSetUp();
    bool enabledOnce_ = false;
    static inline eng::Ref<eng::GameObject> startCounted_;
};
