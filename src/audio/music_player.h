#pragma once
// The song of a play session: an instrumental (or only) track and, for a song with vocals, a
// voice track started, paused and moved together so they stay sample-aligned. The
// instrumental's play position is the song clock.
//
// Sources of the tracks: a clip handed over whole (a player's own audio), the clips of the
// stage, or the files "/MusicData/" + name + ".mp3", first in the data folder, then under the
// content root, decoded off the main thread.
//
// Whether the song plays with vocals is this player's flag (`playsVocal`), decided by the
// load; the song record is never changed. onLoadMusicError means this load will not complete:
// the instrumental is missing, corrupt or badly named. A voice track that cannot be had
// leaves the song playing its instrumental alone (logged).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio/stage_music.h"
#include "catalogue/song.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/base/event.h"
#include "engine/time/routine.h"

class MusicPlayer : public eng::Component {
public:
    eng::Event<> onLoadMusicCompleted;
    eng::Event<> onLoadMusicError;

    // A clip handed over whole: no vocals; completes before it returns.
    void LoadSongAudio(std::shared_ptr<const Song> song, eng::AudioClipPtr clip);
    // The stage's clips when it carries an instrumental (completing one fixed step later),
    // otherwise the song's files.
    void LoadSongAudio(std::shared_ptr<const Song> song, const StageMusic& stage);

    void Play();
    void Pause();
    void ChangeTime(float time);
    void SetVolume(bool isVocal, float volume);
    void ChangePlaybackSpeed(float pitch);
    // The instrumental's position as heard through the output device, seconds.
    float GetTime() const;
    float GetLength() const;  // instrumental clip length, seconds; 0 with no clip
    // Releases the clips that this player decoded from files; clips of the stage or of the
    // custom song belong to their owners and stay.
    void Dispose();

    bool loadCompleted() const { return loadCompleted_; }
    // Why the last load raised onLoadMusicError, naming the file; empty otherwise.
    const std::string& loadError() const { return loadError_; }
    bool playsVocal() const { return playsVocal_; }
    eng::AudioSource* instrumentalSource() const { return instrumentalSource_.Get(); }
    eng::AudioSource* vocalSource() const { return vocalSource_.Get(); }

    // Where the track `name` is read from: the data folder's copy, else the built-in one.
    static std::optional<std::filesystem::path> TrackPath(const std::string& name);

    void Awake() override;

private:
    enum class Track { Instrumental, Vocal };
    eng::Routine WaitAndFinishLoad();
    eng::Routine LoadAudioFile(Track track, std::string name);
    void BeginLoad(std::shared_ptr<const Song> song);
    void CheckLoadComplete();
    eng::AudioSource* vocalIfPlayed() const;
    void Complete(bool withVocal);

    eng::Ref<eng::AudioSource> instrumentalSource_;
    eng::Ref<eng::AudioSource> vocalSource_;
    std::shared_ptr<const Song> song_;
    bool loadCompleted_ = false;
    bool playsVocal_ = false;
    bool clipsFromFiles_ = false;
    bool vocalPending_ = false;  // the voice track may still arrive
    std::string loadError_;
};
