#pragma once
// The full-screen loading overlay of every scene change: the template ui/loading-overlay (the
// stage backdrop, the title, a bar, a spinner and a line of text) fades in and out as one while
// its figure climbs by fake steps (or a caller's progress or words show; LoadingProgress). At
// most one exists; it is made on demand, kept across scene changes, and destroyed 0.5 s after it
// is dismissed. Its fades and waits run on unscaled time, so a paused play (time scale 0) cannot
// hold the screen covered.
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/platform/loading_overlay.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/time/routine.h"
#include "engine/tween/tween.h"
#include "frontend/loading_rules.h"

class AlphaLoading : public eng::Component, public eng::LoadingOverlay {
public:
    static constexpr const char* kTemplate = "ui/loading-overlay";
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kDestroyDelay = 0.5f;
    // An overlay left shown this long dismisses itself.
    static constexpr int kTemplateTimeLimit = 30;

    AlphaLoading();

    // The registered overlay, made from the template when there is none.
    static AlphaLoading* Instance();
    // The registered overlay, or null; never makes one.
    static AlphaLoading* Existing() { return registered_.Get(); }
    // The template made under `parent`: its root, or null when it does not load.
    static eng::GameObject* MakeTemplate(eng::GameObject* parent);

    // The template's parts.
    eng::Ref<eng::Text> loadingText;
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Image> fill;  // the bar, as wide as the percentage

    const LoadingProgress& progress() const { return progress_; }
    int percent() const { return progress_.percent(); }
    float fillMaxWidth() const { return fillMaxWidth_; }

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
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void TakeParts();
    void SetAlpha(float a);
    void FadeTo(float a);
    void Apply();

    // Every image and text of the screen with its own alpha: the screen fades as one.
    struct Faded {
        eng::Ref<eng::Image> image;
        eng::Ref<eng::Text> text;
        float alpha = 1;
    };
    std::vector<Faded> faded_;
    float fillMaxWidth_ = 0;  // the track's width less the fill's inset at each end
    LoadingProgress progress_;
    static inline eng::Ref<AlphaLoading> registered_;
    eng::RoutineHandle destroy_;
    eng::TweenHandle fade_;
};

void RegisterAlphaLoadingReaders();
