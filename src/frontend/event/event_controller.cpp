/*
 * Fills the event screen from the event rules and turns its buttons into scene changes. The
 * scene's builder puts the event's catalogue in place first, because Start takes everything from
 * the level controller. Start enters event mode, builds the rows and connects the buttons; the
 * list then reads rows_ through callbacks. The next button either loads the game or shows the
 * reward panel, after which a routine loads the event's own scene again so that the rows are built
 * afresh.
 */
#include "frontend/event/event_controller.h"

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "engine/platform/loading_overlay.h"
#include "engine/time/routine_impl.h"
#include "engine/tween/tween.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "frontend/menu/menu_flow.h"

namespace {

constexpr float kWeekRowHeight = 160.0f;  // canvas units: the name over three tracks
constexpr float kRewardRowHeight = 140.0f;

void SetTextOf(const eng::Ref<eng::GameObject>& object, std::string_view words) {
    // An object that is gone or carries no Text is passed over.
    if (eng::GameObject* o = object.Get())
        if (auto* t = o->GetComponent<eng::Text>(); t && t->text != words) t->text.assign(words);
}

}  // namespace

void WeekEventItem::SetData(const EventRow& row) {
    eng::ui::SetText(txtName, row.name);
    eng::ui::SetText(txtHardMode, row.hardText);
    eng::ui::Show(gGlow, row.glow);
    eng::ui::Show(gFinished, row.finished);
    eng::ui::Show(gNext, row.next);
    // The cell has a fixed set of track slots. With three slots and two songs the third is hidden,
    // and songs past the last slot are not shown.
    for (std::size_t j = 0; j < listTxtTrackName.size(); ++j) {
        const bool shown = j < row.tracks.size();
        eng::ui::Show(listTxtTrackName[j], shown);
        if (shown) SetTextOf(listTxtTrackName[j], row.tracks[j]);
    }
    for (std::size_t j = 0; j < rewardSlots.size(); ++j) {
        const bool shown = j < row.rewards.size();
        eng::ui::Show(rewardSlots[j], shown);
        if (!shown) continue;
        // Labels and icons pair with the slots by index, and either list may be shorter than the
        // slots, so each is checked by itself.
        if (j < rewardLabels.size()) SetTextOf(rewardLabels[j], row.rewards[j].label);
        if (j < rewardIcons.size())
            if (eng::GameObject* o = rewardIcons[j].Get())
                if (auto* image = o->GetComponent<eng::Image>())
                    if (auto sprite = eng::ui::UiPicture(row.rewards[j].icon)) image->sprite = std::move(sprite);
    }
}

void EventController::Awake() { ins = Self<EventController>(); }

void EventController::OnDestroy() {
    // Another controller may have taken ins by now; clearing it then would lose the live one.
    if (ins.Get() == this) ins = {};
}

void EventController::Start() {
    LevelController* level = LevelController::ins.Get();
    if (!level) {
        eng::LogError("Event data null error");
        LoadScene(kWeekSelectScene);
        return;
    }
    // rules_ is empty until here, and PlayNextWeek and QuitEvent do nothing while it is.
    rules_.emplace(*level);
    if (!rules_->Start()) {
        LoadScene(kWeekSelectScene);
        return;
    }
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    eng::ui::SetText(txtName, rules_->Title());
    BuildWeekList();
    eng::ui::OnClick(btnNext, *this, [this] { PlayNextWeek(); });
    eng::ui::OnClick(btnQuit, *this, [this] { QuitEvent(); });
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, [this] { QuitEvent(); });
    PlayMenuMusic();
}

void EventController::BuildWeekList() {
    rows_ = rules_->BuildWeekList();
    eng::ListView* l = list.Get();
    if (!l) return;
    // The callbacks read rows_ when they are called, so a change to rows_ needs a Reload to keep
    // the row count and the cells in step.
    l->source = {.count = [this] { return static_cast<int>(rows_.size()); },
                 .rowHeight = [this](int row) {
                     return rows_[static_cast<std::size_t>(row)].isReward ? kRewardRowHeight : kWeekRowHeight;
                 },
                 .cellTemplate = [this](int row) { return rows_[static_cast<std::size_t>(row)].isReward ? 1 : 0; },
                 .bind = [this](eng::GameObject& cell, int row) {
                     if (auto* item = cell.GetComponent<WeekEventItem>()) item->SetData(rows_[static_cast<std::size_t>(row)]);
                 }};
    l->Reload();
    // Towards the current week, as far down the list as it stands among the weeks.
    if (auto* scroll = l->gameObject().GetComponent<eng::ScrollRect>()) {
        // The scroll position counts from 1 at the top down to 0, hence the subtraction below:
        // current week 3 with last week 4 gives 0.75, and the list glides to 0.25 in two seconds.
        const float target = rules_->ScrollTarget();
        // The tween holds a Ref and tests it at each call, since the scroll view may be gone
        // before the two seconds are over.
        eng::Ref<eng::ScrollRect> view = scroll->Self<eng::ScrollRect>();
        eng::Tween::To<float>([view] { return view ? view->verticalNormalizedPosition() : 0.0f; },
                              [view](float v) {
                                  if (view) view->SetVerticalNormalizedPosition(v);
                              },
                              1.0f - target, 2.0f, Self());
    }
}

