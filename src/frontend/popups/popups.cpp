/*
 * Connects the popup rules to engine objects: an operation changes the rule state, then Apply
 * copies that state to the scene. Popup reaches its rules through the virtual placement(), so
 * RatePopup can supply the rules held inside its conversation and still reuse the movement and the
 * ReShow wait. RatePopup also rewrites its question and button labels after each press.
 * ExitGamePopup has no movement and just switches one object on or off. AskAfterAWin and Ask
 * create popups from templates, registering the component readers first.
 */
#include "frontend/popups/popups.h"

#include <algorithm>

#include "core/game_constants.h"
#include "core/player_keys.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object/scene.h"
#include "engine/platform/links.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"
#include "play/session/play_flow.h"

namespace {

PopupRules::Place AnchoredAt(const eng::Ref<eng::RectTransform>& r) {
    // An unset marker counts as the place (0, 0).
    return r ? PopupRules::Place{r->anchoredPosition.x, r->anchoredPosition.y} : PopupRules::Place{};
}

class GameRate final : public RatePorts {
public:
    int Rated() override { return player_keys::kRated.Get(); }
    void SetRated() override { player_keys::kRated.Set(1); }
    void OpenStorePage() override { eng::OpenUrl(GameConstants::STORE_LINK); }
    std::string ActiveSceneName() override { return eng::SceneManager::ActiveSceneName(); }
    bool IsAndroid() override { return false; }
    void Quit() override {
        if (eng::Engine* e = eng::Engine::Current()) e->RequestQuit();
    }
    int RandomBelow3() override { return eng::GlobalRandom().Range(0, 3); }
    void Log(std::string_view text) override { eng::LogInfo(text); }
};

// The first text among a button's children.
eng::Text* LabelOf(const eng::Ref<eng::Button>& b) {
    return b ? b->gameObject().GetComponentInChildren<eng::Text>(true) : nullptr;
}

}  // namespace

std::unique_ptr<RatePorts> GameRatePorts() { return std::make_unique<GameRate>(); }

// ---- Popup ----

void Popup::init() {
    // A rectangle that is already set is kept; otherwise the component's own is used, or none if
    // it has none.
    if (!popupRect) popupRect = gameObject().GetComponent<eng::RectTransform>()
                                    ? gameObject().GetComponent<eng::RectTransform>()->Self<eng::RectTransform>()
                                    : eng::Ref<eng::RectTransform>();
    PopupRules& p = placement();
    p.init();
    p.hidePos = AnchoredAt(hidePos);
    p.showPos = AnchoredAt(showPos);
    // The rules take over the rectangle's present place. Otherwise an Apply before the first show
    // or hide would move it to (0, 0).
    if (eng::RectTransform* r = popupRect.Get()) p.SetStart(r->anchoredPosition.x, r->anchoredPosition.y, true);
}

void Popup::Start() {
    init();
    if (!popup) popup = gameObject().Self();
}

bool Popup::Apply() {
    eng::RectTransform* r = popupRect.Get();
    if (!r) {
        if (!warned_) eng::LogWarning("Popup '" + gameObject().name() + "' has no rectangle to move");
        warned_ = true;
        return false;
    }
    const PopupRules& p = placement();
    r->anchoredPosition = {p.position().x, p.position().y, 0};
    // This switches the object on but not off: a hidden popup has only been moved to hidePos.
    if (eng::GameObject* g = popup.Get(); g && p.active() && !g->activeSelf()) g->SetActive(true);
    return true;
}

void Popup::Run(void (PopupRules::*step)()) {
    // A call that comes before Start sets up the rectangle and both places here, because the step
    // needs them.
    if (!popupRect) init();
    // Without a rectangle the step is not run, so isShow() does not change.
    if (!popupRect) {
        Apply();  // logs
        return;
    }
    (placement().*step)();
    Apply();
}

void Popup::MoveGuiElement(float x, float y) {
    placement().MoveGuiElement(x, y);
    Apply();
}

void Popup::Update() {
    PopupRules& p = placement();
    const bool was = p.isShow();
    p.Update(eng::Time::unscaledDeltaTime());
    // The end of a ReShow wait is what changes isShow() here, so the rectangle is written at that
    // moment and not on every frame.
    if (p.isShow() != was) Apply();
}

// ---- RatePopup ----

void RatePopup::Bind(std::unique_ptr<RatePorts> ports) {
    ports_ = std::move(ports);
    // The rules hold a reference to the ports, so ports_ is filled first. Bind belongs before
    // Start: emplace replaces the whole rules object, including the places that init stored in it.
    rules_.emplace(*ports_);
}

PopupRules& RatePopup::placement() {
    // Created on first use, so the methods inherited from Popup work even before Start.
    if (!rules_) Bind(GameRatePorts());
    return rules_->popup;
}

void RatePopup::Start() {
    // Its own start only: its popup object is set on the component.
    init();
    placement();
    rules_->Start();
    ShowStep();
    started_ = true;
    // started_ is already true here; otherwise RandomShow would only note the request again.
    if (showWhenStarted_) RandomShow();
    eng::ui::OnClick(btnYes, *this, [this] { Press(true); });
    eng::ui::OnClick(btnNo, *this, [this] { Press(false); });
}

