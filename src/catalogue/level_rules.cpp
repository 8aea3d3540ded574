/*
 * Keeps the working song list, the selected index into it and the scores of the game in progress.
 * UpdateListSong fills the list from the main or the event catalogue according to gameMode; the
 * selecting and advancing methods move currentSongId over it, and AddScore credits points to the
 * song found there. playScoreAdded_ holds how much of the current play is already in the totals,
 * so a move to another song sets it back to zero. Setting gameMode does not rebuild the list by
 * itself; EnterEventMode and QuitEventMode do both.
 */
#include "catalogue/level_rules.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/common_utils.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "core/random_utils.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/store/settings.h"

namespace keys = player_keys;

namespace {
void LogNotFound(std::string_view id) {
    eng::LogError("Can not find level id " + std::string(id));
}
}  // namespace

// The first match in play order wins. A null week accepts the id in any week; otherwise the song
// must also belong to that week.
int LevelRules::FindSong(std::string_view id, const int* week) const {
    for (std::size_t i = 0; i < listSong.size(); ++i) {
        const auto& s = listSong[i];
        if (s && s->id == id && (!week || s->week == *week)) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<Song> LevelRules::GetCurrentSong() const {
    if (currentSongId < 0 || currentSongId >= static_cast<int>(listSong.size())) {
        eng::LogError("No song at level index " + StringUtils::ToText(currentSongId) + " of " +
                      StringUtils::ToText(static_cast<int>(listSong.size())));
        return nullptr;
    }
    return listSong[static_cast<std::size_t>(currentSongId)];
}

bool LevelRules::StartGame(GameMode mode, std::string_view songId, bool tryWeek,
                           bool keepCustomSong) {
    gameMode = mode;
    isTryWeek = tryWeek;
    if (!keepCustomSong) ResetCustomSong();
    currentScore = 0;
    weekScore = 0;
    // Matches no week counted from 0, so the first AddScore starts a fresh week total.
    weekScoreWeek = -1;
    playScoreAdded_ = 0;

    std::string id(songId);
    int index = -1;
    // Story and event mode ignore songId and start at the first song of currentWeek, which the
    // caller must have set before.
    if (mode == GameMode::StoryMode || mode == GameMode::EventMode) {
        isSwapCharacter = false;
        SongList week = GetWeekSong(currentWeek);
        if (week.empty()) {
            eng::LogError("Week " + StringUtils::ToText(currentWeek) + " has no songs");
            currentSongId = 0;
            return false;
        }
        id = week.front()->id;
        // An event list keeps the week numbers of its own records, and the week is passed so that
        // an equal id in another week is not taken. With the same id in weeks 0 and 1 and
        // currentWeek 1, the entry of week 1 is found.
        index = FindSong(id, mode == GameMode::EventMode ? &currentWeek : nullptr);
    } else {
        index = FindSong(id, nullptr);
    }
    if (index < 0) {
        LogNotFound(id);
        currentSongId = 0;
    } else {
        currentSongId = index;
    }
    // In free play the week follows the song. After a failed search this is the week of the first
    // song, since the index was set to 0 above.
    if (mode == GameMode::FreePlay && !listSong.empty())
        currentWeek = listSong[static_cast<std::size_t>(currentSongId)]->week;
    return index >= 0;
}

// The index moves forward before the checks below, so a null result can still leave currentSongId
// on the following song. Only at the end of the list, or when a custom song ends, does it stay
// where it was.
std::shared_ptr<Song> LevelRules::NextSong() {
    if (customSongData) {
        ResetCustomSong();
        return nullptr;
    }
    std::shared_ptr<Song> next;
    if (currentSongId >= 0 && currentSongId + 1 < static_cast<int>(listSong.size())) {
        ++currentSongId;
        playScoreAdded_ = 0;
        next = listSong[static_cast<std::size_t>(currentSongId)];
    }
    auto& settings = eng::Settings();
    const int unlocked = keys::kCurrentWeekUnlock(eventId).Get(settings);
    // The week counts as done when the list ends or the next song lies beyond the highest unlocked
    // week. With week 2 unlocked, a next song of week 3 stores 3, while a next song of week 2 or
    // lower stores nothing.
    const bool weekDone = !next || next->week > unlocked;
    // A tried week unlocks nothing, and the limit keeps unlocked + 1 from overflowing.
    if (weekDone && !isTryWeek && unlocked < INT_MAX) {
        if (gameMode == GameMode::StoryMode) {
            keys::kCurrentWeekUnlock("").Set(unlocked + 1, settings);
            settings.Save();
        } else if (gameMode == GameMode::EventMode) {
            keys::kCurrentWeekUnlock(eventId).Set(unlocked + 1, settings);
            settings.Save();
        }
    }
    if (!next) return nullptr;
    const bool stopsAtWeekEnd =
        gameMode == GameMode::EventMode || (gameMode == GameMode::StoryMode && isTryWeek);
    // A normal story game runs on into the next week; an event or a tried week ends with its own
    // last song.
    if (stopsAtWeekEnd && next->week > currentWeek) return nullptr;
    if (next->week > GameConstants::MAXWSIGAME) return nullptr;
    if (next->isIncludeInBuild) return next;
    const std::string pack = loadedPackWeekId ? loadedPackWeekId() : std::string();
    // A song outside the build can be played only while the pack of its week is loaded. The check
    // for an empty pack id keeps a song without a weekId from matching when no pack is loaded.
    return !pack.empty() && next->weekId == pack ? next : nullptr;
}

std::shared_ptr<Song> LevelRules::ReplaySong() {
    currentScore = 0;
    weekScore = 0;
    weekScoreWeek = -1;
    playScoreAdded_ = 0;
    std::shared_ptr<Song> current = GetCurrentSong();
    if (!current || gameMode == GameMode::FreePlay) return current;
    SongList week = GetWeekSong(current->week);
    int index = FindSong(week.front()->id, &current->week);  // the current song is in `week`
    currentSongId = index;
    return listSong[static_cast<std::size_t>(index)];
}

std::shared_ptr<Song> LevelRules::PreviousSong() {
    if (currentSongId < 1) return nullptr;
    --currentSongId;
    playScoreAdded_ = 0;
    return GetCurrentSong();
}

std::shared_ptr<Song> LevelRules::SetRandomSong() const {
    if (listSong.empty()) {
        eng::LogError("No songs to pick from");
        return nullptr;
    }
    return *RandomUtils::RandomElement(listSong);
}

// Rebuilds listSong and leaves currentSongId as it is, so the index may point to a different song
// afterwards. In event mode null records are dropped and the weeks stay as the catalogue gives
// them; the main list is sorted and renumbered.
void LevelRules::UpdateListSong() {
    if (gameMode == GameMode::EventMode) {
        listSong.clear();
        if (eventSongData) {
            for (const auto& s : eventSongData->listSong)
                if (s) listSong.push_back(s);  // the event's own records, shared
        } else {
            eng::LogError("No event song data");
        }
        return;
    }
    listSong.clear();
    if (!songData) {
        eng::LogError("No song data");
        return;
    }
    const SongList& all = songData->listSong;

    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, GameConstants::SDWEEKSRT).ptr;
    std::vector<int> chosen;
    // Each decimal digit names a catalogue week counted from 1, in the order in which the weeks
    // are to be played: 312 would put catalogue week 2 first, then 0, then 1. The comparison uses
    // catalogueWeek because week is overwritten below, and a second run would otherwise sort by
    // the new numbers.
    for (const char* c = digits; c != end; ++c) {
        if (*c < '0' || *c > '9') continue;
        const int week = *c - '0' - 1;
        for (const auto& s : all)
            if (s && s->catalogueWeek == week) listSong.push_back(s);
        chosen.push_back(week);
    }
    // Weeks that no digit names follow in catalogue order.
    for (const auto& s : all)
        if (s && std::find(chosen.begin(), chosen.end(), s->catalogueWeek) == chosen.end())
            listSong.push_back(s);

    if (listSong.empty()) {
        eng::LogError("The song list is empty");
        return;
    }
    // The number goes up at each change of catalogueWeek, so catalogue weeks 2, 2, 0, 1 become
    // weeks 0, 0, 1, 2. Songs of one week must therefore stand together; 5, 6, 5 would give three
    // weeks.
    int previous = listSong.front()->catalogueWeek;
    int counter = 0;
    for (const auto& s : listSong) {
        if (s->catalogueWeek != previous) {
            ++counter;
            previous = s->catalogueWeek;
        }
        // The records are shared with songData, so the new number shows there too.
        s->week = counter;
    }
}

SongList LevelRules::GetWeekSong(int week) const {
    SongList out;
    for (const auto& s : listSong)
        if (s && s->week == week) out.push_back(s);
    return out;
}

// Takes the week of the last song as the highest, which relies on the list running in ascending
// week order, as the renumbering leaves it.
int LevelRules::GetMaxWeekLocal() const {
    if (listSong.empty() || !listSong.back()) {
        eng::LogWarning("The song list is empty: no weeks");
        return 0;
    }
    return std::min(listSong.back()->week, GameConstants::MAXWSIGAME);
}

int LevelRules::GetMaxWeek() const {
    return CommonUtils::AddClamped(GetMaxWeekLocal(), weekBannerCount ? weekBannerCount() : 0);
}

// Banner weeks come after the song weeks: with 7 as the last song week, currentWeek 9 gives 2. The
// result is zero or negative while a song week is selected.
int LevelRules::GetWeekBannerIndex() const { return currentWeek - GetMaxWeekLocal(); }

std::vector<std::string> LevelRules::GetListWeekName() const {
    std::vector<std::string> names;
    // Up to and with the last song week, so a banner named after it is dropped too.
    const int weeks = GetMaxWeekLocal();
    for (int w = 0; w <= weeks; ++w) {
        SongList songs = GetWeekSong(w);
        // A week without songs adds no name, so a position in the result equals the week number
        // only if no earlier week is empty.
        if (!songs.empty()) names.push_back(songs.front()->singer);
    }
    return names;
}

bool LevelRules::CanUnlockSong() const { return gameMode == GameMode::StoryMode && !isTryWeek; }

void LevelRules::ResetCustomSong() {
    if (!customSongData) return;
    customSongData.reset();
    customAudioClip.reset();
}

bool LevelRules::SelectIndex(int index) {
    if (index < 0 || index >= static_cast<int>(listSong.size())) {
        eng::LogError("Level index " + StringUtils::ToText(index) + " is outside 0.." +
                      StringUtils::ToText(static_cast<int>(listSong.size()) - 1));
        return false;
    }
    currentSongId = index;
    playScoreAdded_ = 0;
    return true;
}

bool LevelRules::SelectSongById(std::string_view id) {
    int index = FindSong(id, nullptr);
    // Reset even when the id is unknown, because the selection then moves to index 0.
    playScoreAdded_ = 0;
    if (index < 0) {
        currentSongId = 0;
        LogNotFound(id);
        return false;
    }
    currentSongId = index;
    return true;
}

bool LevelRules::SelectWeek(int week) {
    SongList songs = GetWeekSong(week);
    if (songs.empty()) {
        eng::LogError("Week " + StringUtils::ToText(week) + " has no songs");
        return false;
    }
    return SelectSongById(songs.front()->id);
}

bool LevelRules::UnlockWeek(int week) {
    if (week < 0) {
        eng::LogError("Week " + StringUtils::ToText(week) + " can not be unlocked");
        return false;
    }
    // The value replaces the stored one without a comparison, so a lower week locks the later ones
    // again.
    keys::kCurrentWeekUnlock(eventId).Set(week);
    eng::Settings().Save();
    return true;
}

const std::string& LevelRules::CustomSongName() const {
    // Static, so that the returned reference stays valid when there is no custom song.
    static const std::string none;
    return customSongData && customAudioClip ? customAudioClip->name() : none;
}

// Mirrors the sum in AddScore without storing anything. With currentScore 1000, of which 300 came
// from this play, a play score of 500 gives 1200.
int LevelRules::RunningScore(int playScore) const {
    return CommonUtils::AddClamped(currentScore, std::max(0, playScore - playScoreAdded_));
}

void LevelRules::AddScore(int score) {
    if (IsCustomSong()) return;
    std::shared_ptr<Song> song = GetCurrentSong();
    if (!song) return;
    // Calls with 300 and then 500 add 300 and then 200. A lower score adds nothing, and the mark
    // below does not go down, so those points can not be added again.
    const int added = std::max(0, score - playScoreAdded_);
    playScoreAdded_ = std::max(playScoreAdded_, score);
    currentScore = CommonUtils::AddClamped(currentScore, added);
    // The week total runs on while the songs stay in one week; the first song of another week
    // starts it anew with just the points added now.
    if (song->week == weekScoreWeek) {
        weekScore = CommonUtils::AddClamped(weekScore, added);
    } else {
        weekScore = added;
        weekScoreWeek = song->week;
    }
    eng::Settings().Transaction([&] {
        // The song is compared by the whole score of this play, the story and the week by their
        // running totals.
        PlayerData::saveHighScore(keys::SongScoreKey(eventId, song->id), score);
        PlayerData::saveHighScore(keys::StoryScoreKey(eventId), currentScore);
        PlayerData::saveHighScore(keys::WeekScoreKey(eventId, weekScoreWeek), weekScore);
    });
}

float LevelRules::GetBoostHealthRate() const {
    return isBoostHealth ? GameConstants::BOOST_HEALTH_RATE : 1.0f;
}

// With both speed boosts on, the two rates multiply.
float LevelRules::GetBoostSpeedRate() const {
    float rate = isBoostSpeedDown ? GameConstants::BOOST_SPEED_DOWN_RATE : 1.0f;
    if (isBoostSpeedUp) rate *= GameConstants::BOOST_SPEED_UP_RATE;
    return rate;
}

void LevelRules::ResetBoostEffect() {
    isBoostHealth = false;
    isBoostSpeedDown = false;
    isBoostSpeedUp = false;
}

void LevelRules::EnterEventMode() {
    // Must be set before UpdateListSong, which picks the catalogue by it.
    gameMode = GameMode::EventMode;
    UpdateListSong();
    // Cleared first, so that an event without a usable id does not go on under the id of the one
    // before.
    eventId.clear();
    if (eventSongData && eventSongData->eventData) {
        const auto& data = *eventSongData->eventData;
        auto it = data.find("eventId");
        if (it != data.end() && it->is_string()) eventId = it->get<std::string>();
    }
    if (eventId.empty()) eng::LogError("The event has no eventId");
    // Read after eventId is known, since the key depends on it; a negative stored value becomes
    // week 0.
    currentWeek = std::max(0, keys::kCurrentWeekUnlock(eventId).Get());
}

void LevelRules::QuitEventMode() {
    // The mode changes before the list is rebuilt, so the main catalogue is used again.
    gameMode = GameMode::StoryMode;
    eventId.clear();
    UpdateListSong();
    currentWeek = 0;
}
