/*
 * Asks the backend for the banner list once per notice and, when the list holds an entry for this
 * game and notice, builds a full-screen panel whose tap opens the entry's link. OnEnable starts
 * the exchange, and the reply or failure callback decides between showing the panel and a single
 * retry with useBackup set. The list and the active notice are static, so a second notice does
 * nothing while the first is alive.
 */
#include "online/backend/frc_updt.h"

#include "core/game_constants.h"
#include "engine/platform/analytics.h"
#include "engine/platform/links.h"
#include "engine/base/log.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"

namespace {

constexpr eng::Vec2 kPanelSize{2000, 2000};
constexpr eng::Vec2 kTextBox{500, 100};
constexpr int kLargestFont = 60, kSmallestFont = 12;

// The largest size in range at which the text fits the box.
int FittedFontSize(std::string_view words, eng::Vec2 box, bool bold) {
    // Sizes 60 down to 13 are measured; 12 is returned unmeasured when none of them fits, so the
    // words may still overflow the box at that size.
    for (int size = kLargestFont; size > kSmallestFont; --size) {
        const eng::Vec2 s = eng::MeasureText(words, size, bold);
        if (s.x <= box.x && s.y <= box.y) return size;
    }
    return kSmallestFont;
}

}  // namespace

void FrcUpdt::ResetRun() {
    activeNotice.Reset();
    listBanner.reset();
}

FrcUpdt* FrcUpdt::Create() { return eng::CreateObject("FrcUpdt")->AddComponent<FrcUpdt>(); }

void FrcUpdt::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // enabledOnce_ is already set here, so a notice turned away by the remote value or by another
    // live notice does not ask again when it is re-enabled.
    if (GameConstants::ISCLLAPI <= 0 || activeNotice.Get()) return;
    activeNotice = Self<FrcUpdt>();
    ownGameId = OwnGameId();
    RequestForceUpdate();
}

void FrcUpdt::RequestForceUpdate() {
    requesting_ = true;
    StartRoutine(SendBackendRequest(
        settings, useBackup, GSHelper::AdsBody(ownGameId, noticeId),
        [this](const std::string& reply, long) {
            // Cleared before the handler runs, because the handler may start the retry, which sets
            // it again.
            requesting_ = false;
            OnForceUpdateReply(reply);
        },
        [this] {
            requesting_ = false;
            OnForceUpdateFail();
        },
        "ads_master.json", kMaxBannerReplyBytes));
}

void FrcUpdt::OnForceUpdateReply(const std::string& reply) {
    const bool valid = IsValidReply(reply, true);
    std::optional<BannerDataList> parsed = valid ? ParseBannerList(reply) : std::nullopt;
    // An empty list still counts as an answer: it is stored, no panel appears and the storage host
    // is not asked. A reply that parses but has no list falls through to the retry.
    if (parsed && parsed->list) {
        listBanner = std::move(parsed->list);
        ShowForceUpdateIfListed();
        return;
    }
    if (!useBackup) {
        useBackup = true;
        eng::LogInfo("Try to use backup server");
        RequestForceUpdate();
    }
    // Harmless beside the retry: the panel is built at most once.
    if (valid) ShowForceUpdateIfListed();
}

void FrcUpdt::OnForceUpdateFail() {
    // useBackup doubles as the mark that the retry was used, so a second failure ends the
    // exchange.
    if (useBackup) return;
    useBackup = true;
    eng::LogInfo("Try to use backup server");
    RequestForceUpdate();
}

void FrcUpdt::ShowForceUpdateIfListed() {
    if (!gameObject().activeInHierarchy() || !listBanner || listBanner->empty()) return;
    for (const BannerData& entry : *listBanner)
        if (MatchesForceUpdateEntry(entry)) return SetData(entry);
}

bool FrcUpdt::MatchesForceUpdateEntry(const BannerData& entry) const {
    return entry.gameId == ownGameId && entry.adsId == noticeId;
}

void FrcUpdt::SetData(const BannerData& entry) {
    if (panel_.Get()) return;
    eng::LogInfo("Force update " + BannerDataJson(entry));
    auto* canvas = gameObject().AddComponent<eng::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;

    eng::GameObject* panel = eng::ui::Element(&gameObject(), "Panel", eng::ui::Box::Centre({0, 0}, kPanelSize));
    panel_ = panel->Self();
    auto* black = panel->AddComponent<eng::Image>();
    black->color = {0, 0, 0, 1};
    black->raycastTarget = true;  // nothing under the notice takes a tap
    auto* button = panel->AddComponent<eng::Button>();
    // Copied out of the entry, which lives in the static listBanner and may be replaced or reset
    // before the tap comes.
    const std::string link = entry.url, clickEvent = "BannerAds:Click-" + entry.adsId;
    button->onClick.Connect(*this, [link, clickEvent] {
        eng::OpenUrl(link);
        eng::SendAnalytics(eng::DesignEvent(clickEvent));
    });

    eng::GameObject* words = eng::ui::Element(panel, "Text", eng::ui::Box::Centre({0, 0}, kTextBox));
    auto* text = words->AddComponent<eng::Text>();
    text->text = kNoticeText;
    text->alignment = eng::TextAnchor::MiddleCenter;
    text->color = {1, 1, 1, 1};
    text->richText = false;
    text->raycastTarget = false;
    // Comes last because it measures the text and the bold flag as they stand on the component.
    text->fontSize = FittedFontSize(text->text, kTextBox, text->bold);
}
