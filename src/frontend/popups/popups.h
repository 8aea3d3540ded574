#pragma once
// The popups (templates "ui/rate-popup", "ui/exit-popup"): Popup moves its rectangle between
// two marked places; RatePopup runs the rating conversation on its question and two buttons;
// ExitGamePopup asks before the game quits, on Escape (a phone's Back) or when asked.
#include <functional>
#include <memory>
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/popups/popup_rules.h"

namespace eng {
class Button;
class RectTransform;
class Text;
}  // namespace eng

inline constexpr const char* kRatePopupTemplate = "ui/rate-popup";
inline constexpr const char* kExitPopupTemplate = "ui/exit-popup";

class Popup : public eng::Component {
public:
    eng::Ref<eng::RectTransform> hidePos, showPos;
    eng::Ref<eng::GameObject> popup;  // switched on when shown; the popup's own object if unset
    eng::Ref<eng::RectTransform> popupRect;

    void init();
    void showPopup() { Run(&PopupRules::showPopup); }
    void hidePopup() { Run(&PopupRules::hidePopup); }
    bool isShow() { return placement().isShow(); }
    void MoveGuiElement(float x, float y);
    void ReShow() { Run(&PopupRules::ReShow); }

    void Start() override;
    void Update() override;

protected:
    virtual PopupRules& placement() { return own_; }
    // Puts the popup where its rules say; false (logged once) without a rectangle.
    bool Apply();
    void Run(void (PopupRules::*step)());

private:
    PopupRules own_;
    bool warned_ = false;
};

class RatePopup : public Popup {
public:
    eng::Ref<eng::Text> status;
    eng::Ref<eng::Button> btnYes, btnNo;

    // On the title screen after a won song: the popup made from its template, shown one time
    // in three (never once rated).
    static RatePopup* AskAfterAWin();

    // The rules' ports; the game's when none is given before it starts.
    void Bind(std::unique_ptr<RatePorts> ports);
    void RandomShow();
    const RatePopupRules* rules() const { return rules_ ? &*rules_ : nullptr; }

    void Start() override;

protected:
    PopupRules& placement() override;

private:
    void ShowStep();
    void Press(bool yes);
    std::unique_ptr<RatePorts> ports_;
    std::optional<RatePopupRules> rules_;
    bool started_ = false;
    bool showWhenStarted_ = false;
    int statusSize_ = 0;  // the question's size in the template
};

class ExitGamePopup : public eng::Component {
public:
    eng::Ref<eng::Button> btnYes, btnNo;
    eng::Ref<eng::GameObject> gShow;

    // The exit popup of the active scene, made from its template when there is none.
    static ExitGamePopup* Ask();

    void Show();
    void Hide();
    bool shown() const { return rules_.shown(); }
    // What Yes does; by default the settings are stored and the program ends (status 0).
    void SetQuit(std::function<void()> quit) { rules_.quitGame = std::move(quit); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Apply();
    ExitGameRules rules_;
};

// The game's rating ports: the stored rating mark (player_keys::kRated), the store page through the link opener, the active
// scene's name, and a uniform draw.
std::unique_ptr<RatePorts> GameRatePorts();

void RegisterPopupReaders();