void EventController::PlayNextWeek() {
    if (!rules_ || isChangingScene) return;
    // When this returns, the rules have already stored the rewards or set up the game; what is
    // left is to show it.
    const EventRules::Next next = rules_->PlayNextWeek();
    switch (next.kind) {
        case EventRules::Next::Kind::None: return;
        case EventRules::Next::Kind::PlayWeek: LoadScene("Game"); return;
        case EventRules::Next::Kind::ReceiveRewards: break;
    }
    if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX("confirmMenu", "", -1.0f);
    EventRow shown;
    shown.isReward = true;
    // A row's connector is on by default, and the panel stands alone with no row after it.
    shown.next = false;
    for (const auto& r : next.rewards) shown.rewards.push_back({r.rewardIcon, std::string(RewardLabel(r.rewardType))});
    if (WeekEventItem* panel = gRewardReceive.Get()) panel->SetData(shown);
    eng::ui::Show(rewardPanel, true);
    if (eng::Button* b = btnNext.Get()) b->SetInteractable(false);
    if (eng::Button* b = btnQuit.Get()) b->SetInteractable(false);
    StartRoutine(ReturnToEventScene(rules_->data->eventId));
}

// The scene name is taken by value: the routine goes on after its caller has returned, so a
// reference could dangle.
eng::Routine EventController::ReturnToEventScene(std::string scene) {
    co_await eng::WaitSeconds(kRewardSeconds);
    eng::ui::Show(rewardPanel, false);
    // Lifts the block that the rules put on the next button when the rewards were granted.
    if (rules_) rules_->RewardsShown();
    LoadScene(std::move(scene));
}

void EventController::QuitEvent() {
    if (!rules_ || isChangingScene) return;
    // Event mode is left before the mode screen starts to load.
    rules_->QuitEvent();
    LoadScene(kModeSelectScene);
}

void RegisterEventReaders() {
    eng::ui::RegisterBinding<WeekEventItem>(
        "WeekEventItem", {{"txtName", &WeekEventItem::txtName}, {"txtHardMode", &WeekEventItem::txtHardMode},
                          {"gGlow", &WeekEventItem::gGlow}, {"gFinished", &WeekEventItem::gFinished},
                          {"gNext", &WeekEventItem::gNext}, {"listTxtTrackName", &WeekEventItem::listTxtTrackName},
                          {"rewardSlots", &WeekEventItem::rewardSlots}, {"rewardIcons", &WeekEventItem::rewardIcons},
                          {"rewardLabels", &WeekEventItem::rewardLabels}});
    eng::ui::RegisterBinding<EventController>(
        "EventController", {{"txtName", &EventController::txtName}, {"list", &EventController::list},
                            {"btnNext", &EventController::btnNext}, {"btnQuit", &EventController::btnQuit},
                            {"gRewardReceive", &EventController::gRewardReceive},
                            {"rewardPanel", &EventController::rewardPanel}, {"scope", &EventController::scope}});
}

void RegisterEventScenes() {
    for (std::string_view event : kShippedEvents) {
        // The builder runs long after this loop, so it keeps its own copy of the id.
        const std::string id(event);
        RegisterMenuScene(id, [id] {
            RegisterEventReaders();
            // The event's catalogue: a level catalogue made here hands it to the one that stays.
            if (auto data = LoadSongData("Catalogue/" + id))
                eng::CreateObject("EventSongs")
                    ->AddComponent<LevelController>(nullptr, std::make_shared<SongData>(std::move(*data)));
            else
                eng::LogError("Event " + id + ": its catalogue does not load");
            // The screen is built even when the catalogue fails to load; the controller's Start
            // then decides whether to stay.
            BuildMenuScreen(kEventTemplate);
        });
    }
}
