/*
 * Holds one process-wide maker and calls it when the placeholder has no slot on it or below it; a
 * slot found there is reused, whatever fromServer says.
 */
#include "core/house_banner_slot.h"

namespace {
HouseBannerSlotMaker& Maker() {
    static HouseBannerSlotMaker maker;
    return maker;
}
}  // namespace

void SetHouseBannerSlotMaker(HouseBannerSlotMaker maker) { Maker() = std::move(maker); }

HouseBannerSlot* HouseBannerSlotIn(eng::GameObject& placeholder, bool fromServer) {
    if (auto* made = placeholder.GetComponentInChildren<HouseBannerSlot>(true)) return made;
    return Maker() ? Maker()(placeholder, fromServer) : nullptr;
}
