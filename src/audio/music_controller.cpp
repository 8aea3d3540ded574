/*
 * Drives one song from chart to finish. Init builds the chart and picks the tempo, LoadMusic
 * starts the audio, and the loaded handler opens play or records why the chart cannot be played.
 * From then on the player's position is the common clock for beats, stars and the end check, while
 * note groups are handed out against the time the caller passes in. Init must come before
 * LoadMusic, which gives up when a chart error is already set.
 */
#include "audio/music_controller.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/time/time.h"

namespace {

constexpr int kFallbackBpm = 120;
// Below this song position, in seconds, Update counts beats on scene time.
constexpr float kSongPositionBeatSwitch = 0.1f;

// The earliest time of a section of the chart; nothing for a chart without one.
std::optional<float> FirstNoteTime(const ChartData& chart) {
    // Scans every section, so the result does not depend on the chart being sorted by time.
    std::optional<float> first;
    for (const ChartSegment& segment : chart.segments)
        for (const NoteGroup& group : segment.notes)
            for (const ChartSection& section : group)
                if (!first || section.start_time < *first) first = section.start_time;
    return first;
}

// A player's own song has its notes from its onsets, not from a chart.
bool IsCustomSong() {
    const LevelController* levels = LevelController::ins.Get();
    return levels && (levels->customSongData || levels->customAudioClip);
}

}  // namespace

MusicPlayer* MusicController::player() const {
    if (MusicPlayer* p = musicPlayer.Get()) return p;
    return gameObject().GetComponent<MusicPlayer>();
}

void MusicController::Awake() { current = Self<MusicController>(); }

// The chart is built before resetData, which clears the taken marks in that chart's records. The
// tempo is settled last and always ends above 0, so Update's division is sound.
void MusicController::Init(std::shared_ptr<const Song> song, DifficultMode difficulty,
                           const std::vector<std::string>* stageCharts) {
    if (song) song->LogInfo();
    currentSong_ = std::move(song);
    if (currentSong_)
        BuildLevelData(*currentSong_, difficulty, stageCharts);
    else
        levelData_ = ChartData();
    resetData();

    int tempo = levelData_.bpm;
    LevelController* levels = LevelController::ins.Get();
    if (levels && levels->customSongData) {
        // A player's own song: the tempo of its first detected beat.
        const std::optional<float> detected = levels->customSongData->FirstBeatTempo();
        // Converting a NaN or a float beyond int range is undefined, so the range is checked
        // before the cast. A value such as 0.4 is refused too, as it would truncate to 0.
        const bool usable = detected && std::isfinite(*detected) && *detected >= 1.0f &&
                            *detected < static_cast<float>(INT_MAX);
        tempo = usable ? static_cast<int>(*detected) : 0;
        if (!usable)
            eng::LogWarning("MusicController: no usable beat in the custom song; the tempo stays " +
                            std::to_string(kFallbackBpm));
    }
    if (tempo <= 0) tempo = kFallbackBpm;
    bpm = tempo;
}

void MusicController::BuildLevelData(const Song& song, DifficultMode difficulty,
                                     const std::vector<std::string>* stageCharts) {
    const std::string fileName = ChartFileName(song.GetFileName(), difficulty);
    ChartLoadResult chart = LoadChart(song.id, fileName, difficulty, stageCharts);
    chartError_ = chart.ok ? std::string() : "The chart " + chart.file + " does not load: " + chart.error;
    chartFile_ = chart.file;
    levelData_ = std::move(chart.chart);
    // One that promises notes and holds none is damaged; a chart of none says so itself.
    if (chartError_.empty() && !IsCustomSong() && levelData_.numNote > 0 && !FirstNoteTime(levelData_))
        chartError_ = "The chart " + chartFile_ + " has no notes (its num_note is " +
                      std::to_string(levelData_.numNote) + ")";
    // Multiplied in 64 bits because 20,000,000 notes times 150 would already overflow an int. 400
    // notes allow 150 bonus bursts, 100 notes allow 37, and a negative count allows none.
    const int64_t budget = static_cast<int64_t>(levelData_.numNote) * 150 / 400;
    maxNoteBonus_ = budget < 0 ? 0 : static_cast<int>(budget);
}

