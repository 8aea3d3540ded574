/*
 * Draws the view of a WeekBrowser on a panel's widgets and turns the panel's buttons and arrow
 * keys into browser steps. Bind creates the browser; until then, refreshing and browsing do
 * nothing. A step changes the browser's view first, then Apply copies that view to the widgets.
 * FocusStart comes last when the panel browses or is enabled, because it depends on the button
 * visibility that Apply has just set. The banner list comes from one source function shared by the
 * whole program.
 */
#include "frontend/mode_select/week_select.h"

#include "core/house_banner_slot.h"
#include "engine/input/input.h"
#include "engine/base/log.h"
#include "engine/ui/binding.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/high_score.h"

namespace {
// A function-local static is built on first use, so the source can be installed or read without
// depending on the initialisation order of other files.
std::function<WeekBannerList()>& BannerSource() {
    static std::function<WeekBannerList()> source;
    return source;
}

eng::GameObject* ObjectOf(const eng::Ref<eng::Button>& b) { return b ? &b->gameObject() : nullptr; }
void ShowButton(const eng::Ref<eng::Button>& b, bool shown) {
    if (eng::GameObject* g = ObjectOf(b)) g->SetActive(shown);
}
}  // namespace

void SetWeekBannerSource(std::function<WeekBannerList()> list) { BannerSource() = std::move(list); }
// Without a source this gives an empty list, so callers need not test whether one was installed.
WeekBannerList CurrentWeekBanners() { return BannerSource() ? BannerSource()() : WeekBannerList(); }

void WeekSelect::Bind(std::unique_ptr<WeekCatalogue> catalogue, std::function<void()> start,
                      std::function<void()> tryWeekWithAds) {
    catalogue_ = std::move(catalogue);
    // The browser keeps a reference to the catalogue, so catalogue_ is filled first. The slot
    // count is read once, here, so listTracks must already be filled.
    browser_.emplace(*catalogue_, static_cast<int>(listTracks.size()));
    eng::ui::OnClick(gStartGame, *this, std::move(start));
    eng::ui::OnClick(tryWeek, *this, std::move(tryWeekWithAds));
    eng::ui::OnClick(gNextWeek, *this, [this] { NextWeek(); });
    eng::ui::OnClick(gPrevWeek, *this, [this] { PrevWeek(); });
    eng::ui::OnClick(close, *this, [this] { Close(); });
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, [this] { Close(); });
}

void WeekSelect::Open() { gameObject().SetActive(true); }
void WeekSelect::Close() { gameObject().SetActive(false); }
bool WeekSelect::isOpen() const { return gameObject().activeInHierarchy(); }

void WeekSelect::OnEnable() {
    RefreshWeek();
    FocusStart(false);
}

bool WeekSelect::RefreshWeek() {
    if (!browser_) return false;
    const bool shows = browser_->RefreshWeek();
    // Applied even when the week shows nothing: the browser may have changed the arrows although
    // the rest of its view stayed as it was.
    Apply();
    return shows;
}

void WeekSelect::NextWeek() {
    if (!browser_) return;
    browser_->NextWeek();
    Apply();
    FocusStart(false);
}

void WeekSelect::PrevWeek() {
    if (!browser_) return;
    browser_->PrevWeek();
    Apply();
    FocusStart(false);
}

void WeekSelect::Update() {
    // The arrows browse while the panel is the open screen (not under a popup).
    if (scope && eng::FocusScope::Top() != scope.Get()) return;
    if (eng::Input::GetKeyDown(eng::Key::LeftArrow)) {
        PrevWeek();
        // PrevWeek has already called FocusStart(false), which does nothing while no element has
        // the focus. After a key press the start button takes the focus in that case too.
        FocusStart(true);
    }
    if (eng::Input::GetKeyDown(eng::Key::RightArrow)) {
        NextWeek();
        FocusStart(true);
    }
}

// Enter presses the focused button: the shown week's start when it can start, else nothing
// (Tab reaches the other buttons).
void WeekSelect::FocusStart(bool byKey) {
    if ((!byKey && !eng::FocusedSelectable()) || !isOpen()) return;
    eng::Button* start = gStartGame.Get();
    // A locked week or a banner week hides the start button, and the focus is then cleared rather
    // than left on a hidden button.
    eng::SetFocus(start && start->gameObject().activeInHierarchy() ? start : nullptr);
}

void WeekSelect::Apply() {
    const WeekView& v = browser_->view();
    eng::ui::SetText(currentWeek, v.title);
    for (size_t i = 0; i < listTracks.size() && i < v.tracks.size(); ++i) {
        eng::GameObject* slot = listTracks[i].Get();
        if (!slot) continue;
        slot->SetActive(v.tracks[i].shown);
        if (eng::Text* t = slot->GetComponentInChildren<eng::Text>(true); t && t->text != v.tracks[i].text)
            t->text = v.tracks[i].text;
    }
    // A banner week hides the score but leaves its id alone. Otherwise the score is refreshed only
    // when its id or visibility differs from the view. Coming back from a banner to the same song
    // week therefore refreshes it if that week has a score, since the object was switched off.
    if (HighScore* score = highScore.Get()) {
        if (v.bannerShown)
            score->gameObject().SetActive(false);
        else if (score->id != v.highScoreId || score->gameObject().activeSelf() != v.highScoreShown)
            score->RefreshInfo(v.highScoreId);
    }
    eng::ui::Show(gLockWeek, v.lockShown);
    ShowButton(gStartGame, v.startShown);
    ShowButton(tryWeek, v.tryShown);
    ShowButton(gNextWeek, v.nextShown);
    ShowButton(gPrevWeek, v.prevShown);
    eng::ui::Show(bannerView, v.bannerShown);
    // The counter, not the banner pointer, decides whether to hand the banner over. shownBanner_
    // starts at 0 and the first banner raises the count to 1, so it is sent once; further Apply
    // calls with the same count skip it. Refreshing a banner week raises the count and sends it
    // again.
    if (v.bannerShown && v.banner && shownBanner_ != v.bannerChanges) {
        shownBanner_ = v.bannerChanges;
        eng::LogInfo("Show banner " + v.banner->json);
        if (HouseBannerSlot* slot = bannerView ? bannerView->GetComponent<HouseBannerSlot>() : nullptr)
            slot->ShowBanner({v.banner->text, v.banner->imageUrl, v.banner->backgroundUrl, v.banner->link});
    }
}

void RegisterWeekSelectReaders() {
    eng::RegisterComponent("HighScore", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        g.AddComponent<HighScore>();
        return eng::ui::OnlyFields(f, {}, ctx);
    });
    eng::ui::RegisterBinding<WeekSelect>("WeekSelect", {{"currentWeek", &WeekSelect::currentWeek},
                                                        {"listTracks", &WeekSelect::listTracks},
                                                        {"highScore", &WeekSelect::highScore},
                                                        {"gNextWeek", &WeekSelect::gNextWeek},
                                                        {"gPrevWeek", &WeekSelect::gPrevWeek},
                                                        {"gLockWeek", &WeekSelect::gLockWeek},
                                                        {"gStartGame", &WeekSelect::gStartGame},
                                                        {"tryWeek", &WeekSelect::tryWeek},
                                                        {"close", &WeekSelect::close},
                                                        {"bannerView", &WeekSelect::bannerView},
                                                        {"scope", &WeekSelect::scope}});
}
