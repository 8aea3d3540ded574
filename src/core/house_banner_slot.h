#pragma once
// A house-banner slot as screens outside the online services see it: a screen names the slot
// before switching it on (the slot then finds its banner by that name), or hands it the banner
// to show (a promoted week's page).
#include <string>

struct HouseBannerShown {
    std::string text;      // caption
    std::string imageUrl;  // picture
    std::string bgUrl;     // background
    std::string url;       // opened on a tap
};

class HouseBannerSlot {
public:
    virtual ~HouseBannerSlot() = default;
    virtual void SetSlotId(std::string slotId) = 0;
    virtual void ShowBanner(const HouseBannerShown& banner) = 0;
};
