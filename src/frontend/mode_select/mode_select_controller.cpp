/*
 * Joins the mode-select screen to the game. A button press goes to ModeSelectRules, which acts
 * through GamePorts, and GamePorts passes each call on to a service that may be absent. Bind has
 * to run before the buttons or the frames do anything, since it creates the rules; Update and
 * FixedUpdate then drive them. The week panel reads the catalogue through GameWeeks and sends its
 * start and try buttons to the same rules. Both scene names registered at the end build this one
 * screen.
 */
#include "frontend/mode_select/mode_select_controller.h"

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/interstitial_gate.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"
#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/widgets.h"
#include "frontend/event/event_controller.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/mode_select/select_mode.h"
#include "frontend/mode_select/week_select.h"
#include "frontend/popups/popups.h"
#include "frontend/toast.h"

namespace {

// Null when there is no catalogue, so callers test the result and fall back to 0, an empty list or
// doing nothing.
LevelController* Levels() { return LevelController::ins.Get(); }

int WeekUnlockStored() { return player_keys::kCurrentWeekUnlock("").Get(); }

// The week panel's view of the level catalogue.
class GameWeeks final : public WeekCatalogue {
public:
    // The caller gets a reference it can write to, so something must stand behind it even without
    // a catalogue. A week written to spare_ is kept by this object but reaches nothing else.
    int& currentWeek() override { return Levels() ? Levels()->currentWeek : spare_; }
    std::vector<WeekTrack> WeekSongs(int week) const override {
        std::vector<WeekTrack> out;
        // Null songs are dropped, so positions can differ from the catalogue's: A, null, B comes
        // out as A, B, with B at index 1.
        if (LevelController* l = Levels())
            for (const auto& s : l->GetWeekSong(week))
                if (s) out.push_back({s->songName, s->singer});
        return out;
    }
    int MaxWeekLocal() const override { return Levels() ? Levels()->GetMaxWeekLocal() : 0; }
    int MaxWeek() const override { return Levels() ? Levels()->GetMaxWeek() : 0; }
    int WeekUnlock() const override { return WeekUnlockStored(); }
    int WeekHighScore(int week) const override {
        return PlayerData::getHighScore(player_keys::WeekScoreKey("", week));
    }
    const WeekBannerList& Banners() const override {
        // The list is fetched afresh on each call and kept in the member, because a reference is
        // returned. The next call overwrites what an earlier reference shows.
        banners_ = CurrentWeekBanners();
        return banners_;
    }

private:
    int spare_ = 0;
    mutable WeekBannerList banners_;
};

class GamePorts final : public ModeSelectPorts {
public:
    // Holds the screen by Ref and not by plain reference, so that PassGate can tell when the
    // screen is gone.
    explicit GamePorts(ModeSelectController& screen) : screen_(screen.Self<ModeSelectController>()) {}

