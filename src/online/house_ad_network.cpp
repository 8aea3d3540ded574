/*
 * Plays the part of an advert network with adverts drawn by the game itself: it draws whether a
 * load is filled, shows a full-screen panel or a bottom strip, and reports events as a real
 * network would, after a latency and on a chosen thread. Load and Show hand their reports to
 * Core::Answer, which either runs them at once or queues them for a single job that drains them in
 * order. The panel lives in the scene and is updated there, while reports may run on a worker, so
 * the two meet only through shared callbacks and an atomic flag. Adverts and open panels share
 * ownership of Core, which can therefore outlive the network object.
 */
#include "online/house_ad_network.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "audio/sound_components.h"
#include "core/string_utils.h"
#include "engine/input/input.h"
#include "engine/object/ref.h"
#include "engine/base/random.h"
#include "engine/render/screen.h"
#include "engine/render/shapes.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"
#include "engine/time/time.h"

using Settings = HouseAdSettings;

// Reports on their way, handed over in the order they were made by one job at a time, each
// after its latency. The job holds them too, so they outlive a network that goes first.
struct HouseReports {
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<Clock::time_point, std::function<void()>>> queue;  // guarded by mutex
    bool stopping = false;                                                  // guarded by mutex
    bool draining = false;  // guarded by mutex: a job is handing the queue over
    std::thread::id drainer;                                                // guarded by mutex
    std::atomic<int> delivered{0};

    // The job: reports fall due in the order they came, since all wait the same latency.
    static void Drain(const std::shared_ptr<HouseReports>& self, bool onWorker) {
        // The job's lambda owns self for as long as this runs, so the mutex and queue stay valid
        // even after Core is gone.
        HouseReports& r = *self;
        std::unique_lock lock(r.mutex);
        r.drainer = std::this_thread::get_id();
        while (!r.stopping && !r.queue.empty()) {
            // The wait may end early, on a new report or on stopping, so the loop goes round and
            // tests everything again instead of assuming the front is due.
            if (Clock::now() < r.queue.front().first) {
                r.wake.wait_until(lock, r.queue.front().first);
                continue;
            }
            std::function<void()> report = std::move(r.queue.front().second);
            r.queue.pop_front();
            // The report runs without the lock because it may call back into the network, and
            // Answer takes the same mutex.
            lock.unlock();
            // Counts reports as they are handed over; one posted to the main thread is counted
            // before it has run.
            ++r.delivered;
            if (onWorker)
                report();
            else
                eng::PostToMainThread(std::move(report));
            lock.lock();
        }
        // Cleared under the same lock that saw the queue empty. A report added before this point
        // is picked up by the loop, and one added after it starts a new job, so none is stranded.
        r.draining = false;
        r.drainer = {};
        r.wake.notify_all();
    }
};

// What the network and its adverts share: the settings, the fill draws and the reports.
struct HouseAdNetwork::Core {
    Settings settings;
    std::vector<std::string> features;
    // Used for the fill draws alone. The starting advert comes from the global generator, so a
    // given seed gives the same sequence of fills whichever advert comes first.
    eng::Random random;
    size_t nextFeature = 0;
    std::shared_ptr<HouseReports> reports = std::make_shared<HouseReports>();

    Core(Settings s, std::vector<std::string> f)
        : settings(s), features(std::move(f)), random(s.seed) {
        // NextFeature takes a remainder by the list's size, so the list must never be empty.
        if (features.empty()) features.push_back("A new week of songs");
        // Each run begins its round of adverts somewhere else, so that they take turns.
        nextFeature = static_cast<size_t>(eng::GlobalRandom().Range(0, static_cast<int>(features.size())));
    }
    ~Core() {
        // Declared before the lock so that the reports left over are destroyed after the mutex is
        // released; what they captured may run destructors of its own.
        std::deque<std::pair<HouseReports::Clock::time_point, std::function<void()>>> dropped;
        std::unique_lock lock(reports->mutex);
        reports->stopping = true;
        reports->wake.notify_all();
        // The job lets go first, unless it is what lets the network go.
        reports->wake.wait(lock, [this] {
            // A report run by the job may drop the last reference to Core, and then this
            // destructor runs inside Drain itself. Waiting for draining to clear would then be
            // waiting for its own caller.
            return !reports->draining || reports->drainer == std::this_thread::get_id();
        });
        dropped.swap(reports->queue);  // ended here, on the network's own thread
        lock.unlock();
    }

