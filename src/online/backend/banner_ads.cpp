/*
 * Fetches the banner list once for all slots and fills each slot from the entry that suits it. The
 * list, the request flag and the change counter are shared by every BannerAds: Start or
 * RequestListOnce asks, OnBannerListLoaded stores the reply, and each slot's Update applies it
 * once it is there. The same list yields the promoted weeks, which HouseWeekBanners caches against
 * the counter. A slot can also be filled directly through ShowBanner; both ways end in SetData,
 * which starts the picture downloads.
 */
#include "online/backend/banner_ads.h"

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/platform/analytics.h"
#include "engine/platform/links.h"
#include "engine/base/log.h"
#include "engine/template/template.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/widgets.h"
#include "online/image_downloader.h"

namespace {

// Changes ASCII letters only, so the result does not depend on the locale and other bytes pass
// through as they are.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Without a level controller the answer is empty, and WeekBanners then holds back no week as one
// the game already has.
std::vector<std::string> OwnWeekNames() {
    if (const LevelController* level = LevelController::ins.Get()) return level->GetListWeekName();
    return {};
}

}  // namespace

std::vector<BannerData> WeekBanners(const std::vector<BannerData>& list,
                                    const std::vector<std::string>& ownWeeks) {
    std::vector<BannerData> out;
    for (const BannerData& e : list) {
        // Matches "android" anywhere in gameId and in any case, so both "Android" and
        // "<id>.Android" count.
        if (e.week.empty() || Lower(e.gameId).find("android") == std::string::npos) continue;
        if (std::find(ownWeeks.begin(), ownWeeks.end(), e.week) != ownWeeks.end()) continue;
        // The first entry for a week wins; later ones with the same week name are dropped.
        const bool seen = std::any_of(out.begin(), out.end(), [&](const BannerData& k) { return k.week == e.week; });
        if (!seen) out.push_back(e);
    }
    return out;
}

const BannerData* FindSlotEntry(const std::vector<BannerData>& list, std::string_view ownGameId,
                                std::string_view slotId) {
    // Three passes in order of preference: this game's own entry for the slot, then a promoted
    // week's result entry, then the general "Android" entry. Separate loops let a better match
    // late in the list beat a weaker one near its start. The result points into list and is good
    // only while that list is unchanged.
    for (const BannerData& e : list)
        if (e.gameId == ownGameId && e.adsId == slotId) return &e;
    // Compared without regard to case: slot "Result-Week7" finds the entry whose week is "week7".
    // The gameId plays no part in this pass.
    const std::string slot = Lower(slotId);
    for (const BannerData& e : list)
        if (Lower("result-" + e.week) == slot) return &e;
    for (const BannerData& e : list)
        if (e.gameId == "Android" && e.adsId == slotId) return &e;
    return nullptr;
}

// Makes a slot id usable as one file name of limited length. Path separators become "_", and a dot
// directly after a dot does too, so "a/b..c" gives "a_b._c" and ".." cannot occur. An id of "."
// becomes "banner_" and an empty one "banner".
std::string SlotFileName(std::string_view slotId) {
    std::string name;
    for (char c : slotId.substr(0, 64)) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_' || (c == '.' && (name.empty() || name.back() != '.'));
        name += keep ? c : '_';
    }
    // "." would name the folder itself.
    if (name.empty() || name == ".") name = "banner" + std::string(name.size(), '_');
    return name;
}

void BannerAds::ResetRun() {
    listBanner.reset();
    isRequested = false;
    listWeekBanner.clear();
    // Raising the counter makes HouseWeekBanners drop its cached weeks on the next call.
    ++listChanges;
}

void BannerAds::Start() {
    if (!isLoadFromServer || GameConstants::ISSHADSPU <= 0) return;
    ownGameId = OwnGameId();
    RequestListOnce(id);
}

void BannerAds::RequestListOnce(std::string_view slotId) {
    if (GameConstants::ISSHADSPU <= 0) return;
    // The flag is raised whatever the reply turns out to be, so a failed request is not repeated
    // until ResetRun clears it.
    if (!isRequested) GSHelper::Instance().RQGetAdsData(OwnGameId(), slotId, OnBannerListLoaded);
    isRequested = true;
}

void BannerAds::OnBannerListLoaded(std::optional<BannerDataList> reply) {
    // A failed reply, or one without a list, keeps the list already held. An empty list does
    // replace it.
    if (reply && reply->list) listBanner = std::move(reply->list);
    if (!listBanner) return;
    listWeekBanner = WeekBanners(*listBanner, OwnWeekNames());
    ++listChanges;
}

const WeekBannerList& HouseWeekBanners() {
    static WeekBannerList weeks;
    static unsigned madeAt = ~0u;
    // madeAt is the counter value the cache was built at, so the weeks are rebuilt on the first
    // call after a list arrives or the run is reset. The returned reference stays the same while
    // its contents change; a caller that needs an entry for longer should keep its shared pointer.
    if (madeAt != BannerAds::listChanges) {
        madeAt = BannerAds::listChanges;
        weeks.clear();
        for (const BannerData& e : BannerAds::listWeekBanner)
            weeks.push_back(std::make_shared<const WeekBanner>(
                WeekBanner{e.week, e.text, e.imageUrl, e.bgUrl, e.url, BannerDataJson(e)}));
    }
    return weeks;
}

