/*
 * Loads a song's tracks onto two audio sources and then drives those sources as one. Both
 * LoadSongAudio overloads first run BeginLoad, which clears what the previous load left. The stage
 * and file loads then pass through CheckLoadComplete, which chooses between vocals and the
 * instrumental alone. The two file routines may end in either order, so that choice rests on
 * shared state: the clips the sources hold and the vocalPending_ flag. Awake makes the sources,
 * and a load that finds no instrumental source fails with an error.
 */
#include "audio/music_player.h"

#include <system_error>
#include <utility>

#include "engine/audio/audio_decode.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

void MusicPlayer::Awake() {
    auto makeSource = [this](const char* name) {
        auto* source = eng::CreateObject(name, &gameObject())->AddComponent<eng::AudioSource>();
        return source->Self<eng::AudioSource>();
    };
    instrumentalSource_ = makeSource("instrumental");
    vocalSource_ = makeSource("vocal");
    eng::LogInfo("Init audio source");
}

void MusicPlayer::BeginLoad(std::shared_ptr<const Song> song) {
    StopAllRoutines();  // results of an earlier load must not land in this one
    song_ = std::move(song);
    loadCompleted_ = false;
    clipsFromFiles_ = false;
    vocalPending_ = false;
    loadError_.clear();
    playsVocal_ = false;
    // CheckLoadComplete takes a track as loaded when its source holds a clip, so a clip left from
    // the previous song would count for this one.
    if (auto* s = instrumentalSource()) s->SetClip(nullptr);
    if (auto* s = vocalSource()) s->SetClip(nullptr);
}

void MusicPlayer::LoadSongAudio(std::shared_ptr<const Song> song, eng::AudioClipPtr clip) {
    BeginLoad(std::move(song));
    // Only the clip and the source are required here; a null song is accepted, since this path
    // never reads song_.
    if (!clip || !instrumentalSource()) {
        loadError_ = "The song audio was not given";
        eng::LogError("MusicPlayer: no clip to play");
        onLoadMusicError.Raise();
        return;
    }
    instrumentalSource()->SetClip(std::move(clip));
    onLoadMusicCompleted.Raise();
    loadCompleted_ = true;
}

void MusicPlayer::LoadSongAudio(std::shared_ptr<const Song> song, const StageMusic& stage) {
    BeginLoad(std::move(song));
    if (!song_ || !instrumentalSource()) {
        loadError_ = "No song to load the audio of";
        eng::LogError("MusicPlayer: no song to load");
        onLoadMusicError.Raise();
        return;
    }
    const bool wantsVocal = song_->hasVocal;
    if (stage.musicInst) {
        // musicVoice may be null even for a song with vocals. vocalPending_ is still false on this
        // path, so CheckLoadComplete then settles for the instrumental instead of waiting.
        instrumentalSource()->SetClip(stage.musicInst);
        if (wantsVocal && vocalSource()) vocalSource()->SetClip(stage.musicVoice);
        StartRoutine(WaitAndFinishLoad());
        return;
    }
    // Both flags are set before either routine starts. Were vocalPending_ set later, an
    // instrumental that arrived first could be completed alone while its voice track was still
    // loading.
    clipsFromFiles_ = true;
    vocalPending_ = wantsVocal;
    StartRoutine(LoadAudioFile(Track::Instrumental, song_->GetInstFileName()));
    if (wantsVocal) StartRoutine(LoadAudioFile(Track::Vocal, song_->GetVoiceFileName()));
}

eng::Routine MusicPlayer::WaitAndFinishLoad() {
    co_await eng::NextFixedStep();
    CheckLoadComplete();
}

std::optional<std::filesystem::path> MusicPlayer::TrackPath(const std::string& name) {
    // A rejected name gives nullopt before either place is looked in. A good one such as "abc" is
    // tried as MusicData/abc.mp3 in the data folder, then as the resource of the same path, so a
    // downloaded copy wins over the built-in one.
    if (!eng::IsSafeName(name)) return std::nullopt;
    const std::string file = name + ".mp3";
    std::filesystem::path downloaded = eng::DataFolder() / "MusicData" / file;
    if (eng::FileExists(downloaded)) return downloaded;
    return eng::ResolveResource("MusicData/" + file);
}

namespace {

// Why a track cannot be played, in the player's words: the file is named, and whether it is
// missing, empty or not audio.
std::string TrackProblem(const std::string& name, const std::optional<std::filesystem::path>& path,
                         const eng::AudioDecodeResult* decoded) {
    // decoded is null when no decoding was tried because no path was found. The checks run from
    // the name to the contents, and path is dereferenced only after the missing case has returned.
    const std::string file = "MusicData/" + name + ".mp3";
    if (!eng::IsSafeName(name)) return "The song audio " + file + " is not a plain file name";
    if (!path || (decoded && decoded->status == eng::AudioDecodeStatus::Missing))
        return "The song audio " + file + " is missing (looked in " +
               (eng::DataFolder() / "MusicData").string() + " and " +
               (eng::ContentRoot() / "MusicData").string() + ")";
    std::error_code ec;
    // With ec given, file_size reports a failure through it instead of throwing. A file whose size
    // cannot be read is therefore not called empty and gets the message below.
    if (std::filesystem::file_size(*path, ec) == 0 && !ec)
        return "The song audio " + path->string() + " is empty";
    // The decoder's own words after a failed open say nothing useful about a file that is there.
    const std::string& why = decoded ? decoded->error : std::string();
    // rfind with position 0 tests only the start of the string: "cannot decode x" adds nothing to
    // the message, while "bad header" adds " (bad header)".
    return "The song audio " + path->string() + " is not audio the game can play" +
           (why.empty() || why.rfind("cannot decode ", 0) == 0 ? std::string() : " (" + why + ")");
}

}  // namespace

