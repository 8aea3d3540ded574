#pragma once
// The second loading overlay: the template ui/scene-loading, whose two panels (a dark backdrop,
// the climbing figure) it switches on and off instead of fading; never destroyed. Made on
// demand and kept across scene changes; a new one hides its panels 0.2 s after it is made.

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/text.h"
#include "engine/time/routine.h"
#include "frontend/loading_rules.h"

class SceneLoading : public eng::Component {
public:
    static constexpr const char* kTemplate = "ui/scene-loading";
    static constexpr float kHideDelay = 0.2f;

    SceneLoading();
    static SceneLoading* Instance();

    // The template's parts.
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::GameObject> bg;
    eng::Ref<eng::GameObject> content;

    int percent() const { return progress_.percent(); }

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
    LoadingProgress progress_;
    static inline eng::Ref<SceneLoading> registered_;
    eng::RoutineHandle hide_;
};

void RegisterSceneLoadingReaders();
