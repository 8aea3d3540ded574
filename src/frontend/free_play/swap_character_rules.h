#pragma once
// The side chooser of a song row: side 1 sings the player's part, side 2 swaps the singers.
// Side 2 stays locked per song until a rewarded advert opens it.
#include <functional>
#include <memory>
#include <string>

#include "catalogue/song.h"

namespace eng {
class AdvertService;
}

class SwapCharacterRules {
public:
    SwapCharacterRules() = default;
    SwapCharacterRules(const SwapCharacterRules&) = delete;
    SwapCharacterRules& operator=(const SwapCharacterRules&) = delete;

    struct View {
        bool select1 = true;
        bool select2 = false;
        bool lock2 = true;
        bool char2Black = true;  // the side-2 picture is tinted black while locked
    };

    bool isSwapCharacter = false;
    // Called with each toast text; the binding shows it.
    std::function<void(const std::string&)> toast;
    // Called after a change the binding must copy to the widgets (an advert's reward).
    std::function<void()> changed;

    // A new song on the row: side 1, and the lock of side 2 as stored.
    void Init(std::shared_ptr<Song> song);
    // The same, with the stored lock of side 2 already read.
    void Init(std::shared_ptr<Song> song, bool side2Open);
    void SelectChar1();
    // Selects side 2 when it is open; otherwise asks for a rewarded advert, and the choice
    // stays until the advert is rewarded.
    void SelectChar2(eng::AdvertService* ads);

    const std::shared_ptr<Song>& song() const { return song_; }
    View view() const { return view_; }

private:
    void OnUnlockAdRewarded(const std::shared_ptr<Song>& song);
    void RefreshSide2Lock();
    void ShowSide2(bool open);
    std::shared_ptr<Song> song_;
    View view_;
    // Advert outcomes may arrive after the row is gone; they hold this only weakly.
    std::shared_ptr<SwapCharacterRules*> self_ = std::make_shared<SwapCharacterRules*>(this);
};