// The name is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the first co_await.
eng::Routine MusicPlayer::LoadAudioFile(Track track, std::string name) {
    const bool vocal = track == Track::Vocal;
    const std::optional<std::filesystem::path> path = TrackPath(name);
    std::string problem;
    if (path) {
        eng::LogInfo("load from directory :: path :: file://" + path->string());
        auto op = eng::DecodeAudioFileAsync(*path);
        co_await op;
        const eng::AudioDecodeResult& result = op->result();
        if (result.ok()) {
            // The source is fetched after the wait, not before, because it may have gone while the
            // file was decoding.
            if (auto* s = vocal ? vocalSource() : instrumentalSource()) s->SetClip(result.clip);
        } else {
            problem = TrackProblem(name, path, &result);
        }
    } else {
        problem = TrackProblem(name, path, nullptr);
    }
    // Cleared on failure as well as success, and before CheckLoadComplete. When the instrumental
    // is already there and the voice fails, this lets the check below complete the load without
    // vocals.
    if (vocal) vocalPending_ = false;
    if (!problem.empty()) {
        if (vocal) {
            eng::LogWarning(problem);
        } else {
            eng::LogError(problem);
            loadError_ = std::move(problem);
            onLoadMusicError.Raise();
            // The voice routine may still be running. Its own check finds no instrumental clip and
            // returns, so a failed load is not completed later.
            co_return;
        }
    }
    CheckLoadComplete();
}

void MusicPlayer::CheckLoadComplete() {
    const eng::AudioSource* inst = instrumentalSource();
    const eng::AudioSource* voice = vocalSource();
    const bool hasInst = inst && inst->clip();
    const bool hasVoice = voice && voice->clip();
    eng::LogInfo(std::string("Load song complete ") + (hasInst ? " audio 1 " : " ") +
                 (hasVoice ? " audio 2" : ""));
    // An early call simply returns and leaves the decision to the next one. For a song with vocals
    // whose instrumental lands first, vocalPending_ is still true and nothing happens; the voice's
    // arrival then leads to Complete(true).
    if (!song_ || loadCompleted_ || !hasInst) return;
    if (!song_->hasVocal) {
        Complete(false);
    } else if (hasVoice) {
        Complete(true);
    } else if (!vocalPending_) {
        eng::LogWarning("MusicPlayer: no voice track for " + song_->id +
                        "; playing the instrumental alone");
        Complete(false);
    }
}

void MusicPlayer::Complete(bool withVocal) {
    // Set before the event so that listeners can already ask playsVocal(). loadCompleted() still
    // reads false while the event is being raised.
    playsVocal_ = withVocal;
    onLoadMusicCompleted.Raise();
    loadCompleted_ = true;
}

// The voice track moves with the instrumental only when it is played; the Together forms skip
// the null left for it otherwise, and keep the tracks sample-aligned.
eng::AudioSource* MusicPlayer::vocalIfPlayed() const { return playsVocal_ ? vocalSource() : nullptr; }

void MusicPlayer::Play() {
    if (!instrumentalSource()) return;
    eng::AudioSource::PlayTogether({instrumentalSource(), vocalIfPlayed()});
}

void MusicPlayer::Pause() { eng::AudioSource::PauseTogether({instrumentalSource(), vocalIfPlayed()}); }

void MusicPlayer::ChangeTime(float time) {
    eng::AudioSource::SetTimeTogether({instrumentalSource(), vocalIfPlayed()}, time);
}

void MusicPlayer::SetVolume(bool isVocal, float volume) {
    if (auto* s = isVocal ? vocalSource() : instrumentalSource()) s->SetVolume(volume);
}

void MusicPlayer::ChangePlaybackSpeed(float pitch) {
    // The voice source gets the pitch whether or not it is played, so a speed set before the load
    // has decided about vocals reaches both tracks.
    eng::AudioSource::SetPitchTogether({instrumentalSource(), vocalSource()}, pitch);
}

float MusicPlayer::GetTime() const {
    const eng::AudioSource* s = instrumentalSource();
    return s ? s->heardTime() : 0.0f;
}

float MusicPlayer::GetLength() const {
    const eng::AudioSource* s = instrumentalSource();
    return (s && s->clip()) ? s->clip()->length() : 0.0f;
}

void MusicPlayer::Dispose() {
    // Clips from a stage or handed over whole leave the flag false and are not touched. A repeated
    // call finds sources without clips and skips them.
    if (!clipsFromFiles_) return;
    for (eng::AudioSource* s : {instrumentalSource(), vocalSource()}) {
        if (!s || !s->clip()) continue;
        s->Stop();
        s->SetClip(nullptr);
    }
}
