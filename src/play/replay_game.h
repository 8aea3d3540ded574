#pragma once
// The revive offer: a panel that counts down 3 s when it is shown and then plays a rewarded
// advert by itself. The reward revives the player; a failed or skipped advert, the panel's
// skip button, or no advert ready when the panel opens, end in the final game over. An
// advert that never reports gives up after kAdvertTimeLimit seconds of real time; one that is
// on screen is waited for until the player closes it.
#include <functional>
#include <memory>

#include "core/time_count_down.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"

class ReplayGame : public eng::Component {
public:
    static constexpr int kCountSeconds = 3;
    static constexpr float kAdvertTimeLimit = 30.0f;

    eng::Ref<TimeCountDown> txtCountDown;

    void OnEnable() override;
    // The skip button, also when no advert is ready: the final game over at once.
    void Skip();
    void OnCountdownEnd(bool finished);
    void ShowAdsRewardToRevival();

    // Waiting for the advert's outcome after the count.
    bool IsWaitingForAdvert() const { return waitingForAdvert_; }

private:
    void Hide();
    static eng::Routine GiveUpLater(std::shared_ptr<bool> decided, std::function<void(bool)> finish);
    bool offerDecided_ = false;  // skipped or run out, since the panel was last shown
    bool waitingForAdvert_ = false;
};
