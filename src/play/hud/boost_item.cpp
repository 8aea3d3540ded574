/*
 * Offers a boost in exchange for a rewarded advert and keeps a mark in step with it. The boost
 * itself lives as a flag in the level controller, so the item holds no more than whether an advert
 * is pending. A click asks for the advert, and its outcome arrives through OnBoostRewarded or
 * OnBoostAdFailed, which both clear that pending state.
 */
#include "play/hud/boost_item.h"

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/base/log.h"
#include "engine/ui/widgets.h"

namespace {

// Points straight into the level controller, so callers use it at once and do not keep it. Null
// means there is no level controller or the type is unknown.
bool* Flag(BoostType type) {
    LevelController* levels = LevelController::ins.Get();
    if (!levels) return nullptr;
    switch (type) {
        case BoostType::Health:
            return &levels->isBoostHealth;
        case BoostType::SpeedDown:
            return &levels->isBoostSpeedDown;
        case BoostType::SpeedUp:
            return &levels->isBoostSpeedUp;
    }
    return nullptr;
}

}  // namespace

std::string_view BoostName(BoostType type) {
    switch (type) {
        case BoostType::Health:
            return "Health";
        case BoostType::SpeedDown:
            return "SpeedDown";
        case BoostType::SpeedUp:
            return "SpeedUp";
    }
    return "";
}

std::string BoostLabel(BoostType type) {
    float rate = 1.0f;
    switch (type) {
        case BoostType::Health:
            rate = GameConstants::BOOST_HEALTH_RATE;
            break;
        case BoostType::SpeedDown:
            rate = GameConstants::BOOST_SPEED_DOWN_RATE;
            break;
        case BoostType::SpeedUp:
            rate = GameConstants::BOOST_SPEED_UP_RATE;
            break;
    }
    return "x" + StringUtils::ToText(rate);
}

bool BoostItem::BoostOn() const {
    const bool* flag = Flag(boostType);
    return flag && *flag;
}

// Runs after every update, so SetActive is called just when the mark and the flag disagree.
void BoostItem::ShowMark() {
    if (eng::GameObject* mark = gInUse.Get(); mark && mark->activeSelf() != BoostOn())
        mark->SetActive(BoostOn());
}

void BoostItem::Start() {
    if (eng::Text* t = txtInfo.Get()) t->text = BoostLabel(boostType);
    ShowMark();
    if (auto* button = gameObject().GetComponent<eng::Button>())
        button->onClick.Connect(*this, [this] { OnBtnClick(); });
    else
        eng::LogWarning("BoostItem: no button on " + gameObject().name());
}

void BoostItem::LateUpdate() { ShowMark(); }

void BoostItem::OnBtnClick() {
    // One advert buys one boost: nothing to buy while it is on, or while an advert is coming.
    if (BoostOn() || asking_) return;
    eng::AdvertService* ads = eng::CurrentAdvertService();
    if (!ads) {
        OnBoostAdFailed();
        return;
    }
    // Set before the request, since a callback that came within the call would clear it; setting
    // it afterwards would then block later clicks.
    asking_ = true;
    auto self = Self<BoostItem>();
    auto failed = [self] {
        if (BoostItem* item = self.Get()) item->OnBoostAdFailed();
    };
    ads->ShowRewardedAd(
        [self] {
            if (BoostItem* item = self.Get()) item->OnBoostRewarded();
        },
        failed, failed, true);
}

void BoostItem::OnBoostRewarded() {
    // Cleared before the early return, so that a missing level controller does not leave the
    // button blocked.
    asking_ = false;
    bool* flag = Flag(boostType);
    if (!flag) return;
    *flag = true;
    ShowMark();
    // Needs no null check: Flag returned a pointer, so the level controller exists.
    LevelController* levels = LevelController::ins.Get();
    std::shared_ptr<Song> song = levels->GetCurrentSong();
    // Gives, for example, "BoostItem:SpeedUp:" followed by the song's id, or nothing after the
    // last colon when there is no current song.
    eng::SendAnalytics(eng::DesignEvent("BoostItem:" + std::string(BoostName(boostType)) + ":" +
                                        (song ? song->id : std::string())));
}

void BoostItem::OnBoostAdFailed() {
    asking_ = false;
    ShowMark();
}
