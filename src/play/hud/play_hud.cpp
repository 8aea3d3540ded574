/*
 * Composes the play HUD: BuildPlayHud instantiates two templates and gives each panel a struct of
 * lambdas through which it reads and steers the GameController. Lambdas that need the controller
 * hold an eng::Ref, so one that runs after the controller has gone does nothing or gives an empty
 * answer. The level, sound and advert services are looked up again at each call. Delayed work runs
 * as routines on the controller or the HUD, not on the panel that asked for it, since a panel may
 * be hidden before the wait ends.
 */
#include "play/hud/play_hud.h"

#include <functional>
#include <string>

#include "audio/music_controller.h"
#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/player_data.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/time/routine.h"
#include "engine/ui/binding.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/hud/game_over_panel.h"
#include "play/hud/pause_panel.h"
#include "play/hud/replay_game.h"
#include "play/hud/vexo_game_result.h"

namespace {

using ControllerRef = eng::Ref<GameController>;

std::function<void()>& SettingsPanelOpener() {
    // Built on first use, so an opener can be set at any moment, even before a HUD exists; it
    // outlasts single plays.
    static std::function<void()> open;
    return open;
}

// An operation of a part of the controller, run while the controller exists.
template <class Part>
std::function<void()> Call(const ControllerRef& ref, Part& (GameController::*part)(), void (Part::*op)()) {
    // Keeps the two member pointers and asks the controller for its part at each run, so no
    // reference to a part is stored. Call(ref, &GameController::motion, &PlayMotion::ResumeGame)
    // ends up as c->motion().ResumeGame().
    return [ref, part, op] {
        if (GameController* c = ref.Get()) ((c->*part)().*op)();
    };
}

void StopBGM() {
    if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
}

void ClearBoosts() {
    if (LevelController* levels = LevelController::ins.Get()) levels->ResetBoostEffect();
}

}  // namespace

// Replaces the previous opener; with an empty one the settings button does nothing.
void SetSettingsPanelOpener(std::function<void()> open) { SettingsPanelOpener() = std::move(open); }

