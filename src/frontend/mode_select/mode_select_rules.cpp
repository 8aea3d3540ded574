/*
 * Runs each start as a small state machine. A button handler checks that a start is possible, then
 * Begin raises the overlay, sets the busy flag and enters Waiting. Update counts the delay, and
 * AfterWait goes to the gate or, for a story week outside the build, to PackWait, which FixedStep
 * polls. Nothing here leaves Gate, so later starts are refused until a new screen brings new
 * rules.
 */
#include "frontend/mode_select/mode_select_rules.h"

#include "core/string_utils.h"

bool ModeSelectRules::Missing(std::string_view scene) {
    if (ports_.HasScene(scene)) return false;
    ports_.Toast(kNotYet);
    return true;
}

void ModeSelectRules::Begin(Kind kind, bool playSound) {
    if (playSound) ports_.PlaySound(kConfirm);
    ports_.StartLoading();
    busy_ = true;
    kind_ = kind;
    phase_ = Phase::Waiting;
    // Reset so that a new start after a failed pack waits the full time again.
    waited_ = 0;
}

bool ModeSelectRules::OnClickStartStoryMode() {
    const int week = ports_.CurrentWeek();
    bool inBuild = true;
    // With week 3 selected and 2 stored as unlocked, 2 < 3 refuses the start; with 3 stored it
    // goes on. The try-week handler leaves this check out, as it is meant for weeks not yet open.
    if (busy_ || ports_.WeekUnlock() < week || !ports_.WeekFirstSong(week, &inBuild)) return false;
    ports_.StopMusic();
    // A rewarded try whose pack failed leaves this true, so a normal start has to clear it.
    tryWeek_ = false;
    Begin(Kind::Story);
    return true;
}

bool ModeSelectRules::OnClickTryWeekWithAds() {
    bool inBuild = true;
    // A banner week has no songs to try.
    if (busy_ || !ports_.WeekFirstSong(ports_.CurrentWeek(), &inBuild)) return false;
    ports_.StopMusic();
    ports_.ShowRewardedAd([this] { OnTryWeekAdRewarded(); },
                          [this] {
                              ports_.Toast(kNoAds);
                              ports_.PlayMenuMusic();
                          },
                          [this] {
                              ports_.Toast(kSkippedAds);
                              ports_.PlayMenuMusic();
                          });
    return true;
}

void ModeSelectRules::OnTryWeekAdRewarded() {
    // The reward arrives later than the tap, and another start may have begun meanwhile.
    if (busy_) return;
    tryWeek_ = true;
    Begin(Kind::Story);
    ports_.SendDesignEvent("WeekSelect:TryWeek:" + StringUtils::ToText(ports_.CurrentWeek()));
}

bool ModeSelectRules::OnClickFreePlay() {
    if (busy_ || Missing(kFreePlayScene)) return false;
    Begin(Kind::FreePlay);
    return true;
}

bool ModeSelectRules::OnClickEvent(std::string scene) {
    if (busy_ || Missing(scene)) return false;
    scene_ = std::move(scene);
    Begin(Kind::Scene);
    return true;
}

bool ModeSelectRules::OnClickCharacter() { return OnClickEvent(kCharacterScene); }

bool ModeSelectRules::OnClickYourSong() { return OnClickEvent(kYourSongScene); }

void ModeSelectRules::OnClickHome() { ports_.LoadSceneNow("Home"); }

void ModeSelectRules::Update(float dt) {
    if (phase_ != Phase::Waiting) return;
    waited_ += dt;
    // The small margin absorbs rounding in the summed frame times: a total of 0.999995 already
    // counts as one second. AfterWait always changes the phase, so it runs once per start.
    if (waited_ + 1e-5f >= kWaitSeconds) AfterWait();
}

void ModeSelectRules::AfterWait() {
    switch (kind_) {
        case Kind::Story: {
            if (difficulty) ports_.SetDifficulty(difficulty());
            bool inBuild = true;
            if (!ports_.WeekFirstSong(ports_.CurrentWeek(), &inBuild)) {
                // The catalogue changed under the wait: nothing to start.
                busy_ = false;
                phase_ = Phase::Idle;
                ports_.EndLoading();
                ports_.PlayMenuMusic();
                return;
            }
            if (inBuild) {
                StartStory();
                return;
            }
            // The song is not in the build, so its pack is requested and FixedStep takes over from
            // here.
            ports_.Log("This song is load from server");
            ports_.LoadPack(ports_.CurrentWeek());
            phase_ = Phase::PackWait;
            return;
        }
        case Kind::FreePlay:
            if (difficulty) ports_.SetDifficulty(difficulty());
            phase_ = Phase::Gate;
            ports_.PassGate(kFreePlayScene);
            return;
        case Kind::Scene:
            phase_ = Phase::Gate;
            ports_.PassGate(scene_);
            return;
    }
}

void ModeSelectRules::FixedStep() {
    if (phase_ != Phase::PackWait) return;
    if (!ports_.PackDone()) {
        ports_.ShowLoadingText(ports_.PackStatus());
        return;
    }
    // Done does not mean loaded: a finished request without the asset gives the controls back, and
    // the player can tap again.
    if (!ports_.PackHeld()) {
        ports_.Toast(kPackFailed);
        ports_.EndLoading();
        ports_.PlayMenuMusic();
        busy_ = false;
        phase_ = Phase::Idle;
        return;
    }
    StartStory();
}

// Reached straight from AfterWait or once the pack is held. The mode is handed to StartGame before
// the gate leads to the scene.
void ModeSelectRules::StartStory() {
    ports_.StartGame(GameMode::StoryMode, tryWeek_);
    phase_ = Phase::Gate;
    ports_.PassGate("Game");
}
