#pragma once
// One entry of the song catalogue, the catalogue itself, and the two enumerations that travel
// with a game choice.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/builtin_songs.h"

enum class GameMode { FreePlay = 0, StoryMode = 1, EventMode = 2 };

enum class DifficultMode { easy = 0, normal = 1, hard = 2 };

// "easy", "normal", "hard"; "" for a value outside the enumeration.
std::string_view DifficultModeName(DifficultMode mode);

// The chart file of a song at a difficulty: base for normal (and any value outside the
// enumeration), base + "-easy" / base + "-hard" otherwise. base is the song's GetFileName().
std::string ChartFileName(const std::string& base, DifficultMode mode);

class Song {
public:
    std::string songName;
    std::string singer;
    std::string id;
    std::string fileId;
    float speedMultipleEasy = 1.0f;
    float speedMultiple = 1.0f;
    float speedMultipleHard = 1.0f;
    bool hasVocal = true;
    int week = 1;
    std::string weekId;
    std::string myCharacterIcon;  // picture name
    std::string opCharacterIcon;  // picture name
    bool isDataSwap = false;
    bool isSelectBackground = true;
    bool isIncludeInBuild = true;
    bool isMappingNote = false;
    bool unlock = false;
    bool IsOnline = false;
    bool hasSongData = true;
    int costAds = 0;
    std::string songNameUnicode;
    std::string singerUnicode;
    // The week the catalogue gives the song; `week` is renumbered by the level controller,
    // this one stays as loaded.
    int catalogueWeek = 1;

    Song() = default;
    Song(std::string id, std::string fileId, std::string songName, std::string singer, bool unlock,
         bool IsOnline, bool hasSongData, bool hasVocal);

    const std::string& GetFileName() const;
    std::string GetInstFileName() const;
    std::string GetVoiceFileName() const;
    float GetSpeedMultiple(DifficultMode difficulty) const;
    void UpdateAccentFreeNames();
    void LogInfo() const;

    // Stored under player_keys::kUnlockChar2(id).
    bool IsSide2Unlocked() const;
    void UnlockSide2() const;
};

// Songs whose second side is open without an unlock: the tutorial and the first story song.
inline constexpr std::array<std::string_view, 2> kDefaultSide2UnlockedSongIds = {
    core::kTutorialSongId, core::kBuiltinSongIds.front()};

using SongList = std::vector<std::shared_ptr<Song>>;

class SongData {
public:
    // Shared with the level controller, which rewrites `week` of the same records.
    std::vector<std::shared_ptr<Song>> listSong;
    // The event's data in an event catalogue; absent in the main catalogue.
    std::optional<nlohmann::json> eventData;

    void ClearSongs();
    void AddSong(std::string songName, std::string fileId, std::string singer, std::string id);
};

// A song from one catalogue entry: keys are Song's field names; unknown keys are ignored, a
// value of the wrong type keeps the default (with a warning). `catalogueWeek` follows "week".
// The accent-free names are filled from the names when the entry does not give them.
Song SongFromJson(const nlohmann::json& entry);
// {"listSong": [ {...}, ... ], "eventData": {...}}; nullopt (logged) when the root is not an
// object or "listSong" is not an array. Entries that are not objects are skipped with a warning.
std::optional<SongData> SongDataFromJson(const nlohmann::json& root, std::string* error = nullptr);
// A catalogue resource such as "Catalogue/main" (the resource loader adds ".json").
std::optional<SongData> LoadSongData(std::string_view resourcePath);

// The catalogue the game plays from, or why there is none, in words for the player: the
// content folder is missing, the catalogue cannot be read or is not one, or it holds no songs.
struct SongCatalogueLoad {
    std::optional<SongData> data;  // set, and holding songs, when error is empty
    std::string error;
};
SongCatalogueLoad LoadSongCatalogue(std::string_view resourcePath);
