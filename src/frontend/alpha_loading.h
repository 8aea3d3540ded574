#pragma once
// The full-screen loading overlay of every scene change: its background fades in and out and a
// percentage climbs by fake steps (or a caller's text shows). At most one exists; it is made on
// demand from the template "AlphaLoadingCanvas", kept across scene changes, and destroyed
// 0.5 s after it is dismissed. Its fades and waits run on unscaled time, so a paused play
// (time scale 0) cannot hold the screen covered.
#include <string>
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/platform/loading_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "frontend/ui_build.h"

class AlphaLoading : public eng::Component, public eng::LoadingOverlay {
public:
    static constexpr const char* kTemplate = "AlphaLoadingCanvas";
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kDestroyDelay = 0.5f;
    // The template's time limit: an overlay left shown this long dismisses itself.
    static constexpr int kTemplateTimeLimit = 30;

    // The registered overlay, made from the template when there is none.
    static AlphaLoading* Instance();
    // The registered overlay, or null; never makes one.
    static AlphaLoading* Existing() { return registered_.Get(); }
    // Builds the template's object tree (what "AlphaLoadingCanvas" holds).
    static eng::GameObject* MakeTemplate(eng::GameObject* parent);

    int maxTimeDestroy = 999999;  // seconds
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::Image> bg;
    int percent = 0;
    std::string percentSuffix = "%";
    float elapsed = 0;
    bool isCustomText = false;
    // The screen's parts (its template's look), faded together.
    frontend_ui::LoadingLook look;
    eng::Ref<eng::Image> fill;  // the bar, as wide as the percentage

    void StartLoading() override;
    void EndLoading() override;
    void ShowCustomLoadingText(std::string_view text) override;
    void ShowProgress(float share, std::string_view text) override;
    void ResetLoading();
    void FadeOutAndDestroy();
    void TickFakeProgress(float dt);

    float alpha() const;
    bool dismissing() const { return destroy_.Running(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetAlpha(float a);
    void FadeTo(float a);
    void ShowPercent();

    static inline eng::Ref<AlphaLoading> registered_;
    eng::RoutineHandle destroy_;
    eng::TweenHandle fade_;
    bool timedOut_ = false;
    bool realProgress_ = false;  // the bar follows ShowProgress until the next StartLoading
};
