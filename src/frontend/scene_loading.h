#pragma once
// The second loading overlay: it switches its two panels on and off instead of fading and is
// never destroyed. Made on demand from the template "SceneLoadingCanvas" and kept across scene
// changes; a new one hides its panels 0.2 s after it is made.
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"
#include "engine/time/routine.h"

class SceneLoading : public eng::Component {
public:
    static constexpr const char* kTemplate = "SceneLoadingCanvas";
    static constexpr float kHideDelay = 0.2f;

    static SceneLoading* Instance();
    static eng::GameObject* MakeTemplate(eng::GameObject* parent);

    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::GameObject> bg;
    eng::Ref<eng::GameObject> content;
    int percent = 0;
    std::string percentSuffix = "%";

    void StartLoading();
    void EndLoading();
    void HideLoading();
    void ShowPanels();
    void HidePanels();

    bool panelsShown() const;

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowPercent();
    static inline eng::Ref<SceneLoading> registered_;
    eng::RoutineHandle hide_;
};