namespace {

PauseOps PauseOpsOf(const ControllerRef& ref) {
    return {
        .pause = [ref] {
            GameController* c = ref.Get();
            // Paused already, or out of health (the lose path runs its own screens).
            if (!c || c->gameState() == GameState::PAUSE || c->gameState() == GameState::GAME_OVER) return false;
            c->motion().PauseGame();  // refuses unless playing or counting down
            // PauseGame's refusal is read from the state it leaves behind. PauseRules shows the
            // panel and the banner only on true.
            return c->gameState() == GameState::PAUSE;
        },
        .paused = [ref] { return ref && ref->gameState() == GameState::PAUSE; },
        .resume = Call(ref, &GameController::motion, &PlayMotion::ResumeGame),
        .replay = [ref] {
            if (GameController* c = ref.Get()) {
                // The same two calls the game-over panel makes as prepareReplay and replay, here
                // with no wait between them.
                c->flow().StartLoadNextLevel();
                c->flow().ReplayLevel();
            }
        },
        .home = Call(ref, &GameController::flow, &PlayFlow::GoToHome),
        .settings = [] {
            if (SettingsPanelOpener()) SettingsPanelOpener()();
        },
        .clearBoosts = ClearBoosts,
        .banner = eng::SetBannerShown,
        .interstitial = [](std::function<void()> done) {
            eng::AdvertService* ads = eng::CurrentAdvertService();
            // Without adverts `done` runs inside this call, so the caller must have its own state
            // set before asking.
            if (!ads) return done();
            // `done` goes in twice: the first callback runs it when nothing was shown, the last
            // argument covers the advert that was. PauseRules ignores a repeat.
            ads->ShowAdsAndLoading(true, [done](bool shown) { if (!shown) done(); }, done);
        },
    };
}

ResultOps ResultOpsOf(const ControllerRef& ref) {
    return {
        .inputs = [ref]() -> std::optional<ResultInputs> {
            LevelController* levels = LevelController::ins.Get();
            GameController* gc = ref.Get();
            std::shared_ptr<Song> song = levels ? levels->GetCurrentSong() : nullptr;
            // A custom song needs a current song here too, because its inputs start from the
            // catalogue's and are overwritten further down.
            if (!gc || !song) return std::nullopt;
            const SongList week = levels->GetWeekSong(song->week);
            // The week's singer is that of its first song, or empty when the week has no songs or
            // its first entry is null.
            ResultInputs in{.singer = song->singer,
                            .songName = song->songName,
                            .weekSinger = !week.empty() && week.front() ? week.front()->singer : "",
                            .score = gc->judge().score,
                            // The key the play's score is stored under: in an event, the event's own.
                            .storedHighScore = PlayerData::getHighScore(levels->eventId + song->id),
                            .misses = gc->judge().missCount,
                            .accuracy = gc->judge().GetAccuracy(),
                            .perfectPercent = gc->judge().GetPerfectPercent()};
            // Without a music controller starScores keep their default.
            if (MusicController* mc = gc->musicController.Get()) {
                const ChartData& chart = mc->levelData();
                in.starScores = {chart.scoreStar1, chart.scoreStar2, chart.scoreStar3};
            }
            // Comes after the catalogue values are filled in, because it overwrites three of them;
            // the week's singer and the star scores stay.
            if (levels->IsCustomSong()) {
                // A player's own song keeps no score: this play's is its best.
                in.singer = kCustomSongSinger;
                in.songName = levels->CustomSongName();
                in.storedHighScore = 0;
            }
            return in;
        },
        .previous = Call(ref, &GameController::flow, &PlayFlow::PreviousLevel),
        .replay = Call(ref, &GameController::flow, &PlayFlow::ReplayLevel),
        .home = Call(ref, &GameController::flow, &PlayFlow::GoToHome),
        .next = Call(ref, &GameController::flow, &PlayFlow::NextLevel),
    };
}

// The revive offer only acts over a lost play that has not ended yet.
GameController* LostPlay(const ControllerRef& ref) {
    // Asked again when an outcome arrives, not just when the offer opens: an advert takes time,
    // and by then the play may have ended or be leaving. Revive and gameOver then do nothing.
    GameController* gc = ref.Get();
    if (!gc || gc->gameState() != GameState::GAME_OVER || gc->session().finalGameOver() || gc->session().leaving()) return nullptr;
    return gc;
}

// Ends the offer when its advert stays silent. If it is settled within the limit, the routine just
// finishes; if not, and no advert is on screen, it gives up at once; with one on screen it first
// waits for the advert to close or the offer to settle. Both functions are taken by value, so the
// coroutine's frame owns them across the waits.
eng::Routine GiveUpLater(std::function<bool()> settled, std::function<void()> giveUp) {
    co_await eng::WaitRealSeconds(ReviveRules::kAdvertTimeLimit);
    // An advert on screen reports when it closes: a reward the player has earned meanwhile
    // must not be lost to the limit.
    auto onScreen = [] {
        const eng::AdvertService* ads = eng::CurrentAdvertService();
        return ads && ads->FullScreenAdOnScreen();
    };
    if (!settled() && onScreen()) {
        // Named, not a temporary of the co_await: its copy of `settled` lives as long as the wait.
        const std::function<bool()> closed = [settled, onScreen] { return settled() || !onScreen(); };
        co_await eng::WaitUntil(closed);
    }
    // Checked after the second wait as well, because the advert may have settled the offer while
    // closing; one that closed without an outcome still falls through to giveUp.
    if (settled()) co_return;
    eng::LogWarning("The revive advert gave no outcome in time: the game is over");
    giveUp();
}

ReviveOps ReviveOpsOf(const ControllerRef& ref) {
    return {
        .lost = [ref] { return LostPlay(ref) != nullptr; },
        .advertReady = [] {
            const eng::AdvertService* ads = eng::CurrentAdvertService();
            if (ads && ads->IsRewardedInterstitialAdReady()) return true;
            eng::LogInfo("No rewarded advert is ready: the revive offer is skipped");
            return false;
        },
        .advert = [](std::function<void(bool)> outcome) {
            eng::AdvertService* ads = eng::CurrentAdvertService();
            if (!ads) return outcome(false);
            // Only the first callback means a reward; the two others are folded into the same
            // false.
            ads->ShowRewardedInterstitialAd([outcome] { outcome(true); }, [outcome] { outcome(false); },
                                            [outcome] { outcome(false); });
        },
        // On the play, not on the offer: hiding the offer would end the wait.
        .giveUpLater = [ref](std::function<bool()> settled, std::function<void()> giveUp) {
            // With the controller gone no limit is started, and none is needed: gameOver would
            // find no lost play to end.
            if (GameController* gc = ref.Get()) gc->StartRoutine(GiveUpLater(std::move(settled), std::move(giveUp)));
        },
        .revive = [ref] {
            GameController* gc = LostPlay(ref);
            if (!gc) return;
            gc->flow().Revival();  // which counts the points so far
            StopBGM();
        },
        .gameOver = [ref] {
            if (GameController* gc = LostPlay(ref)) gc->flow().gameOver();
        },
        .endLoading = [] {
            if (eng::LoadingOverlay* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
        },
    };
}

HudOps HudOpsOf(const ControllerRef& ref) {
    return {
        // Read on every judgement: nothing here takes from the heap.
        .figures = [ref] {
            ScoreFigures f;
            GameController* gc = ref.Get();
            // The defaults stand in for a missing play: no names, zero points and misses, accuracy
            // 100 and speed 1.
            if (!gc) return f;
            LevelController* levels = LevelController::ins.Get();
            if (levels) f.song = levels->GetCurrentSong();
            // A pointer to a string held elsewhere, not a copy, so the figures are to be used at
            // once and not stored; BuildScoreLine copies the text before it returns.
            if (levels && levels->IsCustomSong()) f.customSongName = &levels->CustomSongName();
            // Without a level controller there are no earlier totals to add, so the line shows
            // this play's points alone.
            f.runningScore = levels ? levels->RunningScore(gc->judge().score) : gc->judge().score;
            f.misses = gc->judge().missCount;
            f.accuracy = gc->judge().GetAccuracy();
            f.speedRate = gc->motion().GetSpeedRate();
            return f;
        },
        .tapArea = [ref] { return ref ? ref->tTapArea.Get() : nullptr; },
        .skip = Call(ref, &GameController::cutScenes, &CutScenePhases::SkipAnimation),
        .reviveByReload = [ref] {
            if (GameController* gc = ref.Get()) {
                // The commit comes first: the points belong to this play's session, which does not
                // outlive the scene being reloaded.
                gc->session().CommitBeforeReload();
                gc->ReloadScene();
            }
        },
        .gameOver = Call(ref, &GameController::flow, &PlayFlow::gameOver),
    };
}

// `then` is a by-value parameter so that the coroutine's frame keeps it alive through the wait.
eng::Routine After(float seconds, std::function<void()> then) {
    co_await eng::WaitSeconds(seconds);
    then();
}

// `ui` serves only to take references from; the lambdas keep those, since they may run after the
// HUD has gone.
GameOverOps GameOverOpsOf(const ControllerRef& ref, GameUI& ui) {
    return {
        .score = [ref] { return ref ? ref->judge().score : 0; },
        .confirm = [hud = ui.Self<GameUI>()] {
            StopBGM();
            if (GameUI* u = hud.Get()) u->Sfx("gameOverEnd");
        },
        .prepareReplay = Call(ref, &GameController::flow, &PlayFlow::StartLoadNextLevel),
        .replay = Call(ref, &GameController::flow, &PlayFlow::ReplayLevel),
        .home = Call(ref, &GameController::flow, &PlayFlow::GoToHome),
        // On the HUD, which stays while the panel may go.
        .after = [hud = ui.Self<GameUI>()](float seconds, std::function<void()> then) {
            if (GameUI* u = hud.Get()) u->StartRoutine(After(seconds, std::move(then)));
        },
    };
}

}  // namespace

// Null means the HUD template could not be made. Missing end panels are no failure: the HUD is
// returned without a revive offer or a game-over panel.
GameUI* BuildPlayHud(GameController& gc) {
    const ControllerRef ref = gc.Self<GameController>();
    GameUI* ui = eng::ui::InstantiateBinding<GameUI>(kPlayHudTemplate, nullptr);
    if (!ui) return nullptr;
    ui->Bind(gc.session(), HudOpsOf(ref), PauseOpsOf(ref));
    // The result panel sits inside the HUD's own template, so it is bound here, ahead of the
    // second template.
    if (auto* result = ui->gGameResult ? ui->gGameResult->GetComponent<VexoGameResult>() : nullptr)
        result->Bind(ResultOpsOf(ref));
    gc.gameUI = ui->Self<GameUI>();

    eng::GameObject* ends = eng::ui::InstantiateScreen(kEndPanelsTemplate, nullptr);
    if (!ends) return ui;
    if (auto* offer = ends->GetComponentInChildren<ReplayGame>(true)) {
        offer->Bind(ReviveOpsOf(ref));
        // Until this is set, the HUD's ShowReplayScreen has no object to show.
        ui->gReplayScreen = offer->gameObject().Self();
    }
    if (auto* over = ends->GetComponentInChildren<GameOverPanel>(true)) {
        over->Bind(GameOverOpsOf(ref, *ui));
        ui->gGameOver = over->gameObject().Self();
        // The controller gets the same panel as the HUD, so both refer to one object.
        gc.gGameOver = over->gameObject().Self();
    }
    return ui;
}

// One call covers the HUD, pause, result, revive and game-over bindings; it belongs before the
// first BuildPlayHud, whose templates use them.
void RegisterPlayHudReaders() {
    RegisterGameUiReaders();
    RegisterPausePanelReaders();
    RegisterResultScreenReaders();
    RegisterReviveOfferReaders();
    RegisterGameOverReaders();
}
