#pragma once
// A house-banner slot as screens outside the online services see it. A screen keeps an empty
// placeholder; the program installs the maker that fills it with a slot (the slot and its
// look belong to the online services). The screen then names the slot before switching it on
// (the slot finds its banner by that name), or hands it the banner to show (a promoted
// week's page).
#include <functional>
#include <string>

#include "engine/object/game_object.h"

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

// Makes a slot filling the placeholder and gives it, or null (then the placeholder stays
// empty). fromServer: the slot finds its own banner in the banner list.
using HouseBannerSlotMaker = std::function<HouseBannerSlot*(eng::GameObject& placeholder, bool fromServer)>;
void SetHouseBannerSlotMaker(HouseBannerSlotMaker maker);
// The placeholder's slot: the one made before, else a new one; null without a maker.
HouseBannerSlot* HouseBannerSlotIn(eng::GameObject& placeholder, bool fromServer);
