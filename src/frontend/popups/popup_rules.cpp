/*
 * Keeps the state of a movable popup and of the rating conversation that drives it. PopupRules
 * switches between two places and, after ReShow, counts down in Update until it shows again.
 * RatePopupRules stores the current question with one handler per answer, and Run turns the chosen
 * handler into the next question or an ending.
 */
#include "frontend/popups/popup_rules.h"

void PopupRules::showPopup() {
    active_ = true;
    position_ = showPos;
    isShown_ = true;
}

void PopupRules::hidePopup() {
    position_ = hidePos;
    isShown_ = false;
}

void PopupRules::ReShow() {
    hidePopup();
    reShowLeft_ = kReShowSeconds;
}

void PopupRules::Update(float dt) {
    // A negative value means no wait is pending.
    if (reShowLeft_ < 0) return;
    reShowLeft_ -= dt;
    // The tolerance ends the wait on time when frame steps adding up to 0.2 leave a tiny rounding
    // remainder.
    if (reShowLeft_ > 1e-5f) return;
    reShowLeft_ = -1;
    showPopup();
}

void RatePopupRules::Start() {
    popup.init();
    ShowLikeQuestion();
}

void RatePopupRules::Set(Step step, bool reShow) {
    step_ = std::move(step);
    if (reShow) popup.ReShow();
}

void RatePopupRules::ShowLikeQuestion() {
    Set({enjoy, "Có chứ <3", "Ghét vãi", Handler::ShowLike, Handler::NotRate}, false);
}

void RatePopupRules::ShowLike() {
    Set({like, "Ngay và luôn", "Biến !!!", Handler::RateNow, Handler::RemindLater}, true);
}

void RatePopupRules::showUnlike() {
    Set({dont_like, "Ok, sure", "No, thanks", Handler::RateNow, Handler::RemindLater}, true);
}

void RatePopupRules::NotRate() { popup.hidePopup(); }

void RatePopupRules::RateNow() {
    popup.hidePopup();
    ports_.OpenStorePage();
    ports_.SetRated();
}

void RatePopupRules::RemindLater() {
    popup.hidePopup();
    if (ports_.ActiveSceneName() == "main" && ports_.IsAndroid()) ports_.Quit();
}

void RatePopupRules::RandomShow() {
    const bool rated = ports_.Rated() == 1;
    ports_.Log(std::string(" Is rate ") + (rated ? "True" : "False"));
    if (rated || ports_.RandomBelow3() != 0) return;
    // Goes back to the first question, since an earlier conversation may have stopped at a later
    // one.
    ShowLikeQuestion();
    popup.showPopup();
}

void RatePopupRules::Run(Handler h) {
    switch (h) {
        case Handler::None: return;
        case Handler::ShowLike: ShowLike(); return;
        case Handler::NotRate: NotRate(); return;
        case Handler::RateNow: RateNow(); return;
        case Handler::RemindLater: RemindLater(); return;
    }
}
