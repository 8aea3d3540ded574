/*
 * Takes a player's audio file through the phases Idle, Analysing, Idle, Starting, Gate and back to
 * Idle. AnalyzeClip starts the first leg, and Update polls the analyzer until AnalysisDone or Fail
 * ends it. From the chooser, EnterGame leads through the rewarded advert to StartGameRoutine; a
 * handsFree run goes there directly. Update then counts out the start wait, after which
 * AfterStartWait picks the stage and PassGate leads to LoadGameScene. The two timed phases share
 * waited_, so each resets it on entry.
 */
#include "frontend/your_song/rhythm_data_converter.h"

#include <system_error>
#include <utility>
#include <vector>

#include "catalogue/level_rules.h"
#include "catalogue/rhythm_data.h"
#include "core/interstitial_gate.h"
#include "core/player_keys.h"
#include "core/random_utils.h"
#include "engine/platform/adverts.h"

namespace {

// The stage songs that stage loading can load: built in and offered as a background.
SongList StageSongs(const SongList& songs) {
    // Null entries in the catalogue are skipped, so callers may dereference what they get; the
    // result may be empty.
    SongList out;
    for (const auto& s : songs)
        if (s && s->isSelectBackground && s->isIncludeInBuild) out.push_back(s);
    return out;
}

}  // namespace

void RhythmDataConverter::LoadAudioClipRoutine(
    std::string_view url, const std::function<void(std::optional<PlayerClip>)>& callback) {
    std::string text(url);
    if (text.rfind("file://", 0) == 0) text.erase(0, 7);
    const std::filesystem::path file(text);
    // The error_code overloads keep the file checks from throwing; a path that cannot be queried
    // counts as missing.
    std::error_code ec;
    std::string why;
    // In the analysis's words: what it finds wrong with a file's contents comes from it.
    if (text.empty())
        why = "no file was given";
    else if (!std::filesystem::exists(file, ec))
        why = file.string() + ": no such file";
    else if (!std::filesystem::is_regular_file(file, ec))
        why = file.string() + ": not a regular file";
    // Stored before the callback runs, because the callback may read loadError(). A good file
    // stores an empty text and so clears the previous reason.
    loadError_ = why;
    if (!why.empty()) {
        ports_.LogError("File load error.\n" + why);
        if (callback) callback(std::nullopt);
        return;
    }
    if (callback) callback(PlayerClip{file});
}

void RhythmDataConverter::AnalyzeClip(PlayerClip clip) {
    // A clip that arrives during a run is dropped, which keeps audioClip the file that the running
    // analysis and its messages are about.
    if (busy()) return;
    audioClip = std::move(clip);
    // AnalyzeRoutine, run by Update from here on.
    phase_ = Phase::Analysing;
    waited_ = 0;
    // No real percentage equals -1, so the first polled frame shows its progress even at 0 %.
    shownPercent_ = -1;
    ports_.StartLoading();
    analyzer_.Analyze(audioClip->file, kAnalyzerArgument);
}

void RhythmDataConverter::Update(float dt) {
    switch (phase_) {
        case Phase::Analysing: {
            // Asked before the time limit, so a result that is ready in the very frame the limit
            // passes is still used.
            if (analyzer_.isDone()) {
                AnalysisDone();
                return;
            }
            waited_ += dt;
            if (waited_ >= kAnalysisTimeLimit) {
                Fail(audioClip->file.string() + ": the analysis took too long");
                return;
            }
            // Truncated to whole percents, so 0.429 shows as 42 and the overlay's text is rebuilt
            // only when that number changes.
            const int percent = static_cast<int>(analyzer_.progress() * 100.0f);
            if (percent != shownPercent_) {
                shownPercent_ = percent;
                ports_.ShowProgress(analyzer_.progress(), "Analysing " + audioClip->file.filename().string() +
                                                              "  " + std::to_string(percent) + " %");
            }
            return;
        }
        case Phase::Starting:
            waited_ += dt;
            // The small tolerance absorbs float rounding: sixty steps of 1/60 may add up to
            // slightly under 1.0 and would otherwise cost one more frame.
            if (waited_ + 1e-5f >= kStartWaitSeconds) AfterStartWait();
            return;
        // Nothing is timed here. Gate is left through the callbacks given to the advert service,
        // not by frames.
        case Phase::Idle:
        case Phase::Gate:
            return;
    }
}

