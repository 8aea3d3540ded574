/*
 * Marks songs as unlocked in the player's data, once per set-up version. A first pass walks the
 * list in order and counts the songs that are open already or opened now; a second judges those
 * still locked against advert and star requirements that depend on the count. The version is
 * written last, so a run that ends before it is repeated by the next call.
 */
#include "catalogue/song_unlocks.h"

#include <algorithm>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "core/string_utils.h"
#include "engine/base/log.h"
#include "engine/store/settings.h"

namespace {

template <class Ids>
bool HasIgnoringCase(const Ids& ids, std::string_view id) {
    return std::any_of(ids.begin(), ids.end(), [id](std::string_view known) {
        return StringUtils::EqualsAsciiIgnoreCase(known, id);
    });
}

}  // namespace

bool IsDefaultUnlockedSong(std::string_view songId) {
    return HasIgnoringCase(core::kDefaultUnlockedSongIds, songId);
}

bool IsBuiltinSong(std::string_view songId) { return HasIgnoringCase(core::kBuiltinSongIds, songId); }

UnlockSetup InitSongUnlocks(const SongData* catalogue, const SongList& list) {
    auto& store = eng::Settings();
    const int version = GameConstants::SETUP_SONG_DATA_VERSION;
    if (player_keys::kSetupSongDataVersion.Get(store) >= version) return UnlockSetup::AlreadyDone;
    if (!catalogue) {
        eng::LogError("Song Data is null");
        return UnlockSetup::NoCatalogue;
    }
    if (list.empty()) {
        eng::LogError("Song unlock set-up: the song list is empty; it runs again at the next start");
        return UnlockSetup::EmptyList;
    }

    auto unlock = [](const Song& s) { PlayerData::setSongStatus(s.id, 1); };
    // Counts songs unlocked earlier as well as now, because the second pass looks its requirements
    // up by this number.
    int n = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Song* song = list[i].get();
        if (!song) continue;
        if (IsDefaultUnlockedSong(song->id) ||
            PlayerData::getHighScoreStar(song->id) >= GameConstants::NSTUSONG) {
            unlock(*song);
            ++n;
        } else if (PlayerData::isSongUnlock(song->id)) {
            ++n;
        } else if (i > 0 && list[i - 1] &&
                   PlayerData::getHighScoreStar(list[i - 1]->id) >= GameConstants::NSTUSONG) {
            // Earned through the song just before this one. The first song has no predecessor, and
            // a null entry in that place earns nothing.
            unlock(*song);
            ++n;
        }
    }
    // Only songs still locked: one unlocked in the first pass must not count twice.
    for (const auto& song : list) {
        if (!song || PlayerData::isSongUnlock(song->id)) continue;
        // n grows inside this loop, so list order matters: with 4 songs open, the first to qualify
        // is judged at 4 and the song after it at 5.
        if (PlayerData::getNumberAdsOfSong(song->id) >= PlayerData::getNumberAdsNeedToUnLock(n) ||
            PlayerData::getHighScoreStar(song->id) >= PlayerData::getNumberStarNeedToUnLock(n)) {
            unlock(*song);
            ++n;
        }
    }
    player_keys::kSetupSongDataVersion.Set(version, store);
    store.Save();
    return UnlockSetup::Done;
}

UnlockSetup InitSongUnlocks() {
    const LevelController* levels = LevelController::ins.Get();
    // Without a controller the catalogue is null too, so the call returns before this empty list
    // is looked at.
    static const SongList none;
    return InitSongUnlocks(levels ? levels->songData.get() : nullptr, levels ? levels->listSong : none);
}
