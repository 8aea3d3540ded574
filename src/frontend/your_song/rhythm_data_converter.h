#pragma once
// A player's own audio, from the file they picked to the play: it is analysed behind the
// loading overlay, handed to the level catalogue, the chooser opens with the way on, a rewarded
// advert is asked for, and a free play starts on the stage the player chose in the chooser (a
// random stage song, stored, when none is chosen). A run without a hand (`game --custom`)
// skips the chooser and the advert. Plain state driven by the screen's frames (`Update`); the
// analyser, the adverts and the rest are its ports, the stored values its settings.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/song.h"
#include "engine/analysis/rhythm_analysis.h"
#include "engine/audio/audio_clip.h"

namespace eng {
class AdvertService;
}
class LevelRules;
class RhythmData;

// What an analysis gives: the decoded clip with its onsets and beats, or why not.
struct ClipAnalysis {
    bool ok = false;
    std::string error;  // names the file and the fault
    eng::AudioClipPtr clip;
    std::shared_ptr<const eng::RhythmAnalysis> rhythm;
};

// The analysis facility: one analysis at a time, polled each frame.
class ClipAnalyzer {
public:
    virtual ~ClipAnalyzer() = default;
    // `arg` is the facility's second argument (the game passes 5).
    virtual void Analyze(const std::filesystem::path& file, int arg) = 0;
    virtual bool isDone() const = 0;
    virtual float progress() const = 0;  // 0 to 1
    virtual const ClipAnalysis& result() const = 0;
};

class ConverterPorts {
public:
    virtual ~ConverterPorts() = default;
    virtual void PlaySound(std::string_view name) = 0;
    virtual void StartLoading() = 0;
    // The overlay's bar and words while the file is analysed.
    virtual void ShowProgress(float share, std::string_view text) = 0;
    virtual void EndLoading() = 0;
    virtual void Toast(std::string_view text) = 0;
    virtual void Log(std::string_view text) = 0;
    virtual void LogError(std::string_view text) = 0;
    virtual void SendDesignEvent(std::string name) = 0;
    // The chooser of the screen, with a next button that runs `onNext`.
    virtual void OpenChooser(std::function<void()> onNext) = 0;
    virtual void LoadScene(std::string scene) = 0;
    // The player's file could not be played: the screen says so (the file and the fault).
    virtual void ShowFault(std::string message) = 0;
};

// The player's audio as picked: a file of theirs, checked to be there.
struct PlayerClip {
    std::filesystem::path file;
};

class RhythmDataConverter {
public:
    static constexpr int kAnalyzerArgument = 5;
    static constexpr float kStartWaitSeconds = 1.0f;
    // An analysis that has not reported by then is given up.
    static constexpr float kAnalysisTimeLimit = 180.0f;
    static constexpr const char* kGameScene = "Game";
    static constexpr const char* kConfirm = "confirmMenu";
    static constexpr const char* kDefaultMap = "default-map";
    static constexpr const char* kNoAdsLog = "No ads avaiable now";
    static constexpr const char* kNoAdsToast = "No ads! Please try again later!";
    static constexpr const char* kEndLoadEvent = "DataConvert:end-load-data";
    static constexpr const char* kStartGameEvent = "DataConvert:start-game";

    RhythmDataConverter(ConverterPorts& ports, ClipAnalyzer& analyzer, LevelRules& levels,
                        eng::AdvertService* adverts)
        : ports_(ports), analyzer_(analyzer), levels_(levels), adverts_(adverts) {}

    // No chooser and no advert: the game starts once the analysis is in (`game --custom`).
    bool handsFree = false;

    // The fields of the flow, as the analysis sets them.
    std::optional<PlayerClip> audioClip;
    eng::AudioClipPtr decodedClip;
    std::shared_ptr<RhythmData> rhythmData;

    // Checks a file address (a path or a "file://" one) and calls back with the clip, or with
    // none after logging "File load error.\n" and why.
    void LoadAudioClipRoutine(std::string_view url,
                              const std::function<void(std::optional<PlayerClip>)>& callback);
    // Why the last LoadAudioClipRoutine gave none: the file and the fault.
    const std::string& loadError() const { return loadError_; }
    void AnalyzeClip(PlayerClip clip);
    void EnterGame();
    void StartGameRoutine(GameMode mode, bool tryFlag);
    void LoadGameScene();
    void StartLoadData() {}

    // The screen's frame, in real seconds (waits and the time limit).
    void Update(float dt);

    bool busy() const { return phase_ != Phase::Idle; }
    enum class Phase { Idle, Analysing, Starting, Gate };
    Phase phase() const { return phase_; }

private:
    void AnalysisDone();
    void Fail(const std::string& message);
    void AfterStartWait();
    void PassGate();
    // Advert outcomes may come after the flow is gone; they check this first.
    std::weak_ptr<int> Life() const { return life_; }

    ConverterPorts& ports_;
    ClipAnalyzer& analyzer_;
    LevelRules& levels_;
    eng::AdvertService* adverts_;
    std::string loadError_;
    Phase phase_ = Phase::Idle;
    float waited_ = 0;
    int shownPercent_ = -1;
    GameMode gameMode_ = GameMode::FreePlay;
    bool tryFlag_ = false;
    bool loaded_ = false;  // the game scene was asked for, once per start
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
