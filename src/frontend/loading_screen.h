#pragma once
// The boot scene's screen, the template ui/boot-loading: it loads the first scene of the game in
// the background and shows a progress bar with its percentage; when loading drags on, a text
// asks the player to switch the network on and counts down the load-waiting time
// (LoadingScreenRules).
#include <memory>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/loading_rules.h"

class LoadingScreen : public eng::Component {
public:
    static constexpr const char* kTemplate = "ui/boot-loading";

    // The scene loaded behind the bar.
    std::string targetScene = "Main";
    // The template's parts.
    eng::Ref<eng::Image> fill;
    eng::Ref<eng::Text> percentText;
    float elapsed = 0;
    std::shared_ptr<eng::SceneLoadOperation> loadOperation;

    void Start() override;
    void Update() override;

    // The boot screen made in the active scene, loading `target`.
    static LoadingScreen* Build(std::string target);
};

void RegisterLoadingScreenReaders();
