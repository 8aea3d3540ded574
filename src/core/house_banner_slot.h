#pragma once
// A house-banner slot as a screen outside the online services sees it: the screen names the
// slot before switching it on, and the slot finds its banner by that name.
#include <string>

class HouseBannerSlot {
public:
    virtual ~HouseBannerSlot() = default;
    virtual void SetSlotId(std::string slotId) = 0;
};
