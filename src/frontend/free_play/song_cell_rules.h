#pragma once
// One row of the free-play list: what it shows for its song (number, names, stars, favourite,
// lock and adverts left) and what its buttons do: play the song (1 s after the tap, through
// the song's week pack when its stage is not built in, then the interstitial gate), watch a
// rewarded advert towards unlocking it, and toggle it as a favourite. Everything it does goes
// through SongCellPorts; the binding (SongUI) copies `view()` onto the cell.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/song.h"

class SongCellPorts {
public:
    virtual ~SongCellPorts() = default;
    virtual void StopMusic() = 0;
    virtual void PlayMenuMusic() = 0;
    virtual void PlaySound(std::string_view name) = 0;
    virtual void StartLoading() = 0;
    virtual void EndLoading() = 0;
    virtual void ShowLoadingText(std::string_view text) = 0;
    virtual void Toast(std::string_view text) = 0;
    virtual void Log(std::string_view text) = 0;
    virtual void LogError(std::string_view text) = 0;
    virtual void SendDesignEvent(std::string name) = 0;
    // Exactly one of the three follows. The loading overlay stays up after the reward.
    virtual void ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed,
                                std::function<void()> skipped) = 0;
    // The level catalogue: records a free-play game of the song.
    virtual void StartFreePlayGame(std::string_view songId, DifficultMode difficulty,
                                   bool swapSides) = 0;
    virtual void LoadPack(const Song& song) = 0;
    virtual bool PackDone() = 0;
    virtual bool PackHeld() = 0;
    virtual std::string PackStatus() = 0;
    // Through the interstitial gate; the scene loads exactly once.
    virtual void PassGate(std::string scene) = 0;
    // The song list reloads its current tab, jumping near the first locked song.
    virtual void ReloadList() = 0;
    virtual bool TestMode() = 0;
    // The song's stored state changed (favourite, adverts watched, unlocked).
    virtual void SongChanged(std::string_view songId) = 0;
};

struct SongCellView {
    std::string numberText, songName, singer;
    int stars = 0;
    int highScore = 0;
    bool favourite = false;
    bool play = false;    // the play button
    bool unlock = false;  // the advert button and the lock mark
    bool lockedBackground = true;
    bool header = false;  // the header strip, on unlocked songs
    std::string adsRemainText;  // "x" + adverts still needed
    std::string guildText = "Difficult";
    bool difficultyPicker = true;
};

class SongCellRules {
public:
    static constexpr float kWaitSeconds = 1.0f;
    static constexpr const char* kGameScene = "Game";

    // Read when the song starts: the row's difficulty picker and side chooser.
    std::function<DifficultMode()> difficulty;
    std::function<bool()> swapSides;

    explicit SongCellRules(SongCellPorts& ports) : ports_(ports) {}
    SongCellRules(const SongCellRules&) = delete;
    SongCellRules& operator=(const SongCellRules&) = delete;

    void SetInfo(std::string_view numberText, std::shared_ptr<Song> song, int stars, int adsLeft,
                 bool favourite, bool unlocked, int cost, int highScore = 0);
    void SetLockState(bool unlocked, int adsLeft);
    // The cell was enabled: its stars as stored.
    void OnEnable();

    void toggleLikeSong();
    void Play() { StartFreePlay(song_, songID_); }
    void viewAdsToUnlock();

    // The screen's frame (scaled time) and fixed step drive the play routine.
    void Update(float dt);
    void FixedStep();

    bool isBusy() const { return phase_ != Phase::Idle; }
    const SongCellView& view() const { return view_; }
    const std::shared_ptr<Song>& song() const { return song_; }
    const std::string& songID() const { return songID_; }
    int totalNumAdsToUnlock() const { return totalNumAdsToUnlock_; }

private:
    enum class Phase { Idle, Waiting, PackWait, Gate };
    void StartFreePlay(const std::shared_ptr<Song>& song, const std::string& songId);
    void OnUnlockAdRewarded(const std::shared_ptr<Song>& song, const std::string& songId,
                            int cost);
    // Counts one more watched advert; true when that opens the song.
    bool CountAdvert(const std::string& songId, int cost, int* left);

    SongCellPorts& ports_;
    std::shared_ptr<Song> song_;
    std::string songID_;
    int totalNumAdsToUnlock_ = 0;
    SongCellView view_;
    Phase phase_ = Phase::Idle;
    bool advertOut_ = false;  // a rewarded advert is showing for this row
    float waited_ = 0;
    std::shared_ptr<Song> playing_;  // the song the play routine starts
    std::shared_ptr<SongCellRules*> self_ = std::make_shared<SongCellRules*>(this);
};