void RatePopup::Press(bool yes) {
    yes ? rules_->PressYes() : rules_->PressNo();
    ShowStep();
    // The answer handlers move the popup inside the rules without going through Popup::Run, so the
    // rectangle has to be brought up to date here.
    Apply();
}

RatePopup* RatePopup::AskAfterAWin() {
    if (!PlayFlow::wonSongSinceHome) return nullptr;
    // Cleared before the draw, so a win gives one chance whether or not the popup then shows.
    PlayFlow::wonSongSinceHome = false;
    RegisterPopupReaders();
    eng::GameObject* root = eng::ui::InstantiateScreen(kRatePopupTemplate, nullptr);
    RatePopup* popup = root ? root->GetComponentInChildren<RatePopup>(true) : nullptr;
    // If the popup has not started yet, the draw waits for its Start. A returned popup is
    // therefore not necessarily a visible one.
    if (popup) popup->RandomShow();
    return popup;
}

void RatePopup::RandomShow() {
    // Start puts the conversation back to its first question and marks the popup as not shown, so
    // an earlier request is remembered and carried out at the end of that setup.
    if (!started_) {
        showWhenStarted_ = true;
        return;
    }
    showWhenStarted_ = false;
    rules_->RandomShow();
    ShowStep();
    Apply();
}

void RatePopup::ShowStep() {
    const RatePopupRules::Step& s = rules_->step();
    if (eng::Text* t = status.Get()) {
        // A question is one long line: broken to its box's width, and smaller when it must be.
        if (statusSize_ == 0) statusSize_ = t->fontSize;
        const auto* box = t->gameObject().GetComponent<eng::RectTransform>();
        const eng::Vec2 size = box ? box->Size() : eng::Vec2{400, 160};
        // Counts the whole lines that fit in the box, with at least one: a height of 160 and a
        // line height of 30 give 5.
        const int lines = std::max(1, static_cast<int>(size.y / eng::TextMetrics().LineHeight(statusSize_, t->bold)));
        const eng::FittedText fit = eng::FitText(s.status, size.x, lines, statusSize_, 14, t->bold);
        // This overwrites the template's size, which is why fitting starts from statusSize_:
        // starting from t->fontSize would carry the shrunken size of a long question over to the
        // next one.
        t->fontSize = fit.fontSize;
        eng::ui::SetText(status, fit.lines);
    }
    if (eng::Text* t = LabelOf(btnYes); t && t->text != s.yesLabel) t->text = s.yesLabel;
    if (eng::Text* t = LabelOf(btnNo); t && t->text != s.noLabel) t->text = s.noLabel;
}

// ---- ExitGamePopup ----

ExitGamePopup* ExitGamePopup::Ask() {
    ExitGamePopup* popup = eng::FindFirstObjectByType<ExitGamePopup>();
    if (!popup) {
        RegisterPopupReaders();  // on any screen that asks, not only those that registered them
        popup = eng::ui::InstantiateBinding<ExitGamePopup>(kExitPopupTemplate, nullptr);
    }
    if (popup) popup->Show();
    return popup;
}

void ExitGamePopup::Awake() {
    // A quit action given through SetQuit before this point is kept.
    if (rules_.quitGame) return;
    rules_.quitGame = [] {
        eng::Settings().Save();
        if (eng::Engine* e = eng::Engine::Current()) e->RequestQuit();
    };
}

void ExitGamePopup::Start() {
    eng::ui::OnClick(btnYes, *this, [this] { rules_.PressYes(); });
    eng::ui::OnClick(btnNo, *this, [this] {
        rules_.PressNo();
        // PressNo changes only the rules, so the object is hidden by this call.
        Apply();
    });
}

void ExitGamePopup::Update() {
    // Escape again while it is shown keeps it shown.
    if (eng::Input::GetKeyDown(eng::Key::Escape) && shown()) Show();
}

void ExitGamePopup::Show() {
    rules_.Show();
    Apply();
}

void ExitGamePopup::Hide() {
    rules_.Hide();
    Apply();
}

void ExitGamePopup::Apply() { eng::ui::Show(gShow, rules_.shown()); }

void RegisterPopupReaders() {
    // The parts it has as a Popup, named as its own.
    using Rect = eng::Ref<eng::RectTransform> RatePopup::*;
    // The address of a member declared in Popup has a Popup member type, so the casts turn it into
    // the RatePopup type used by this table. popupRect is not bound here, so init falls back to
    // the component's own rectangle unless code has set it.
    eng::ui::RegisterBinding<RatePopup>("RatePopup", {{"popup", static_cast<eng::Ref<eng::GameObject> RatePopup::*>(&Popup::popup)},
                                                      {"hidePos", static_cast<Rect>(&Popup::hidePos)},
                                                      {"showPos", static_cast<Rect>(&Popup::showPos)},
                                                      {"status", &RatePopup::status},
                                                      {"btnYes", &RatePopup::btnYes},
                                                      {"btnNo", &RatePopup::btnNo}});
    eng::ui::RegisterBinding<ExitGamePopup>("ExitGamePopup", {{"btnYes", &ExitGamePopup::btnYes},
                                                              {"btnNo", &ExitGamePopup::btnNo},
                                                              {"gShow", &ExitGamePopup::gShow}});
}