void MusicController::LoadMusic(std::shared_ptr<const Song> song, StageMusic stageClips) {
    eng::LogInfo("StartLoadMusic :: " + StringUtils::ToText(eng::Time::time()));
    if (!chartError_.empty()) return;  // nothing to play: the song ends with its message
    MusicPlayer* p = player();
    if (!p) {
        eng::LogError("MusicController: no song player");
        return;
    }
    // Both handlers are connected before loading is asked for, so a result signalled during the
    // call itself is still heard.
    loadedSub_ = p->onLoadMusicCompleted.Subscribe([this] { OnSongAudioLoaded(); });
    errorSub_ = p->onLoadMusicError.Subscribe([this] { OnSongAudioLoadError(); });
    LevelController* levels = LevelController::ins.Get();
    if (levels && levels->customAudioClip) {
        p->LoadSongAudio(std::move(song), levels->customAudioClip);
        return;
    }
    p->LoadSongAudio(std::move(song), stageClips);
}

// With a 90 s clip and a first note at 95 s, the error is set, both flags go back to false and
// onAudioReady is not emitted. A length of 0 skips that check.
void MusicController::OnSongAudioLoaded() {
    canStartGame_ = true;
    canGenerateNextNote_ = true;
    MusicPlayer* p = player();
    totalTime_ = p ? p->GetLength() : 0.0f;
    eng::LogInfo("SongAudioLoadFinished");
    eng::LogInfo("totalTime :: " + StringUtils::ToText(totalTime_));
    // A chart whose notes all come after the audio has ended would end the song at once.
    if (const std::optional<float> first = FirstNoteTime(levelData_);
        first && !IsCustomSong() && totalTime_ > 0.0f && *first >= totalTime_) {
        chartError_ = "The chart " + chartFile_ + " has no note before the song ends at " +
                      StringUtils::ToText(totalTime_) + " s (the first is at " +
                      StringUtils::ToText(*first) + " s)";
        canStartGame_ = false;
        canGenerateNextNote_ = false;
        return;
    }
    onAudioReady.Emit();
    audioBeatCount_ = 0;
    levelBeatCount_ = 0;
}

void MusicController::OnSongAudioLoadError() {
    eng::LogError("SongAudioLoadError");
}

void MusicController::PlayMusic() {
    if (MusicPlayer* p = player()) p->Play();
}

void MusicController::PauseMusic() {
    if (MusicPlayer* p = player()) p->Pause();
}

void MusicController::SetTimePlayMusic(float time) {
    if (MusicPlayer* p = player()) p->ChangeTime(time);
}

float MusicController::GetCurrentTimePlay() const {
    const MusicPlayer* p = player();
    return p ? p->GetTime() : 0.0f;
}

// Scene time and song time have separate counters. After 10 s of scene time at 120 bpm the level
// count is about 21, and sharing it would keep the song silent until past 10.5 s. From the switch
// position on, no beat is raised until play can start.
void MusicController::Update() {
    if (bpm <= 0) return;
    const float spb = 60.0f / static_cast<float>(bpm);
    const float position = GetCurrentTimePlay();
    float t;
    int* count;
    if (position < kSongPositionBeatSwitch) {
        t = eng::Time::timeSinceLevelLoad();
        count = &levelBeatCount_;
    } else if (canStartGame_) {
        t = position;
        count = &audioBeatCount_;
    } else {
        return;
    }
    if (t - GameConstants::DTPMUSIC - GameConstants::DTCDEF > spb * static_cast<float>(*count)) {
        *count = static_cast<int>(t / spb) + 1;
        onBPMTick.Raise(bpm);
        RaiseTick(bpm);
    }
}

// Returns at most one group a call and moves the cursor past it, so groups due at the same time
// take several calls. Null means the next group is not due, its mark is already set, or the chart
// is used up. The mark sits in the first record of the group's first section; without a record
// only the cursor prevents a repeat.
const NoteGroup* MusicController::NextGroup(int& segmentIndex, int& noteIndex,
                                            bool NoteTiming::*taken, float time) {
    auto& segments = levelData_.segments;
    while (segmentIndex < static_cast<int>(segments.size())) {
        auto& groups = segments[static_cast<size_t>(segmentIndex)].notes;
        auto advance = [&] {
            if (++noteIndex >= static_cast<int>(groups.size())) {
                ++segmentIndex;
                noteIndex = 0;
            }
        };
        if (noteIndex >= static_cast<int>(groups.size())) {
            ++segmentIndex;
            noteIndex = 0;
            continue;
        }
        NoteGroup& group = groups[static_cast<size_t>(noteIndex)];
        if (group.empty()) {
            advance();
            continue;
        }
        ChartSection& section = group.front();
        NoteTiming* record = section.notes.empty() ? nullptr : &section.notes.front();
        if (record && record->*taken) return nullptr;
        // Written as a negation so that a NaN time counts as not due.
        if (!(time >= section.start_time)) return nullptr;
        if (record) record->*taken = true;
        for (ChartSection& s : group)
            if (!s.notes.empty()) s.notes.front().startTime = s.start_time;
        advance();
        return &group;
    }
    return nullptr;
}

