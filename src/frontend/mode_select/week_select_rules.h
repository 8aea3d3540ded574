#pragma once
// The story-week panel's rules: the shown week's title, tracks, best score and lock or start,
// and after the last song week the house-banner weeks. Plain state over the level catalogue;
// WeekSelect copies the view onto the panel.
#include <memory>
#include <string>
#include <vector>

struct WeekTrack {
    std::string songName;
    std::string singer;
};

// One entry of the week-banner list (the house banners fill it; until then it is empty).
struct WeekBanner {
    std::string week;  // the title of its week
    std::string text;  // plain text: drawn without markup
    std::string imageUrl;
    std::string backgroundUrl;
    std::string link;
    std::string json;  // the record as received, for the log
};
using WeekBannerList = std::vector<std::shared_ptr<const WeekBanner>>;  // null: an absent entry

// What the panel reads: the catalogue's weeks and current week, the stored unlock and scores.
class WeekCatalogue {
public:
    virtual ~WeekCatalogue() = default;
    virtual int& currentWeek() = 0;
    virtual std::vector<WeekTrack> WeekSongs(int week) const = 0;
    virtual int MaxWeekLocal() const = 0;
    virtual int MaxWeek() const = 0;
    virtual int WeekUnlock() const = 0;         // stored player_keys::kCurrentWeekUnlock("")
    virtual int WeekHighScore(int week) const = 0;  // the stored high score of "week-" + week
    virtual const WeekBannerList& Banners() const = 0;
};

struct WeekView {
    struct Slot {
        std::string text;
        bool shown = false;
    };
    bool nextShown = false;
    bool prevShown = false;
    std::string title;
    std::vector<Slot> tracks;
    std::string highScoreId;  // "week-" + week
    int highScore = 0;
    bool highScoreShown = false;
    bool lockShown = false;
    bool startShown = false;
    bool tryShown = false;
    bool bannerShown = false;
    std::shared_ptr<const WeekBanner> banner;
    int bannerChanges = 0;  // raised each time a banner is given to the view
};

class WeekBrowser {
public:
    WeekBrowser(WeekCatalogue& catalogue, int trackSlots);

    // Shows the catalogue's current week; false when it shows nothing (the rest of the view
    // then keeps what it showed).
    bool RefreshWeek();
    // To the next / previous week that shows something; when none does, the browser stays on
    // the week it shows.
    void NextWeek();
    void PrevWeek();

    const WeekView& view() const { return view_; }
    // Whether the shown week is one of songs that can be started (not a banner week).
    bool ShowsSongWeek() const { return !view_.bannerShown; }

private:
    void ShowArrows(int week);
    template <typename Step>
    void Browse(Step step);

    WeekCatalogue& catalogue_;
    WeekView view_;
};