void BannerAds::Update() {
    // The list may arrive many frames after Start, so this is tested every frame until the slot
    // has been filled once.
    if (isApplied || !listBanner) return;
    isApplied = true;
    // An empty list counts as applied but leaves gShow as it stands; a list with entries but none
    // for this slot hides it.
    if (listBanner->empty()) return;
    const BannerData* entry = FindSlotEntry(*listBanner, ownGameId, id);
    if (eng::GameObject* show = gShow.Get()) show->SetActive(entry != nullptr);
    if (entry) SetData(*entry);
}

void BannerAds::SetData(const BannerData& entry) {
    url = entry.url;
    // Each call takes a new number, which its downloads remember. If a second call raises
    // generation_ from 1 to 2, a picture from the first arrives with 1 and is ignored.
    const unsigned generation = ++generation_;
    const std::string file = SlotFileName(id);
    // Held as a reference to look up again, since the slot may be gone by the time a download
    // ends.
    const eng::Ref<BannerAds> self = Self<BannerAds>();
    // A picture is taken only by the slot that asked and only for the entry it still shows.
    auto current = [self, generation]() -> BannerAds* {
        BannerAds* slot = self.Get();
        return slot && slot->generation_ == generation ? slot : nullptr;
    };
    if (!entry.imageUrl.empty())
        ImageDownloader::download(entry.imageUrl, file, "image", [current, file](bool ok) {
            BannerAds* slot = current();
            if (!ok || !slot) return;
            if (eng::Image* picture = slot->image.Get()) {
                picture->sprite = ImageDownloader::loadSprite(file);
                // A slot's picture shows once there is one.
                if (picture->sprite) picture->color.a = 1;
            }
        });
    // The "bg" suffix keeps the background in a file of its own, apart from the slot's main
    // picture.
    if (!entry.bgUrl.empty())
        ImageDownloader::download(entry.bgUrl, file + "bg", "image", [current, file](bool ok) {
            BannerAds* slot = current();
            if (!ok || !slot) return;
            if (eng::Image* back = slot->imageBg.Get()) {
                back->sprite = ImageDownloader::loadSprite(file + "bg");
                back->gameObject().SetActive(true);
            }
        });
    if (eng::Text* caption = text.Get()) caption->text = entry.text;
    // Set here as well as in Update, so a slot filled through ShowBanner is not overwritten when
    // the list is looked at later.
    isApplied = true;
}

void BannerAds::ShowBanner(const HouseBannerShown& banner) {
    // SetData reads just the four fields copied here; the others stay empty.
    BannerData entry;
    entry.text = banner.text;
    entry.imageUrl = banner.imageUrl;
    entry.bgUrl = banner.bgUrl;
    entry.url = banner.url;
    SetData(entry);
}

void BannerAds::OnClick() {
    eng::OpenUrl(url);
    eng::SendAnalytics(eng::DesignEvent("BannerAds:Click-" + id));
}

HouseBannerSlot* MakeHouseBannerSlot(eng::GameObject& placeholder, bool fromServer) {
    const eng::InstantiateResult made = eng::Instantiate(kHouseBannerTemplate, &placeholder);
    if (!made.object) {
        eng::LogError("House banner slot: " + made.error);
        return nullptr;
    }
    auto* slot = made.object->GetComponent<BannerAds>();
    // Start reads this flag to decide whether to request the list, so it must be set before Start
    // runs.
    if (slot) slot->isLoadFromServer = fromServer;
    return slot;
}

void RegisterBannerComponents() {
    SetHouseBannerSlotMaker(MakeHouseBannerSlot);
    using nlohmann::json;
    eng::RegisterComponent("BannerAds", [](eng::GameObject& g, const json& f, eng::TemplateContext& ctx) {
        auto* b = g.AddComponent<BannerAds>();
        // The readers are chained with &&, so the first field that fails ends the reading and its
        // failure becomes the component's result.
        return eng::ui_reader::KnownFields(
                   f, {"gShow", "id", "image", "imageBg", "text", "isLoadFromServer", "button"}, ctx) &&
               ctx.ObjectRef(f, "gShow", [b](eng::GameObject* o) { b->gShow = o->Self(); }) &&
               ctx.String(f, "id", &b->id) && ctx.ComponentRef(f, "image", &b->image) &&
               ctx.ComponentRef(f, "imageBg", &b->imageBg) && ctx.ComponentRef(f, "text", &b->text) &&
               ctx.Bool(f, "isLoadFromServer", &b->isLoadFromServer) &&
               ctx.ObjectRef(f, "button", [b, &ctx](eng::GameObject* o) {
                   auto* button = o->GetComponent<eng::Button>();
                   if (!button) return (void)ctx.Fail("\"button\" refers to an object without a Button");
                   button->onClick.Connect(*b, [b] { b->OnClick(); });
               });
    });
}
