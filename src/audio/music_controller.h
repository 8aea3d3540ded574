#pragma once
// The song clock of a play session: builds the song's chart, which it owns, and hands its note
// groups out in chart order as the chart time reaches them, read-only; tells when the audio is
// ready; reports the song position (the instrumental's play position), raises the beats of the
// song (on scene time until the music runs, then on the song), and tells when the song has
// ended. It knows nothing of the session: the session hands it the stage's charts and clips and
// subscribes to onAudioReady.
#include <functional>
#include <memory>
#include <optional>

#include "audio/bpm_tick.h"
#include "audio/music_player.h"
#include "catalogue/chart_data.h"
#include "catalogue/song.h"
#include "engine/object/ref.h"
#include "engine/object/signal.h"

class MusicController : public BPMTick {
public:
    // The resolution of the cursor replay in resetDataForRevival: the frame time the play
    // scene runs at.
    static constexpr float kRevivalStep = 1.0f / 60.0f;

    // The song clock of the current play scene, if any; absent once it is destroyed.
    static inline eng::Ref<MusicController> current;

    // The player of the scene; while unset, the one on this clock's object.
    eng::Ref<MusicPlayer> musicPlayer;
    // The player this clock follows: musicPlayer, or else the one on this clock's object.
    MusicPlayer* player() const;
    eng::Event<int> onBPMTick;
    // The song's audio is loaded: play may start (the session's start with mode 1).
    eng::Signal<> onAudioReady;
    // The session's note speed (world units per second): the length of a bonus burst.
    float noteSpeed = 0.0f;

    // stageCharts: the charts the session's stage carries (easy, normal, hard), or null.
    void Init(std::shared_ptr<const Song> song, DifficultMode difficulty,
              const std::vector<std::string>* stageCharts = nullptr);
    // stageClips: the tracks the session's stage carries.
    void LoadMusic(std::shared_ptr<const Song> song, StageMusic stageClips = {});

    void PlayMusic();
    void PauseMusic();
    void SetTimePlayMusic(float time);
    float GetCurrentTimePlay() const;

    // The next due group (the chart's own sections, or a fresh bonus burst), or null. A bonus
    // burst stays valid until the next bonus call. The first record of each section handed out
    // carries the section's start time.
    const NoteGroup* getNextNotes(bool isBonusTime, float time);
    const NoteGroup* getNextNotesBonusTime(float time);
    const NoteGroup* GetNextNoteByDataForTest(float time);

    void resetData();
    int resetDataForRevival(float time);
    bool CheckEndSong();
    int GetGameStarByNotePass(int noteCount) const;

    bool CanStartGame() const { return canStartGame_; }
    void SetCanStartGame(bool value) { canStartGame_ = value; }
    bool CanGenerateNextNote() const { return canGenerateNextNote_; }
    void SetCanGenerateNextNote(bool value) { canGenerateNextNote_ = value; }
    bool IsOnlineSong() const { return false; }
    void Dispose();

    const ChartData& levelData() const { return levelData_; }
    // Why the song's chart cannot be played, naming it: it does not load, holds no note, or
    // none before the song's audio ends; empty when it can.
    const std::string& chartError() const { return chartError_; }
    int maxNoteBonus() const { return maxNoteBonus_; }
    int currentNoteBonus() const { return currentNoteBonus_; }
    float nextBonusTime() const { return nextBonusTime_; }
    float totalTime() const { return totalTime_; }
    int audioBeatCount() const { return audioBeatCount_; }
    int levelBeatCount() const { return levelBeatCount_; }
    const std::shared_ptr<const Song>& currentSong() const { return currentSong_; }

    void Awake() override;
    void Update() override;  // the song's beat step, in place of the plain clock's

private:
    void BuildLevelData(const Song& song, DifficultMode difficulty,
                        const std::vector<std::string>* stageCharts);
    void OnSongAudioLoaded();
    void OnSongAudioLoadError();
    // The cursor's walk, shared by the main and the test cursor.
    const NoteGroup* NextGroup(int& segmentIndex, int& noteIndex, bool NoteTiming::*taken,
                               float time);

    std::shared_ptr<const Song> currentSong_;
    ChartData levelData_;
    std::string chartError_;
    std::string chartFile_;  // where the chart played came from, for messages
    NoteGroup bonusGroup_;
    int currentSegmentIndex_ = 0;
    int currentNoteIndex_ = 0;
    int currentNoteBonus_ = 0;
    int maxNoteBonus_ = 0;
    bool canStartGame_ = false;
    bool canGenerateNextNote_ = true;
    float nextBonusTime_ = 0.0f;
    float totalTime_ = 0.0f;
    int audioBeatCount_ = 0;
    int levelBeatCount_ = 0;
    int testSegmentIndex_ = 0;
    int testNoteIndex_ = 0;
    eng::Connection loadedSub_;
    eng::Connection errorSub_;
};