const NoteGroup* MusicController::getNextNotes(bool isBonusTime, float time) {
    if (isBonusTime) return getNextNotesBonusTime(time);
    return NextGroup(currentSegmentIndex_, currentNoteIndex_, &NoteTiming::isTaken, time);
}

const NoteGroup* MusicController::GetNextNoteByDataForTest(float time) {
    return NextGroup(testSegmentIndex_, testNoteIndex_, &NoteTiming::isTakenForTest, time);
}

// Each burst is n copies of one section whose length in seconds is DBSIZE divided by the note
// speed.
const NoteGroup* MusicController::getNextNotesBonusTime(float time) {
    if (currentNoteBonus_ >= maxNoteBonus_ || !(time >= nextBonusTime_)) return nullptr;
    const float speed = noteSpeed;
    if (!(speed > 0.0f)) return nullptr;  // a burst would never end
    currentNoteBonus_ += 1;
    const int n = eng::GlobalRandom().Range(2, 5);
    const float len = GameConstants::DBSIZE / speed;
    ChartSection section;
    section.speed = 1.0f;
    section.length = len;
    section.size_y = GameConstants::DBSIZE;
    section.notes.emplace_back(-1, 1.0f, 0.0f, 240.0f, 0, 0.0f);
    section.start_time = time;
    bonusGroup_.assign(static_cast<size_t>(n), section);
    // Steps from the previous due time, not from the current time, so a late call does not shift
    // the later bursts.
    nextBonusTime_ += len;
    return &bonusGroup_;
}

// Rewinds the main cursor and the bonus state but keeps the chart, its error, the total time and
// the beat counts. Play stays closed until SetCanStartGame or a finished load opens it again.
void MusicController::resetData() {
    currentSegmentIndex_ = 0;
    currentNoteIndex_ = 0;
    currentNoteBonus_ = 0;
    for (auto& segment : levelData_.segments)
        for (auto& group : segment.notes)
            for (auto& section : group) {
                for (auto& record : section.notes) record.Reset();
                for (auto& record : section.extra_notes) record.Reset();
            }
    canStartGame_ = false;
    canGenerateNextNote_ = true;
    nextBonusTime_ = 0.0f;
    eng::LogInfo("Reset music controller");
}

int MusicController::resetDataForRevival(float time) {
    resetData();
    int count = 0;
    for (float a = 0.0f; a <= time;) {
        if (const NoteGroup* g = getNextNotes(false, a))
            count += static_cast<int>(g->size());
        else if (currentSegmentIndex_ >= static_cast<int>(levelData_.segments.size()))
            break;
        const float next = a + kRevivalStep;
        // At 524288 s neighbouring floats lie 0.0625 apart, so adding 1/60 rounds back to the same
        // value and the loop would not end.
        if (next == a) break;  // too far out for the step to move a float
        a = next;
    }
    // resetData closed play, so it is opened again here.
    SetCanStartGame(true);
    return count;
}

// For a 90 s song at 60 frames a second, end is about 89.87 s: new notes stop after 88.87 s and
// the music is paused at 89.87 s, shortly before the clip runs out. Without a player or a known
// length the song does not end here.
bool MusicController::CheckEndSong() {
    MusicPlayer* p = player();
    const float length = p ? p->GetLength() : 0.0f;
    if (!(length > 0.0f)) return false;
    const float end = length - 2.0f * eng::Time::deltaTime() - 0.1f;
    const float position = GetCurrentTimePlay();
    if (canGenerateNextNote_ && position > end - 1.0f) canGenerateNextNote_ = false;
    if (position >= end) {
        PauseMusic();
        return true;
    }
    return false;
}

// The argument is ignored; stars follow song time with one second added. In a 100 s song, 29 s
// gives exactly 30 percent and no star, while 29.5 s gives one.
int MusicController::GetGameStarByNotePass(int) const {
    if (!(totalTime_ > 0.0f)) return 0;
    const float p = (GetCurrentTimePlay() + 1.0f) / totalTime_ * 100.0f;
    if (p > 99.0f) return 3;
    if (p > 60.0f) return 2;
    if (p > 30.0f) return 1;
    return 0;
}

// Unsubscribes first, so that nothing the player signals while being disposed reaches this clock's
// handlers.
void MusicController::Dispose() {
    loadedSub_.Unsubscribe();
    errorSub_.Unsubscribe();
    if (MusicPlayer* p = player()) p->Dispose();
}
