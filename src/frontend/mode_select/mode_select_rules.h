#pragma once
// The mode-select screen's rules: the story start (with its week pack), the try-week advert,
// free play and event entry, each covered by the loading overlay, one at a time (the busy
// flag), 1 s after the tap and through the interstitial gate. Plain state driven by the
// screen's frames; everything it does goes through ModeSelectPorts.
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/song.h"

class ModeSelectPorts {
public:
    virtual ~ModeSelectPorts() = default;
    virtual void PlaySound(std::string_view name) = 0;
    virtual void StopMusic() = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void StartLoading() = 0;
    virtual void EndLoading() = 0;
    virtual void ShowLoadingText(std::string_view text) = 0;
    virtual void Toast(std::string_view text) = 0;
    virtual void Log(std::string_view text) = 0;
    // Exactly one of the three follows; the overlay stays up after a reward.
    virtual void ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed,
                                std::function<void()> skipped) = 0;
    virtual void SendDesignEvent(std::string name) = 0;

    virtual int WeekUnlock() = 0;  // stored player_keys::kCurrentWeekUnlock("")
    virtual int CurrentWeek() = 0;
    // The first song of a week: false when the week has none.
    virtual bool WeekFirstSong(int week, bool* inBuild) = 0;
    virtual void SetDifficulty(DifficultMode mode) = 0;
    virtual void StartGame(GameMode mode, bool tryWeek) = 0;

    // The pack of the week's first song.
    virtual void LoadPack(int week) = 0;
    virtual bool PackDone() = 0;
    virtual bool PackHeld() = 0;
    virtual std::string PackStatus() = 0;

    virtual bool HasScene(std::string_view scene) = 0;
    // Through the interstitial gate; the scene loads exactly once.
    virtual void PassGate(std::string scene) = 0;
    virtual void LoadSceneNow(std::string scene) = 0;
};

class ModeSelectRules {
public:
    static constexpr float kWaitSeconds = 1.0f;
    static constexpr const char* kConfirm = "confirmMenu";
    static constexpr const char* kNoAds = "No ads! Please try again later!";
    static constexpr const char* kSkippedAds = "You skip ads! Finish ads to unlock character!";
    static constexpr const char* kPackFailed = "Load asset fail, please try again!";
    static constexpr const char* kNotYet = "Coming soon: this screen is not in the game yet";
    static constexpr const char* kFreePlayScene = "LevelSelect";
    static constexpr const char* kCharacterScene = "CharacterSelect";
    static constexpr const char* kYourSongScene = "YourSong";

    // The difficulty the next start uses.
    std::function<DifficultMode()> difficulty;

    explicit ModeSelectRules(ModeSelectPorts& ports) : ports_(ports) {}

    bool isBusy() const { return busy_; }

    // Button handlers; each returns whether it began something.
    bool OnClickStartStoryMode();
    bool OnClickTryWeekWithAds();
    void OnTryWeekAdRewarded();
    bool OnClickFreePlay();
    bool OnClickEvent(std::string scene);
    bool OnClickCharacter();
    bool OnClickYourSong();
    void OnClickHome();

    // The screen's frame (scaled time) and fixed step.
    void Update(float dt);
    void FixedStep();

    // What runs now, for the screen's tests and its idle test.
    enum class Phase { Idle, Waiting, PackWait, Gate };
    Phase phase() const { return phase_; }

private:
    enum class Kind { Story, FreePlay, Scene };
    void Begin(Kind kind, bool playSound = true);
    void AfterWait();
    void StartStory();
    bool Missing(std::string_view scene);

    ModeSelectPorts& ports_;
    bool busy_ = false;
    Phase phase_ = Phase::Idle;
    Kind kind_ = Kind::Story;
    bool tryWeek_ = false;
    std::string scene_;
    float waited_ = 0;
};
