#pragma once
// The level catalogue's rules: the working song list in play order, the current game choice,
// the running scores with the stored high scores, the boosts, and event mode. Plain state over
// the stored settings and the constants; LevelController binds it to the scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"
#include "engine/audio/audio_clip.h"

// The analysis of a player's own clip; defined with the custom-song flow.
class RhythmData;

class LevelRules {
public:
    std::shared_ptr<SongData> songData;       // main catalogue
    std::shared_ptr<SongData> eventSongData;  // catalogue of the current event
    SongList listSong;                        // working list, in play order
    int currentSongId = 0;                    // index into listSong
    GameMode gameMode = GameMode::StoryMode;
    DifficultMode gameDifficultMode = DifficultMode::normal;
    int currentScore = 0;
    int currentWeek = 0;
    bool isSwapCharacter = false;
    bool isBoostHealth = false;
    bool isBoostSpeedDown = false;
    bool isBoostSpeedUp = false;
    std::shared_ptr<RhythmData> customSongData;
    eng::AudioClipPtr customAudioClip;
    std::string eventId;  // empty outside event mode
    int weekScore = 0;
    int weekScoreWeek = 0;
    bool isTryWeek = false;

    // What later subsystems tell: the week id of the loaded week pack ("" when none), and
    // the number of week banners of the house banners. Absent: "" and 0.
    std::function<std::string()> loadedPackWeekId;
    std::function<int()> weekBannerCount;

    // ---- Game choice ----
    // Records the choice; no scene change. The custom song is dropped unless keepCustomSong
    // (the custom-song flow starts its game with it). False (logged) when a story or event
    // week has no songs or the song is not found; the first song is then selected.
    bool StartGame(GameMode mode, std::string_view songId, bool tryWeek,
                   bool keepCustomSong = false);
    // Nothing (logged) when currentSongId is outside the list.
    std::shared_ptr<Song> GetCurrentSong() const;
    // Advances to the next song and stores week unlocks; nothing when play does not go on.
    std::shared_ptr<Song> NextSong();
    // Clears the running scores; in story and event mode goes back to the week's first song.
    std::shared_ptr<Song> ReplaySong();
    std::shared_ptr<Song> PreviousSong();
    // A song drawn uniformly from the list; the current song does not change.
    std::shared_ptr<Song> SetRandomSong() const;
    void UpdateListSong();
    SongList GetWeekSong(int week) const;
    int GetMaxWeekLocal() const;  // 0 for an empty list
    int GetMaxWeek() const;
    int GetWeekBannerIndex() const;
    std::vector<std::string> GetListWeekName() const;
    bool CanUnlockSong() const;
    void ResetCustomSong();
    // A player's own audio is played (on the stage of the current song).
    bool IsCustomSong() const { return customSongData != nullptr; }
    // The player's file, as its clip is named; empty without a custom song.
    const std::string& CustomSongName() const;

    // ---- Selection by the developer commands; false (logged) when out of range ----
    bool SelectIndex(int index);
    bool SelectSongById(std::string_view id);  // not found: index 0
    bool SelectWeek(int week);                 // the week's first song, by its id
    bool UnlockWeek(int week);                 // stores it as the highest unlocked week

    // ---- Scores ----
    // A new play of the current song begins: its points have not been added yet.
    void BeginPlay() { playScoreAdded_ = 0; }
    // `score` is the current play's score so far. Only what this play has not added yet goes
    // into the running totals, so a play revived and left later counts once. The song, story
    // and week high scores are then stored, in that order. A custom song is none of the
    // built-in songs, weeks or modes: its score goes nowhere.
    void AddScore(int score);
    // The running total with the current play's score so far, each point counted once (a
    // revival has added part of the play already).
    int RunningScore(int playScore) const;

    // ---- Boosts ----
    float GetBoostHealthRate() const;
    float GetBoostSpeedRate() const;
    void ResetBoostEffect();

    // ---- Event mode ----
    void EnterEventMode();
    void QuitEventMode();

private:
    int FindSong(std::string_view id, const int* week) const;  // -1 when none
    int playScoreAdded_ = 0;
};
