#pragma once
// The boot scene's screen: it loads the first scene of the game in the background and shows a
// progress bar with its percentage; when loading drags on, a text asks the player to switch the
// network on and counts down the load-waiting time.
#include <memory>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

struct LoadingScreenRules {
    static constexpr float kFillMinWidth = 76.86f;
    static constexpr float kFillMaxWidth = 634.32f;
    static constexpr float kNoticeAfter = 5.0f;  // seconds
    static constexpr const char* kNotice = "Bật mạng để tải bài hát mới...";

    static float BarWidth(float progress);
    // The text for a progress (0..1) after `elapsed` seconds, with the waiting time in ms.
    static std::string Text(float progress, float elapsed, int waitingMs);
};

class LoadingScreen : public eng::Component {
public:
    // The scene loaded behind the bar.
    std::string targetScene = "Main";
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> percentText;
    float fillMinWidth = LoadingScreenRules::kFillMinWidth;
    float fillMaxWidth = LoadingScreenRules::kFillMaxWidth;
    float elapsed = 0;
    std::shared_ptr<eng::SceneLoadOperation> loadOperation;

    void Start() override;
    void Update() override;

    // Builds the boot screen's objects in the active scene, loading `target`.
    static LoadingScreen* Build(std::string target);
};