void RhythmDataConverter::AnalysisDone() {
    const ClipAnalysis& r = analyzer_.result();
    // The clip and rhythm are checked besides ok, since both are dereferenced or handed on below.
    // An empty error is replaced by a text naming the file.
    if (!r.ok || !r.rhythm || !r.clip) {
        Fail(r.error.empty() ? audioClip->file.string() + ": cannot be played" : r.error);
        return;
    }
    // No beat, no tempo for the song clock; a single onset is one steady sound.
    if (r.rhythm->beats().empty() || r.rhythm->onsets().size() < 2) {
        Fail(audioClip->file.string() +
             ": no notes can be placed: no beat or attack was found in it (a silent file, or one "
             "steady sound)");
        return;
    }
    rhythmData = std::make_shared<RhythmData>(*r.rhythm);
    decodedClip = r.clip;
    ports_.Log("Onset count " + std::to_string(rhythmData->onsets().size()));
    levels_.customAudioClip = decodedClip;
    levels_.customSongData = rhythmData;
    // Idle has to come before the chooser opens, because EnterGame refuses to act while busy() is
    // true.
    phase_ = Phase::Idle;
    if (handsFree) {
        StartGameRoutine(GameMode::FreePlay, false);
        return;
    }
    ports_.PlaySound(kConfirm);
    ports_.OpenChooser([this] { EnterGame(); });
    ports_.EndLoading();
    ports_.SendDesignEvent(kEndLoadEvent);
}

void RhythmDataConverter::Fail(const std::string& message) {
    // The phase is reset before the ports are called, so a port that looks back at the flow finds
    // it free for another file.
    phase_ = Phase::Idle;
    ports_.LogError(message);
    ports_.EndLoading();
    ports_.Toast("Cannot play " + message);
    ports_.ShowFault("Cannot play " + message);
}

void RhythmDataConverter::EnterGame() {
    if (busy()) return;
    // The weak life token is tested before any member is touched, since the advert may answer
    // after this object is destroyed.
    auto started = [this, life = Life()] {
        if (life.expired()) return;
        StartGameRoutine(GameMode::FreePlay, false);
        ports_.SendDesignEvent(kStartGameEvent);
    };
    auto none = [this, life = Life()] {
        if (life.expired()) return;
        ports_.Log(kNoAdsLog);
        ports_.Toast(kNoAdsToast);
    };
    // Having no advert service counts as having no advert: the player gets the toast and the game
    // does not start.
    if (!adverts_) {
        none();
        return;
    }
    adverts_->ShowRewardedAd(std::move(started), std::move(none), nullptr, false);
}

void RhythmDataConverter::StartGameRoutine(GameMode mode, bool tryFlag) {
    // A repeated request during the wait or the gate is ignored; otherwise it would restart the
    // one-second wait or pass the gate twice.
    if (phase_ == Phase::Starting || phase_ == Phase::Gate) return;
    gameMode_ = mode;
    tryFlag_ = tryFlag;
    ports_.PlaySound(kConfirm);
    ports_.StartLoading();
    phase_ = Phase::Starting;
    waited_ = 0;
}

void RhythmDataConverter::AfterStartWait() {
    // A file dropped on the event's screen: the stage songs are the main catalogue's.
    if (levels_.gameMode == GameMode::EventMode) levels_.QuitEventMode();
    auto key = player_keys::kInUseCharacter(player_keys::kSelectMap);
    std::string id = key.Get();
    // An unset or default map is replaced by a random stage and stored, so the next start finds
    // that id. With no stage songs the id goes on as it was read.
    if (id.empty() || id == kDefaultMap) {
        const SongList stages = StageSongs(levels_.listSong);
        if (!stages.empty()) {
            id = (*RandomUtils::RandomElement(stages))->id;
            key.Set(id);
        }
    }
    levels_.StartGame(gameMode_, id, tryFlag_, /*keepCustomSong=*/true);
    PassGate();
}

void RhythmDataConverter::PassGate() {
    phase_ = Phase::Gate;
    // Cleared before the advert is asked for, because either callback may call LoadGameScene and
    // loaded_ lets one load through per start.
    loaded_ = false;
    // Below the game-start count the game loads at once; else after the interstitial, which
    // a run without a hand skips as it skips the rewarded advert.
    if (handsFree || !InterstitialGate::WantsAdvert() || !adverts_) {
        LoadGameScene();
        return;
    }
    // The first callback loads the scene only if no advert was shown; the second loads it whenever
    // it runs.
    adverts_->ShowAdsAndLoading(
        false, [this, life = Life()](bool shown) { if (!shown && !life.expired()) LoadGameScene(); },
        [this, life = Life()] { if (!life.expired()) LoadGameScene(); });
}

void RhythmDataConverter::LoadGameScene() {
    if (loaded_) return;
    loaded_ = true;
    phase_ = Phase::Idle;
    ports_.LoadScene(kGameScene);
}
