/*
 * Fills a song row's view and runs the row's play routine as a small state machine. Play or a
 * counted advert enters StartFreePlay, which moves phase_ from Idle to Waiting; Update ends that
 * wait and goes to Gate, or to PackWait for a song outside the build, where FixedStep takes over.
 * Gate is the last phase and nothing here leaves it, so the row stays busy while the scene change
 * is on its way.
 */
#include "frontend/free_play/song_cell_rules.h"

#include <algorithm>

#include "core/player_data.h"
#include "core/string_utils.h"

void SongCellRules::SetInfo(std::string_view numberText, std::shared_ptr<Song> song, int stars,
                            int adsLeft, bool favourite, bool unlocked, int cost, int highScore) {
    // The parameter is empty after this move, so the lines below read song_. A null song leaves
    // the id and both names empty.
    song_ = std::move(song);
    // Assigned in place: a recycled row keeps its strings' room.
    songID_.assign(song_ ? std::string_view(song_->id) : std::string_view());
    view_.numberText.assign(numberText);
    view_.songName.assign(song_ ? std::string_view(song_->songName) : std::string_view());
    view_.singer.assign(song_ ? std::string_view(song_->singer) : std::string_view());
    view_.highScore = highScore;
    view_.stars = std::clamp(stars, 0, 3);
    view_.favourite = favourite;
    SetLockState(unlocked, adsLeft);
    // The total price in adverts, not what is left: CountAdvert works out the rest from it and the
    // stored count.
    totalNumAdsToUnlock_ = cost;
}

// Unlocking leaves adsRemainText as it was, since the advert button is off then. A negative
// adsLeft shows as "x0".
void SongCellRules::SetLockState(bool unlocked, int adsLeft) {
    view_.play = unlocked;
    view_.unlock = !unlocked;
    view_.lockedBackground = !unlocked;
    view_.header = unlocked;
    if (!unlocked) {
        view_.adsRemainText.assign("x");
        view_.adsRemainText.append(StringUtils::ToText(std::max(adsLeft, 0)));
    }
    view_.guildText = "Difficult";
    view_.difficultyPicker = true;
}

void SongCellRules::OnEnable() {
    // A cell enabled before its first SetInfo has no song yet.
    if (!songID_.empty()) view_.stars = PlayerData::getHighScoreStar(songID_);
}

void SongCellRules::toggleLikeSong() {
    if (songID_.empty()) return;
    const bool was = PlayerData::isFavoriteSong(songID_);
    view_.favourite = !was;
    // Stored before SongChanged, so a listener that reads the favourite back finds the new value.
    PlayerData::setFavoriteSong(songID_, !was);
    ports_.SongChanged(songID_);
    ports_.Toast(was ? "Xoá khỏi yêu thích!" : "Thêm bài hát vào yêu thích thành công !");
}

void SongCellRules::StartFreePlay(const std::shared_ptr<Song>& song, const std::string& songId) {
    if (!song) {
        ports_.LogError("Song :: " + songId + " undefined!!!");
        return;
    }
    if (isBusy()) return;  // one start at a time
    ports_.StartFreePlayGame(song->id, difficulty ? difficulty() : DifficultMode::normal,
                             swapSides && swapSides());
    ports_.StopMusic();
    ports_.PlaySound("confirmMenu");
    ports_.StartLoading();
    // The routine keeps its own reference: SetInfo may put another song on this row during the
    // wait, and the tapped one must still be loaded.
    playing_ = song;
    phase_ = Phase::Waiting;
    waited_ = 0;
    ports_.SendDesignEvent("FreePlay:PlaySong:" + song->id);
}

void SongCellRules::Update(float dt) {
    if (phase_ != Phase::Waiting) return;
    waited_ += dt;
    // Summed float steps can end a hair short of the wait. At 0.999995 the tolerance gives
    // 1.000005 and the wait ends now instead of a frame later.
    if (waited_ + 1e-5f < kWaitSeconds) return;
    if (!playing_->isIncludeInBuild) {
        ports_.Log("This song is load from server");
        ports_.LoadPack(*playing_);
        phase_ = Phase::PackWait;
        return;
    }
    phase_ = Phase::Gate;
    ports_.PassGate(kGameScene);
}

void SongCellRules::FixedStep() {
    if (phase_ != Phase::PackWait) return;
    if (!ports_.PackDone()) {
        ports_.ShowLoadingText(ports_.PackStatus());
        return;
    }
    // Done only means the loading has ended; held tells whether the pack is there. On failure the
    // overlay and the stopped music are put back, and Idle lets the row be tapped again.
    if (!ports_.PackHeld()) {
        ports_.Toast("Load asset fail, please try again!");
        ports_.EndLoading();
        ports_.PlayMenuMusic();
        phase_ = Phase::Idle;
        return;
    }
    phase_ = Phase::Gate;
    ports_.PassGate(kGameScene);
}

// With cost 3 and 1 advert watched, it stores 2, sets left to 1 and returns false; the next advert
// gives 0 and opens the song. Left may go below 0.
bool SongCellRules::CountAdvert(const std::string& songId, int cost, int* left) {
    const int watched = PlayerData::getNumberAdsOfSong(songId);
    PlayerData::setNumberAdsOfSong(songId, watched + 1);
    *left = cost - watched - 1;
    const bool opened = *left <= 0;
    if (opened) PlayerData::UnlockSong(songId);  // also records it as recent and counts it
    ports_.SongChanged(songId);
    return opened;
}

void SongCellRules::viewAdsToUnlock() {
    if (!song_ || isBusy() || advertOut_) return;
    // Test mode counts the tap itself as a watched advert. A song still locked starts playing; one
    // that has just opened only reloads the list.
    if (ports_.TestMode()) {
        int left = 0;
        if (!CountAdvert(songID_, totalNumAdsToUnlock_, &left)) {
            SetLockState(false, left);
            StartFreePlay(song_, songID_);
            return;
        }
        SetLockState(true, left);
        ports_.ReloadList();
        return;
    }
    advertOut_ = true;
    std::weak_ptr<SongCellRules*> self = self_;
    auto done = [self] {
        if (auto p = self.lock()) (*p)->advertOut_ = false;
    };
    // The reward closure owns copies of the song, id and cost, because SetInfo may replace the
    // members before the advert ends.
    ports_.ShowRewardedAd(
        [self, song = song_, id = songID_, cost = totalNumAdsToUnlock_] {
            if (auto p = self.lock()) {
                (*p)->advertOut_ = false;
                (*p)->OnUnlockAdRewarded(song, id, cost);
            }
        },
        [this, self, done] {
            // ports_ is reached through the raw this, so the row must be proved alive first.
            if (!self.lock()) return;
            done();
            ports_.Log("No ads avaiable now");
            ports_.Toast("No ads! Please try again later!");
        },
        done);
}

void SongCellRules::OnUnlockAdRewarded(const std::shared_ptr<Song>& song, const std::string& id,
                                       int cost) {
    int left = 0;
    const bool opened = CountAdvert(id, cost, &left);
    // The row may show another song by now (cells are recycled): only its own row changes.
    if (id == songID_) SetLockState(opened, left);
    if (opened) ports_.Toast("Unlock song success!");
    // Runs whether or not the song opened: an advert that leaves it locked still starts a game,
    // unless the row is busy.
    StartFreePlay(song, id);
    ports_.SendDesignEvent("FreePlay:WatchAds:" + id);
}
