#pragma once
// The one level catalogue of the game: LevelRules bound to a scene object that survives scene
// changes. The first instance wins; a later one hands over its event catalogue and goes.
#include <memory>

#include "catalogue/level_rules.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"

class LevelController : public eng::Component, public LevelRules {
public:
    // Absent once the instance is destroyed.
    static inline eng::Ref<LevelController> ins;

    // The scene gives its catalogues here, so they are in place when the object awakes.
    explicit LevelController(std::shared_ptr<SongData> mainSongs = nullptr,
                             std::shared_ptr<SongData> eventSongs = nullptr);

    // Developer commands ("cl", "nl", "cw", "cli", "uw"); each reloads the game scene after
    // changing the level, except the week unlock.
    void ChangeLevel(int index);
    void NextLevel();
    void ChangeWeek(int week);
    void ChangeLevelId(const std::string& id);

    void Awake() override;
    void OnDestroy() override;

private:
    void RegisterCommands();
    void ReloadGameScene();
    eng::Subscription remoteConfigLoaded_;
    bool registeredCommands_ = false;
};
