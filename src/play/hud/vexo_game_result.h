#pragma once
// The result screen of a won song (template "ui/result-screen"): binds ResultRules to the
// template's text, banner slot and buttons; Enter takes the next song on the desktop.
#include <optional>
#include <string>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "play/hud/result_rules.h"

class VexoGameResult : public eng::Component {
public:
    // Its buttons take nothing for this long after it opens: fingers and keys busy with the
    // last notes must not press them unseen.
    static constexpr float kInputHoldSeconds = 0.5f;

    eng::Ref<eng::Text> txtResult;
    eng::Ref<eng::GameObject> banner;  // the house banner slot; shown with the result
    std::string bannerId;              // the slot's id: "result-" + the week's singer
    eng::Ref<eng::Button> btnPrevious, btnReplay, btnHome;
    eng::Ref<eng::Button> btnNext;  // Enter presses it
    // The three stars, lit one by one as the score counting up reaches each star score.
    eng::Ref<eng::Image> star1, star2, star3;

    // Hands the screen its ways on and connects its buttons; once, after it is made.
    void Bind(ResultOps ops);
    void UpdateInfo();
    // Each time it shows, its buttons hold their input for a moment; the first time in a play
    // it fills the text and the banner slot and asks for the review prompt.
    void OnEnable() override;
    void Update() override;

private:
    void ShowCount();
    std::optional<ResultRules> rules_;
    float shownFor_ = -1.0f;  // seconds since it opened, while its score counts up; else below 0
    int starsLit_ = -1;
};

// The readers of the result screen: the screen and its boost buttons.
void RegisterResultScreenReaders();
