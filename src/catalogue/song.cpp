/*
 * Builds song records and whole catalogues from JSON and derives file names, speeds and search
 * names from them. LoadSongData and LoadSongCatalogue read a resource and pass it to
 * SongDataFromJson, which turns each object of "listSong" into a Song through SongFromJson. A
 * broken root fails the whole load, whereas a bad entry is skipped and a bad field keeps its
 * default, each with a warning. The unlock state of a song's second side is kept in the stored
 * settings under its id, not in the record.
 */
#include "catalogue/song.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

#include "catalogue/json_numbers.h"
#include "core/builtin_songs.h"
#include "core/player_keys.h"
#include "core/song_files.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"

std::string_view DifficultModeName(DifficultMode mode) {
    switch (mode) {
    case DifficultMode::easy: return "easy";
    case DifficultMode::normal: return "normal";
    case DifficultMode::hard: return "hard";
    }
    return "";
}

// The normal chart has no suffix: its file name is the base itself.
std::string ChartFileName(const std::string& base, DifficultMode mode) {
    switch (mode) {
        case DifficultMode::easy: return base + std::string(core::kEasyChartSuffix);
        case DifficultMode::hard: return base + std::string(core::kHardChartSuffix);
        case DifficultMode::normal: break;
    }
    return base;
}

Song::Song(std::string id, std::string fileId, std::string songName, std::string singer,
           bool unlock, bool IsOnline, bool hasSongData, bool hasVocal)
    : songName(std::move(songName)), singer(std::move(singer)), id(std::move(id)),
      fileId(std::move(fileId)), hasVocal(hasVocal), unlock(unlock), IsOnline(IsOnline),
      hasSongData(hasSongData) {
    // Works on the members, which are set by now; the constructor's own string parameters have
    // been moved from.
    UpdateAccentFreeNames();
}

// A song without a fileId uses its id as the file name.
const std::string& Song::GetFileName() const { return fileId.empty() ? id : fileId; }

// Without a separate vocal track this and GetVoiceFileName give the same plain name, so both lead
// to one file.
std::string Song::GetInstFileName() const {
    return hasVocal ? GetFileName() + std::string(core::kInstrumentalSuffix) : GetFileName();
}

std::string Song::GetVoiceFileName() const {
    return hasVocal ? GetFileName() + std::string(core::kVoiceSuffix) : GetFileName();
}

// Anything other than hard or easy gets the normal speed.
float Song::GetSpeedMultiple(DifficultMode difficulty) const {
    if (difficulty == DifficultMode::hard) return speedMultipleHard;
    if (difficulty == DifficultMode::easy) return speedMultipleEasy;
    return speedMultiple;
}

// To be called again after singer or songName changes, since the plain forms are stored copies.
void Song::UpdateAccentFreeNames() {
    singerUnicode = StringUtils::ConvertStringToUnUnicode(singer);
    songNameUnicode = StringUtils::ConvertStringToUnUnicode(songName);
}

void Song::LogInfo() const {
    auto flag = [](bool b) { return b ? "True" : "False"; };
    eng::LogInfo("id :: " + id + " - fileID :: " + fileId + " - songName :: " + songName +
                 " - singer :: " + singer + " - unlock :: " + flag(unlock) +
                 " - isOnline :: " + flag(IsOnline) + " - hasSongData :: " + flag(hasSongData));
}

// Either the stored flag or a place in the built-in list is enough, so a default song counts as
// unlocked with nothing stored.
bool Song::IsSide2Unlocked() const {
    if (player_keys::kUnlockChar2(id).Get() > 0) return true;
    return std::find(kDefaultSide2UnlockedSongIds.begin(), kDefaultSide2UnlockedSongIds.end(),
                     id) != kDefaultSide2UnlockedSongIds.end();
}

void Song::UnlockSide2() const { player_keys::kUnlockChar2(id).Set(1); }

void SongData::ClearSongs() { listSong = {}; }

// The parameters come in a different order from those of the Song constructor, and all four are
// strings, so the compiler does not notice a swap. The flags passed on make the song locked, not
// online, with song data and with a vocal track.
void SongData::AddSong(std::string songName, std::string fileId, std::string singer,
                       std::string id) {
    listSong.push_back(std::make_shared<Song>(std::move(id), std::move(fileId),
                                              std::move(songName), std::move(singer), false,
                                              false, true, true));
}

namespace {

void WrongType(std::string_view key, const nlohmann::json& entry) {
    // The entry is const, and operator[] on a const object must not be given a missing key, so
    // contains comes first. An id that is itself of the wrong type is shown as "?".
    std::string id = entry.contains("id") && entry["id"].is_string()
                         ? entry["id"].get<std::string>() : std::string("?");
    eng::LogWarning("Catalogue song " + id + ": \"" + std::string(key) +
                    "\" has the wrong type, default kept");
}

// A present, non-null value of the wrong kind keeps the field and warns.
void Read(const nlohmann::json& e, std::string_view key, std::string& field) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return;
    if (it->is_string()) field = it->get<std::string>();
    else WrongType(key, e);
}