    // Hands a report over after the latency, on the configured thread.
    void Answer(std::function<void()> report) {
        const float latency = std::max(0.0f, settings.latencySeconds);
        // This path runs the report inside the caller's own call, before Answer returns. Worker
        // reports are queued even with no latency.
        if (settings.thread == Settings::Thread::Main && latency <= 0.0f) {
            ++reports->delivered;
            report();
            return;
        }
        const auto due = HouseReports::Clock::now() +
                         std::chrono::duration_cast<HouseReports::Clock::duration>(
                             std::chrono::duration<float>(latency));
        bool start = false;
        {
            std::lock_guard lock(reports->mutex);
            reports->queue.emplace_back(due, std::move(report));
            // Decided and marked under the lock, before the job exists, so a second report
            // arriving before the job begins does not start another. The destructor waits on the
            // same mark and so also covers a job that has not begun yet.
            start = !reports->draining;
            reports->draining = true;
        }
        // Sent after the lock is released; a job that wakes finds the queue ready, and one that
        // was not waiting loses nothing.
        reports->wake.notify_all();
        if (start)
            eng::RunJob([reports = reports, onWorker = settings.thread == Settings::Thread::Worker] {
                HouseReports::Drain(reports, onWorker);
            });
    }

    bool Filled() { return random.Value() < settings.fillRate; }
    // The index only grows and the remainder wraps it: with 3 features, a start at 2 gives entries
    // 2, 0, 1, 2.
    const std::string& NextFeature() { return features[nextFeature++ % features.size()]; }
};

