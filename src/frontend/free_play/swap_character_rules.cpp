/*
 * Keeps a row's choice of side and opens side 2 through a rewarded advert. Init returns to side 1
 * and shows the stored lock; SelectChar2 selects side 2 or asks for the advert, whose reward
 * unlocks the song and comes back through SelectChar2.
 */
#include "frontend/free_play/swap_character_rules.h"

#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"

namespace {

// Needs no row, so it also serves a reward that arrives after the row is destroyed.
void GrantSide2(const Song& song) {
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    song.UnlockSide2();
    eng::SendAnalytics(eng::DesignEvent("SwapCharacter:Unlock:" + song.id));
}

}  // namespace

void SwapCharacterRules::Init(std::shared_ptr<Song> song) {
    // Read before the move below, which empties song.
    const bool open = song && song->IsSide2Unlocked();
    Init(std::move(song), open);
}

void SwapCharacterRules::Init(std::shared_ptr<Song> song, bool side2Open) {
    song_ = std::move(song);
    SelectChar1();
    ShowSide2(side2Open);
}

void SwapCharacterRules::SelectChar1() {
    view_.select1 = true;
    view_.select2 = false;
    isSwapCharacter = false;
}

void SwapCharacterRules::SelectChar2(eng::AdvertService* ads) {
    if (!song_) return;
    if (song_->IsSide2Unlocked()) {
        isSwapCharacter = true;
        view_.select1 = false;
        view_.select2 = true;
        return;
    }
    std::weak_ptr<SwapCharacterRules*> self = self_;
    // Makes a callback that looks up the row and its toast only when run, and stays silent if
    // either is missing.
    auto say = [self](const char* text) {
        return [self, text] {
            if (auto p = self.lock(); p && (*p)->toast) (*p)->toast(text);
        };
    };
    if (!ads) {
        say("No ads! Please try again later!")();
        return;
    }
    // The row may show another song by the time the advert ends (cells are recycled): the
    // reward opens the song it was asked for.
    ads->ShowRewardedAd(
        [self, song = song_] {
            // A reward earned is kept even when its row has gone.
            if (auto p = self.lock())
                (*p)->OnUnlockAdRewarded(song);
            else
                GrantSide2(*song);
        },
                        say("No ads! Please try again later!"),
                        say("You skip ads! Finish ads to unlock character!"), true);
}

void SwapCharacterRules::OnUnlockAdRewarded(const std::shared_ptr<Song>& song) {
    GrantSide2(*song);
    // A row that has moved on to another song keeps its own lock and selection.
    if (song == song_) {
        RefreshSide2Lock();
        // Side 2 was unlocked above, so this takes the branch that needs no advert service.
        SelectChar2(nullptr);
    }
    if (changed) changed();
}

void SwapCharacterRules::RefreshSide2Lock() { ShowSide2(song_ && song_->IsSide2Unlocked()); }

void SwapCharacterRules::ShowSide2(bool open) {
    view_.lock2 = !open;
    view_.char2Black = !open;
}