void Read(const nlohmann::json& e, std::string_view key, bool& field) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return;
    // Only true and false are taken; the numbers 0 and 1 count as the wrong type.
    if (it->is_boolean()) field = it->get<bool>();
    else WrongType(key, e);
}

void Read(const nlohmann::json& e, std::string_view key, float& field) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return;
    if (!it->is_number()) return WrongType(key, e);
    // A value beyond the float range is brought to the nearest finite float: 1e300 becomes the
    // largest float, not infinity.
    field = JsonToFloat(*it);
}

void Read(const nlohmann::json& e, std::string_view key, int& field) {
    auto it = e.find(key);
    if (it == e.end() || it->is_null()) return;
    if (!it->is_number()) return WrongType(key, e);
    // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    field = JsonToInt(*it);
}

}  // namespace

// Starts from a default Song, and a key that is absent or null leaves its default in place. A
// value that is not an object gives the default Song without a warning.
Song SongFromJson(const nlohmann::json& e) {
    Song s;
    if (!e.is_object()) return s;
    Read(e, "songName", s.songName);
    Read(e, "singer", s.singer);
    Read(e, "id", s.id);
    Read(e, "fileId", s.fileId);
    Read(e, "speedMultipleEasy", s.speedMultipleEasy);
    Read(e, "speedMultiple", s.speedMultiple);
    Read(e, "speedMultipleHard", s.speedMultipleHard);
    Read(e, "hasVocal", s.hasVocal);
    Read(e, "week", s.week);
    Read(e, "weekId", s.weekId);
    Read(e, "myCharacterIcon", s.myCharacterIcon);
    Read(e, "opCharacterIcon", s.opCharacterIcon);
    Read(e, "isDataSwap", s.isDataSwap);
    Read(e, "isSelectBackground", s.isSelectBackground);
    Read(e, "isIncludeInBuild", s.isIncludeInBuild);
    Read(e, "isMappingNote", s.isMappingNote);
    Read(e, "unlock", s.unlock);
    Read(e, "IsOnline", s.IsOnline);
    Read(e, "hasSongData", s.hasSongData);
    Read(e, "costAds", s.costAds);
    // Runs after both names are read and before the two plain forms below, so that a form given in
    // the entry replaces the derived one and a missing one is still filled.
    s.UpdateAccentFreeNames();
    Read(e, "songNameUnicode", s.songNameUnicode);
    Read(e, "singerUnicode", s.singerUnicode);
    // Keeps the week as the catalogue states it, because LevelRules::UpdateListSong later
    // overwrites week with the play order and sorts by this copy.
    s.catalogueWeek = s.week;
    return s;
}

std::optional<SongData> SongDataFromJson(const nlohmann::json& root, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<SongData> {
        // Logged before the text is moved into error. A caller that passes no error pointer still
        // gets the log line.
        eng::LogError("Catalogue: " + why);
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!root.is_object()) return fail("the root is not an object");
    auto list = root.find("listSong");
    if (list == root.end() || !list->is_array()) return fail("\"listSong\" is not an array");
    SongData data;
    for (const auto& entry : *list) {
        if (!entry.is_object()) {
            eng::LogWarning("Catalogue: an entry of \"listSong\" is not an object, skipped");
            continue;
        }
        data.listSong.push_back(std::make_shared<Song>(SongFromJson(entry)));
    }
    auto event = root.find("eventData");
    // A null "eventData" is treated like an absent one, so eventData stays unset.
    if (event != root.end() && !event->is_null()) data.eventData = *event;
    return data;
}

std::optional<SongData> LoadSongData(std::string_view resourcePath) {
    std::string error;
    std::optional<nlohmann::json> root = eng::LoadJson(resourcePath, &error);
    if (!root) {
        eng::LogError("Catalogue " + std::string(resourcePath) + " not loaded: " + error);
        return std::nullopt;
    }
    // SongDataFromJson logs its own failure, so no error text is asked for here.
    return SongDataFromJson(*root);
}

// Gives either a catalogue with at least one entry or an error text for the caller to show. Each
// step returns its own message, so that a missing folder, an unreadable file, a wrong structure
// and an empty list can be told apart.
SongCatalogueLoad LoadSongCatalogue(std::string_view resourcePath) {
    SongCatalogueLoad r;
    const std::filesystem::path& root = eng::ContentRoot();
    std::error_code ec;
    // With the error code this form does not throw; a path that can not be examined counts as no
    // folder.
    if (!std::filesystem::is_directory(root, ec)) {
        r.error = "The content folder " + root.string() +
                  " does not exist (build the game first, or give --content-dir)";
        return r;
    }
    const std::string where = "The song catalogue " + std::string(resourcePath) + " in " + root.string();
    std::string why;
    std::optional<nlohmann::json> json = eng::LoadJson(resourcePath, &why);
    if (!json) {
        r.error = where + " cannot be read: " + why;
        return r;
    }
    r.data = SongDataFromJson(*json, &why);
    if (!r.data) {
        r.error = where + " is not a catalogue: " + why;
    } else if (r.data->listSong.empty()) {
        r.error = where + " holds no songs";
        // An empty catalogue is dropped, so that data is set only when error is not.
        r.data.reset();
    }
    return r;
}