namespace {

// Shared by all networks in the program, so there is one panel and one banner at a time; both
// references turn empty when their objects are destroyed.
eng::Ref<eng::GameObject> g_panel;
eng::Ref<eng::GameObject> g_banner;

using eng::ui::Box;
using eng::ui::Element;

eng::Text* Words(eng::GameObject* parent, const std::string& text, int size, eng::Color color) {
    auto* t = eng::ui::AddLabel(parent, text, size, color);
    t->bold = true;
    t->outline = 2;
    t->outlineColor = {0.05f, 0.02f, 0.1f, 0.9f};
    return t;
}

// From anchor fractions of the parent's box.
Box Span(eng::Vec2 from, eng::Vec2 to) { return {from, to, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// Words laid into their box on the panel (540 × 960 units): broken and made smaller as needed.
eng::Text* Fitted(eng::GameObject* parent, const char* name, const Box& box, const std::string& text,
                  int size, int maxLines, eng::Color color) {
    eng::Text* t = Words(Element(parent, name, box), "", size, color);
    // The width comes from the anchor fractions alone: a box from 0.1 to 0.9 spans 0.8 of 540, or
    // 432 units, and 24 less leaves 408 for the words.
    const eng::Vec2 span = box.anchorMax - box.anchorMin;
    const eng::FittedText fit = eng::FitText(text, span.x * 540.0f - 24.0f, maxLines, size, 14, true);
    t->text = fit.lines;
    t->fontSize = fit.fontSize;
    t->richText = false;
    return t;
}

// The panel's picture: our stage drawing, or without the built content a night-stage gradient
// with the four lane arrows on a card.
std::shared_ptr<const eng::Sprite> PanelArt() {
    // Tried on each call; the drawn substitute below is made once, on first need, and then kept.
    if (auto drawn = eng::ui::UiPicture("Art/adverts/panel")) return drawn;
    static std::shared_ptr<const eng::Sprite> art = [] {
        eng::PixelCanvas c(270, 480);
        c.FillVerticalGradient({0.10f, 0.04f, 0.22f, 1}, {0.55f, 0.10f, 0.42f, 1});
        c.FillCircle({60, 90}, 40, {1, 0.85f, 0.4f, 0.18f});
        c.FillCircle({215, 60}, 26, {0.4f, 0.8f, 1, 0.16f});
        c.FillRoundedRect(35, 250, 200, 70, 14, {0.05f, 0.03f, 0.1f, 0.75f});
        const eng::Color lanes[4] = {{0.76f, 0.29f, 0.8f, 1}, {0.0f, 1.0f, 1.0f, 1},
                                     {0.07f, 0.98f, 0.02f, 1}, {0.98f, 0.22f, 0.25f, 1}};
        // Left, down, up, right: an upward arrow turned to each lane's direction.
        const float turn[4] = {90, 180, 0, 270};
        // The arrows start at x 50, 95, 140 and 185 and are 30 wide before turning, so the last
        // ends at 215, within the card drawn from 35 to 235. Each turns about its own middle,
        // which keeps the row even.
        for (int i = 0; i < 4; ++i) {
            const float x = 50 + i * 45.0f;
            const eng::Vec2 tri[3] = {{x, 300}, {x + 30, 300}, {x + 15, 268}};
            c.FillPolygon(eng::RotatePoints(tri, {x + 15, 285}, turn[i]), lanes[i]);
        }
        return c.ToSprite();
    }();
    return art;
}

}  // namespace

// A full-screen house advert on screen, taking every pointer. It closes on the player's click on
// its close button (shown once the wait is over) or Escape from then on, or when the network's
// scripted ending says so.
class HouseAdPanel final : public eng::Component {
public:
    std::function<void(bool watched)> onPlayerClose;  // null: the player cannot close it
    // Shared with the report that ends the advert, which may run on a worker and may come after
    // the panel is gone. The report only sets the flag; destroying the object is left to Update.
    std::shared_ptr<std::atomic<bool>> endedElsewhere = std::make_shared<std::atomic<bool>>(false);
    float closeAfter = 3;
    float rewardLength = 0;  // 0: not a rewarded advert
    eng::Ref<eng::GameObject> closeButton;
    eng::Ref<eng::Text> waitText;
    eng::Ref<eng::Text> rewardText;

    void Update() override {
        // A scripted ending skips onPlayerClose, since the report that set the flag calls onClosed
        // itself.
        if (endedElsewhere->load()) {
            eng::Destroy(&gameObject());
            return;
        }
        // Unscaled time keeps the countdown running while the game's time scale is stopped.
        shown_ += eng::Time::unscaledDeltaTime();
        const bool canClose = onPlayerClose && shown_ >= closeAfter;
        if (eng::GameObject* b = closeButton.Get(); b && b->activeSelf() != canClose)
            b->SetActive(canClose);
        // Escape is the desktop's way to close what the close button closes.
        if (canClose && eng::Input::GetKeyDown(eng::Key::Escape)) {
            Close();
            return;
        }
        // The countdown shows only while the player is still waiting for the close button; with no
        // onPlayerClose both stay hidden.
        if (eng::Text* t = waitText.Get())
            t->text = onPlayerClose && !canClose ? Seconds(closeAfter - shown_) : "";
        if (eng::Text* t = rewardText.Get())
            t->text = shown_ >= rewardLength ? "Reward earned" : "Reward in " + Seconds(rewardLength - shown_);
    }
    void Close() {
        if (!onPlayerClose) return;
        // Taken out and emptied first, so that a second click or an Escape in the same frame finds
        // nothing to call and the close is reported once.
        auto close = std::move(onPlayerClose);
        onPlayerClose = nullptr;
        eng::Destroy(&gameObject());
        // For a rewarded advert of 5 seconds closed at 3, this passes false. An interstitial has
        // length 0 and passes true, which HouseAd ignores because it gives no reward for that
        // kind.
        close(shown_ >= rewardLength);
    }

private:
    static std::string Seconds(float left) {
        // Rounded up and held at 1 or more: 1.8 seconds left reads as 2, and the last fraction of
        // a second as 1, never 0.
        return StringUtils::ToText(std::max(1, static_cast<int>(std::ceil(left)))) + " s";
    }
    float shown_ = 0;
};

namespace {

HouseAdPanel* MakePanel(const std::string& feature, bool rewarded, const Settings& s) {
    // A panel still open is destroyed before the new one is made, so two never take input
    // together.
    if (eng::GameObject* old = g_panel.Get()) eng::Destroy(old);
    eng::GameObject* root = eng::CreateObject("HouseAdvert");
    eng::DontDestroyOnLoad(root);
    g_panel = root->Self();
    auto* canvas = root->AddComponent<eng::Canvas>();
    // Above the banner strip's 1500, so the strip does not cover the advert.
    canvas->sortingOrder = 2000;
    canvas->referenceResolution = {540, 960};
    canvas->matchWidthOrHeight = 0.5f;

    eng::GameObject* art = Element(root, "Art", Box::Fill());
    auto* picture = art->AddComponent<eng::Image>();
    picture->sprite = PanelArt();
    picture->raycastTarget = true;  // nothing under the advert takes a press
    // The feature on a card drawn like the rest of the UI: "Week 1: First Light, …" gives the
    // title and the line under it.
    const size_t colon = feature.find(": ");
    // Without the separator the whole feature is the title and the detail stays empty. Only the
    // first separator splits; any later one remains in the detail.
    const std::string title = colon == std::string::npos ? feature : feature.substr(0, colon);
    const std::string detail = colon == std::string::npos ? "" : feature.substr(colon + 2);
    eng::GameObject* card = Element(root, "Card", Span({0.06f, 0.46f}, {0.94f, 0.86f}));
    eng::ui::AddStyled(card, eng::ui::DefaultStyle().panelSprite, {0.08f, 0.05f, 0.18f, 0.9f});
    Fitted(root, "Header", Span({0.1f, 0.76f}, {0.9f, 0.83f}), "NOW ON STAGE", 34, 1, {1, 0.86f, 0.35f, 1});
    Fitted(root, "Feature", Span({0.1f, 0.64f}, {0.9f, 0.75f}), title, 44, 1, {1, 1, 1, 1});
    Fitted(root, "Detail", Span({0.1f, 0.5f}, {0.9f, 0.64f}), detail, 26, 3, {0.85f, 0.9f, 1, 1});
    // Under the arrows on the stage floor.
    Fitted(root, "Call", Span({0.1f, 0.12f}, {0.9f, 0.18f}), "Play it now in Lanesong", 28, 1, {0.6f, 1, 0.7f, 1});

    auto* panel = root->AddComponent<HouseAdPanel>();
    // The countdown and the close button share this box; Update blanks the words once the button
    // appears.
    const Box corner = {{1, 1}, {1, 1}, {1, 1}, {-14, -14}, {72, 72}};
    panel->waitText = Words(Element(root, "Wait", corner), "", 24, {1, 1, 1, 0.8f})->Self<eng::Text>();
    eng::GameObject* closeObj = Element(root, "Close", corner);
    auto* closeImg = closeObj->AddComponent<eng::Image>();
    closeImg->sprite = eng::ui::UiPicture("Art/adverts/close");
    if (!closeImg->sprite) closeImg->color = {0.4f, 0.4f, 0.9f, 1};
    closeImg->raycastTarget = true;
    auto* close = closeObj->AddComponent<eng::Button>();
    close->targetGraphic = closeImg->Self<eng::Image>();
    close->onClick.Connect(*panel, [panel] { panel->Close(); });
    closeObj->AddComponent<ButtonSound>()->buttonType = ButtonSoundType::se_bt_cancel;
    // Starts hidden; Update switches it on when the wait is over, and only if the player may close
    // the advert.
    close->gameObject().SetActive(false);
    panel->closeButton = close->gameObject().Self();
    if (rewarded)
        panel->rewardText = Words(Element(root, "Reward", Span({0.1f, 0.04f}, {0.9f, 0.1f})), "", 24,
                                  {1, 0.9f, 0.5f, 1})
                                ->Self<eng::Text>();
    panel->closeAfter = s.closeButtonAfter;
    panel->rewardLength = rewarded ? s.rewardedLength : 0.0f;
    return panel;
}

// One loaded advert, which can be shown once. Its events sit behind a shared pointer that the
// reports copy, so a report still on its way does not depend on the advert being alive.
class HouseAd final : public eng::FullScreenAd {
public:
    HouseAd(std::shared_ptr<HouseAdNetwork::Core> core, eng::FullScreenAdKind kind,
            eng::FullScreenAdEvents events)
        : core_(std::move(core)), kind_(kind), events_(std::make_shared<eng::FullScreenAdEvents>(std::move(events))) {}

    void Show() override {
        if (shown_) return;
        shown_ = true;
        const Settings& s = core_->settings;
        auto ev = events_;
        // Leaves before a panel is made or a feature is taken, so a failed showing does not use up
        // a turn in the round.
        if (s.ending == Settings::Ending::FailToPresent) {
            core_->Answer([ev] { if (ev->onFailedToPresent) ev->onFailedToPresent("the house advert cannot be shown"); });
            return;
        }
        const bool rewarded = kind_ != eng::FullScreenAdKind::Interstitial;
        HouseAdPanel* panel = MakePanel(core_->NextFeature(), rewarded, s);
        auto ended = panel->endedElsewhere;
        // Handed over before any ending's report, so the caller hears of the showing before the
        // close. On the main thread with no latency, a scripted ending delivers everything inside
        // Show, and the panel goes at its next Update.
        core_->Answer([ev] { if (ev->onPresented) ev->onPresented(); });
        switch (s.ending) {
            case Settings::Ending::Player: {
                // The panel's callback holds Core, so a close can still be reported after the
                // network object and this advert have been released.
                auto core = core_;
                panel->onPlayerClose = [core, ev, rewarded](bool watched) {
                    core->Answer([ev, rewarded, watched] {
                        // The reward comes before the close in one report, so a listener acting on
                        // the close already knows the outcome.
                        if (rewarded && watched && ev->onEarnedReward) ev->onEarnedReward();
                        if (ev->onClosed) ev->onClosed();
                    });
                };
                break;
            }
            case Settings::Ending::Watched:
                core_->Answer([ev, ended, rewarded] {
                    if (rewarded && ev->onPaid) ev->onPaid();
                    if (rewarded && ev->onEarnedReward) ev->onEarnedReward();
                    ended->store(true);
                    if (ev->onClosed) ev->onClosed();
                });
                break;
            case Settings::Ending::ClosedEarly:
                // The same as a watched ending but without the reward: a rewarded advert is paid
                // for, then closes unearned.
                core_->Answer([ev, ended, rewarded] {
                    if (rewarded && ev->onPaid) ev->onPaid();
                    ended->store(true);
                    if (ev->onClosed) ev->onClosed();
                });
                break;
            // Nothing ends the panel here: with no player callback and no flag set, it stays until
            // another advert replaces it.
            case Settings::Ending::Never:
            case Settings::Ending::FailToPresent:
                break;
        }
    }

private:
    std::shared_ptr<HouseAdNetwork::Core> core_;
    eng::FullScreenAdKind kind_;
    std::shared_ptr<eng::FullScreenAdEvents> events_;
    bool shown_ = false;
};

}  // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings, std::vector<std::string> features)
    : core_(std::make_shared<Core>(settings, std::move(features))) {}

// Releases only this object's share of Core. Queued reports are dropped when the last advert or
// open panel holding it goes too.
HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(std::function<void()> onInitialized) {
    if (onInitialized) core_->Answer(std::move(onInitialized));
}

std::shared_ptr<eng::FullScreenAd> HouseAdNetwork::Load(eng::FullScreenAdKind kind,
                                                        const std::string&,
                                                        eng::FullScreenAdEvents events) {
    auto ad = std::make_shared<HouseAd>(core_, kind, events);
    // The advert is returned whether or not it is filled; the outcome comes through the report
    // alone. On the main thread with no latency that report runs before Load returns, so the
    // caller does not hold the advert yet.
    if (core_->Filled())
        core_->Answer([loaded = events.onLoaded] { if (loaded) loaded(); });
    else
        core_->Answer([failed = events.onFailedToLoad] { if (failed) failed("no house advert to fill"); });
    return ad;
}

void HouseAdNetwork::LoadBanner(const std::string&, std::function<void()> onLoaded,
                                std::function<void(std::string)> onFailed) {
    // A switched-off banner is refused before the draw, so it leaves the sequence of fills
    // untouched.
    if (core_->settings.banner && core_->Filled())
        core_->Answer([onLoaded] { if (onLoaded) onLoaded(); });
    else
        core_->Answer([onFailed] { if (onFailed) onFailed("no house banner to fill"); });
}

void HouseAdNetwork::ShowBanner() {
    eng::GameObject* root = g_banner.Get();
    if (!root) {
        root = eng::CreateObject("HouseBanner");
        eng::DontDestroyOnLoad(root);
        g_banner = root->Self();
        root->AddComponent<eng::Canvas>()->sortingOrder = 1500;
        // Anchored along the bottom edge with no height of its own; the height is set below.
        eng::GameObject* strip = Element(root, "Strip", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 0}});
        eng::ui::AddImage(strip, {0.16f, 0.06f, 0.3f, 0.95f});
        Words(strip, "LANESONG  ·  " + core_->NextFeature(), 18, {1, 0.9f, 0.6f, 1});
    }
    // Done on every showing, not just the first, so the height follows a screen width that changed
    // while the strip was hidden.
    if (eng::GameObject* strip = root->FindChild("Strip"))
        if (auto* rt = strip->GetComponent<eng::RectTransform>())
            rt->sizeDelta.y = static_cast<float>(bannerSize().height);
    root->SetActive(true);
}

void HouseAdNetwork::HideBanner() {
    // The object is kept, so the next showing brings back the same words without taking another
    // feature.
    if (eng::GameObject* root = g_banner.Get()) root->SetActive(false);
}

eng::BannerSize HouseAdNetwork::bannerSize() const {
    const Settings& s = core_->settings;
    const int w = eng::Screen::width();
    // Multiplies before dividing, so whole numbers keep the proportion: a 320 by 50 banner on a
    // screen 1080 wide is 168 high. A width of zero or less in the settings gives height 0 instead
    // of a division by zero.
    return {w, s.bannerWidth > 0 ? w * s.bannerHeight / s.bannerWidth : 0};
}

int HouseAdNetwork::reportsDelivered() const {
    // Includes reports whose callback was empty, since that is tested only inside the report.
    return core_->reports->delivered.load();
}

eng::GameObject* HouseAdNetwork::ShownPanel() {
    return g_panel.Get();
}
