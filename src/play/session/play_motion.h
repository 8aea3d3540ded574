#pragma once
// What brings play in and out of motion: the start gate, the countdown and the lead-in that
// start or resume it, pauses by the player, by the window and by the tutorial, and the note
// speed with the travel time the play's timing depends on.
#include "catalogue/song.h"
#include "engine/time/routine.h"

class GameController;
class MusicController;

// The level controller's difficulty, or normal without one.
DifficultMode PlayDifficulty();

class PlayMotion {
public:
    explicit PlayMotion(GameController& play) : play_(play) {}

    bool isStarted = false;  // startGame has got past its checks once
    // Starts play through a countdown once the song's audio is ready and no cut-scene runs.
    // mode 1: an ordinary start; 0: after a revival; 2: without waiting for the audio.
    void startGame(int mode);
    // The start cut-scenes are over (or there are none).
    void OnStartAnimationsDone();

    void StartCountdown(bool isResume);
    void WaitAndPlay(float seconds, bool isResume);
    void PauseGame();
    void ResumeGame();
    // P and Escape, in every build: a pause resumes, play or a countdown pauses.
    void TogglePause();
    void PauseTutorial();
    void ResumeTutorial();
    // The window went to the background (or came back).
    void OnApplicationPause(bool paused);
    // A countdown or the lead-in after it runs, before PLAYING.
    bool IsCountingDown() const;
    // The lead-in has started the song's music (it may be paused since).
    bool IsSongStarted() const { return songStarted_; }
    // How far the notes on screen have fallen behind the song (ahead: negative) this frame,
    // when that is more than a frame; else 0. The notes are then moved by it, so each crosses
    // the line within a frame of its time even after a stall.
    float SongDrift(const MusicController& mc, float dt) const;

    float distanceMoving = 0.0f;  // from the spawn anchor to the judge line
    float timeMoving = 1.0f;      // a note's travel over it: distanceMoving / boxSpeed
    float timeScale = 1.0f;       // the game speed last set by changeGameSpeed
    void ChangeSpeed(float speed);
    void resetSpeed();
    bool changeGameSpeed(float rate);
    float GetTrueSpeed() const;
    float GetSpeedRate() const;
    float boxSpeed() const { return boxSpeed_; }

private:
    eng::Routine CountdownRoutine(bool isResume);
    eng::Routine WaitAndPlayRoutine(float seconds, bool isResume);
    eng::Routine PlayWhenLeadInDone();
    void PlaySong();
    static constexpr float kOneFrame = 1.0f / 60.0f;

    GameController& play_;
    float boxSpeed_ = 0.0f;
    eng::RoutineHandle countdown_;
    eng::RoutineHandle waitAndPlay_;
    bool leadInPending_ = false;  // the lead-in has not started the song yet
    bool musicPlayedAtTutorialPause_ = false;
    bool songStarted_ = false;
    float leadInEnd_ = 0.0f;      // playTime at which it does
    float songAnchor_ = 0.0f;     // playTime minus the song position while the song plays
};
