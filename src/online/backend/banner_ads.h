#pragma once
// House banners: promotional slots filled from the backend's banner list, which is asked for
// once a run. Each slot finds its entry when the list arrives, shows its caption, picture and
// background, and opens its link on a tap. Entries naming a week of another game are also
// kept as promoted weeks, which the week browser shows after the game's own weeks.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/house_banner_slot.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frontend/mode_select/week_select_rules.h"
#include "online/backend/gs_rest_api.h"

// The promoted weeks of a list: entries with a week name, for an android build, whose week
// is not one of the game's own; the first entry of each week name.
std::vector<BannerData> WeekBanners(const std::vector<BannerData>& list,
                                    const std::vector<std::string>& ownWeeks);
// The slot's entry: for this game and the slot; else the promoted week named by a
// "result-<week>" slot (letter case aside); else the plain "Android" entry for the slot.
const BannerData* FindSlotEntry(const std::vector<BannerData>& list, std::string_view ownGameId,
                                std::string_view slotId);
// A slot id made safe to name a file: letters, digits, "-", "_" and "." kept, anything else
// "_"; never empty, ".", ".." or longer than 64.
std::string SlotFileName(std::string_view slotId);

class BannerAds : public eng::Component, public HouseBannerSlot {
public:
    eng::Ref<eng::GameObject> gShow;  // switched on when an entry applies
    std::string id;                   // slot identifier
    std::string url;                  // from the entry
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Image> imageBg;     // switched on when its picture arrives
    eng::Ref<eng::Text> text;
    bool isLoadFromServer = true;

    // The banner list of this run and its promoted weeks.
    static inline std::optional<std::vector<BannerData>> listBanner;
    static inline bool isRequested = false;
    static inline std::vector<BannerData> listWeekBanner;
    static inline unsigned listChanges = 0;  // raised each time listWeekBanner is rebuilt
    // For tests and a new run: forgets the list and the request.
    static void ResetRun();

    bool isApplied = false;
    std::string ownGameId;

    // Names the slot; before it starts (the result screen names its slot after the week).
    void SetSlotId(std::string slotId) override { id = std::move(slotId); }
    void ShowBanner(const HouseBannerShown& banner) override;
    void Start() override;
    void Update() override;
    // Shows the entry; pictures that arrive for an earlier entry are dropped.
    void SetData(const BannerData& entry);
    void OnClick();

    // Takes a reply of the banner request.
    static void OnBannerListLoaded(std::optional<BannerDataList> reply);
    // The list's request as a starting slot named slotId sends it: once a run, with house
    // banners on. A screen whose slot shows only on some pages (the week panel's) asks when it
    // starts, so that its pages are known before the slot is first shown.
    static void RequestListOnce(std::string_view slotId);

private:
    unsigned generation_ = 0;
};

// The promoted weeks as the week browser reads them; the same list (and entries) until the
// banner list changes.
const WeekBannerList& HouseWeekBanners();

// The look of a slot that a screen's placeholder is filled with.
inline constexpr const char* kHouseBannerTemplate = "ui/house-banner";
// A slot made from that template under the placeholder; null (logged) when it cannot be made.
HouseBannerSlot* MakeHouseBannerSlot(eng::GameObject& placeholder, bool fromServer);

// Registers the template reader of BannerAds and the maker of the screens' slots.
void RegisterBannerComponents();