    void PlaySound(std::string_view name) override {
        if (AudioManager2* s = AudioManager2::Instance()) s->PlaySFX(name, "", -1);
    }
    void StopMusic() override {
        if (AudioManager2* s = AudioManager2::Instance()) s->StopBGM();
    }
    // The leading :: picks the free function from menu_flow; without it this method would call
    // itself without end.
    void PlayMenuMusic() override { ::PlayMenuMusic(); }
    void StartLoading() override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->StartLoading();
    }
    void EndLoading() override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->EndLoading();
    }
    void ShowLoadingText(std::string_view text) override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->ShowCustomLoadingText(text);
    }
    void Toast(std::string_view text) override {
        if (ToastManager* t = ToastManager::Instance()) t->showToast(std::string(text), false, nullptr);
    }
    void Log(std::string_view text) override { eng::LogInfo(text); }
    void ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed,
                        std::function<void()> skipped) override {
        // With no advert service the failure callback runs at once, inside this call, so the rules
        // still get an answer: they show the no-adverts toast and start the menu music again.
        if (eng::AdvertService* ads = eng::CurrentAdvertService())
            ads->ShowRewardedAd(std::move(rewarded), std::move(failed), std::move(skipped), false);
        else if (failed)
            failed();
    }
    void SendDesignEvent(std::string name) override { eng::SendAnalytics(eng::DesignEvent(std::move(name))); }
    int WeekUnlock() override { return WeekUnlockStored(); }
    int CurrentWeek() override { return Levels() ? Levels()->currentWeek : 0; }
    bool WeekFirstSong(int week, bool* inBuild) override {
        SongList songs = Levels() ? Levels()->GetWeekSong(week) : SongList();
        // A null first song counts as a week without songs. On false, *inBuild is left as the
        // caller set it.
        if (songs.empty() || !songs.front()) return false;
        *inBuild = songs.front()->isIncludeInBuild;
        return true;
    }
    void SetDifficulty(DifficultMode mode) override {
        if (LevelController* l = Levels()) l->gameDifficultMode = mode;
    }
    void StartGame(GameMode mode, bool tryWeek) override {
        if (LevelController* l = Levels()) l->StartGame(mode, "", tryWeek);
    }
    void LoadPack(int week) override {
        SongList songs = Levels() ? Levels()->GetWeekSong(week) : SongList();
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        // The pack is looked up by the weekId of the week's first song, not by the week number
        // passed in.
        if (packs && !songs.empty() && songs.front()) packs->LoadPack(songs.front()->weekId, nullptr, nullptr);
    }
    bool PackDone() override {
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        // No pack service counts as done, while PackHeld then says false. Together they send the
        // rules' FixedStep to its failure branch instead of leaving it waiting for ever.
        return !packs || packs->isDone();
    }
    bool PackHeld() override { return eng::CurrentWeekPacks() && eng::CurrentWeekPacks()->hasAsset(); }
    std::string PackStatus() override {
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        return packs ? packs->statusText() : std::string();
    }
    bool HasScene(std::string_view scene) override { return eng::SceneManager::HasScene(scene); }
    void PassGate(std::string scene) override {
        ModeSelectController* screen = screen_.Get();
        if (!screen) return;
        // The gate runs as a routine on the screen, and the scene name is captured by value
        // because the routine can outlast this call.
        screen->StartRoutine(InterstitialGate::Pass(screen->Self(), [scene] { LoadMenuScene(scene); }));
    }
    void LoadSceneNow(std::string scene) override { LoadMenuScene(scene); }

private:
    eng::Ref<ModeSelectController> screen_;
};

}  // namespace

std::unique_ptr<ModeSelectPorts> GameModeSelectPorts(ModeSelectController& screen) {
    return std::make_unique<GamePorts>(screen);
}

void ModeSelectController::Bind(std::unique_ptr<ModeSelectPorts> ports, std::function<void()> back,
                                std::function<void()> onStart) {
    ports_ = std::move(ports);
    // The rules keep a reference to *ports_, so the ports must be stored first and stay in place
    // as long as the rules do. In the class ports_ is declared before rules_, so the rules are
    // destroyed first.
    rules_.emplace(*ports_);
    onStart_ = std::move(onStart);
    // Called when the wait after a tap ends, not at the tap itself, so the difficulty used is the
    // one the picker holds at that later moment.
    rules_->difficulty = [this] {
        SelectMode* picker = selectMode.Get();
        return picker ? picker->currentDifficultMode() : DifficultMode::normal;
    };
    if (SelectMode* picker = selectMode.Get())
        picker->Bind(Levels() ? Levels()->gameDifficultMode : DifficultMode::normal, [] {
            if (eng::AdvertService* ads = eng::CurrentAdvertService()) ads->ShowAdsAndLoading(false, nullptr, nullptr);
        });
    if (WeekSelect* week = weekSelect.Get())
        week->Bind(std::make_unique<GameWeeks>(), [this] { rules_->OnClickStartStoryMode(); },
                   [this] { rules_->OnClickTryWeekWithAds(); });
    // The story button starts no game: it opens the week panel, whose own two buttons, bound
    // above, lead to the start.
    eng::ui::OnClick(storyButton, *this, [this] { OnClickStoryMode(); });
    eng::ui::OnClick(freePlayButton, *this, [this] { rules_->OnClickFreePlay(); });
    // The event on now: the first shipped one, whose scene is named after it.
    eng::ui::OnClick(eventButton, *this, [this] { OnClickEvent(std::string(kShippedEvents[0])); });
    eng::ui::OnClick(characterButton, *this, [this] { rules_->OnClickCharacter(); });
    eng::ui::OnClick(yourSongButton, *this, [this] { rules_->OnClickYourSong(); });
    eng::ui::OnClick(homeButton, *this, [this] { rules_->OnClickHome(); });
    // Without a back function nothing is connected to onBack here.
    if (eng::FocusScope* s = scope.Get(); s && back) s->onBack.Connect(*this, std::move(back));
}

