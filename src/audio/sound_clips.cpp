/*
 * Finds a sound file by folder and name, decodes it and keeps the clip in a cache that lasts as
 * long as the program.
 */
#include "audio/sound_clips.h"

#include <map>
#include <string>

#include "engine/audio/audio_decode.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"

eng::AudioClipPtr LoadSoundClip(std::string_view folder, std::string_view name) {
    if (!eng::IsSafeName(name)) return nullptr;
    // "Audio/" and "se_bt" give "Sounds/se_bt". Another folder is used as it stands, so it must
    // bring its own trailing slash.
    std::string base(folder == kBuiltinSoundFolder ? kSoundContentFolder : folder);
    base += name;
    static std::map<std::string, eng::AudioClipPtr, std::less<>> cache;  // by file path
    for (std::string_view ext : {"", ".wav", ".ogg", ".mp3", ".flac"}) {
        auto file = eng::ResolveResource(base + std::string(ext));
        if (!file) continue;
        const std::string key = file->string();
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        auto result = eng::DecodeAudioFile(*file);
        if (!result.ok()) {
            eng::LogWarning("Sound clip " + base + ": " + result.error);
            // The first file found decides: later extensions are not tried, and as failures are
            // not cached, the next request decodes again.
            return nullptr;
        }
        cache.emplace(key, result.clip);
        return result.clip;
    }
    return nullptr;
}