void ModeSelectController::OnClickStoryMode() {
    if (ports_) ports_->PlaySound(ModeSelectRules::kConfirm);
    if (WeekSelect* week = weekSelect.Get()) week->Open();
}

void ModeSelectController::OnClickEvent(std::string scene) {
    if (rules_) rules_->OnClickEvent(std::move(scene));
}

void ModeSelectController::Start() {
    // The overlay comes down before onStart_ runs, so whatever onStart_ opens is not covered by a
    // load that has already ended.
    if (ports_) ports_->EndLoading();
    if (onStart_) onStart_();
    eng::ui::Show(gCharacterButton, GameConstants::ISSHCHSELEC > 0);
}

void ModeSelectController::Update() {
    if (rules_) rules_->Update(eng::Time::deltaTime());
}

void ModeSelectController::FixedUpdate() {
    // Only the wait for a week pack advances here; the delay after a tap is counted in Update.
    if (rules_) rules_->FixedStep();
}

// Also registers the readers of the picker, the week panel and the popups, so a screen's builder
// needs this one call before it makes the template.
void RegisterModeSelectReaders() {
    RegisterSelectModeReaders();
    RegisterWeekSelectReaders();
    RegisterPopupReaders();
    eng::ui::RegisterBinding<ModeSelectController>(
        "ModeSelectController", {{"storyButton", &ModeSelectController::storyButton},
                                 {"freePlayButton", &ModeSelectController::freePlayButton},
                                 {"eventButton", &ModeSelectController::eventButton},
                                 {"characterButton", &ModeSelectController::characterButton},
                                 {"homeButton", &ModeSelectController::homeButton},
                                 {"yourSongButton", &ModeSelectController::yourSongButton},
                                 {"gCharacterButton", &ModeSelectController::gCharacterButton},
                                 {"weekSelect", &ModeSelectController::weekSelect},
                                 {"selectMode", &ModeSelectController::selectMode},
                                 {"scope", &ModeSelectController::scope}});
}

void RegisterModeSelectScene(std::function<void()> onStart) {
    for (const char* scene : {kModeSelectScene, kWeekSelectScene}) {
        // Compared as string_view so that the characters decide; two const char* would be compared
        // by address.
        const bool story = std::string_view(scene) == kWeekSelectScene;
        RegisterMenuScene(scene, [onStart, story] {
            RegisterModeSelectReaders();
            eng::GameObject* root = BuildMenuScreen(kModeSelectTemplate);
            ModeSelectController* screen = root ? root->GetComponent<ModeSelectController>() : nullptr;
            // No root means BuildMenuScreen has already put its error on screen, so there is
            // nothing to bind.
            if (!screen) return;
            eng::Ref<ModeSelectController> self = screen->Self<ModeSelectController>();
            // Runs from the controller's Start, with the caller's onStart first and the week panel
            // opened after it. The screen is held by Ref and tested, since this function is stored
            // and called later.
            screen->Bind(GameModeSelectPorts(*screen), [] { ExitGamePopup::Ask(); }, [onStart, story, self] {
                if (onStart) onStart();
                if (story && self)
                    if (WeekSelect* week = self->weekSelect.Get()) week->Open();
            });
        });
    }
}
