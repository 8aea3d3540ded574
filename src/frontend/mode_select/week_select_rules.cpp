/*
 * Turns the catalogue's current week into a WeekView, as a song week or as a banner week past the
 * last local one. The week number lives in the catalogue and is changed there by reference.
 * RefreshWeek reports whether the week had something to show, and Browse uses that answer to step
 * over empty weeks.
 */
#include "frontend/mode_select/week_select_rules.h"

#include "core/string_utils.h"

WeekBrowser::WeekBrowser(WeekCatalogue& catalogue, int trackSlots) : catalogue_(catalogue) {
    view_.tracks.resize(trackSlots > 0 ? static_cast<size_t>(trackSlots) : 0);
}

void WeekBrowser::ShowArrows(int week) {
    view_.nextShown = week < catalogue_.MaxWeek();
    view_.prevShown = week > 0;
}

bool WeekBrowser::RefreshWeek() {
    const int w = catalogue_.currentWeek();
    const std::vector<WeekTrack> songs = catalogue_.WeekSongs(w);
    ShowArrows(w);
    if (songs.empty()) {
        const int local = catalogue_.MaxWeekLocal();
        if (w <= local) return false;
        // The first banner week is local + 1 and shows the list's first entry.
        const WeekBannerList& banners = catalogue_.Banners();
        // With local = 7, week 9 gives index 1. An index past the list or a null entry leaves the
        // view unchanged except for the arrows.
        const long index = static_cast<long>(w) - local - 1;
        if (index < 0 || index >= static_cast<long>(banners.size()) || !banners[index]) return false;
        view_.banner = banners[index];
        ++view_.bannerChanges;
        view_.bannerShown = true;
        view_.title = StringUtils::ToUpperUtf8(view_.banner->week);
        for (WeekView::Slot& slot : view_.tracks) slot.shown = false;
        view_.highScoreShown = view_.lockShown = view_.startShown = view_.tryShown = false;
        return true;
    }
    view_.bannerShown = false;
    for (size_t i = 0; i < view_.tracks.size(); ++i) {
        view_.tracks[i].shown = i < songs.size();
        if (view_.tracks[i].shown) view_.tracks[i].text = songs[i].songName;
    }
    view_.highScoreId = "week-" + StringUtils::ToText(w);
    view_.highScore = catalogue_.WeekHighScore(w);
    view_.highScoreShown = view_.highScore > 0;
    view_.title = StringUtils::ToUpperUtf8(songs.front().singer);
    const int unlocked = catalogue_.WeekUnlock();
    // With an unlock of 3, week 3 can start and week 4 shows the lock; trying is offered for both.
    view_.lockShown = unlocked < w;
    view_.startShown = !view_.lockShown;
    view_.tryShown = true;
    return true;
}

template <typename Step>
void WeekBrowser::Browse(Step step) {
    int& week = catalogue_.currentWeek();
    const int from = week;
    while (step(week)) {
        if (RefreshWeek()) return;
    }
    // The weeks passed over have changed the arrows, so these are restored together with the week.
    week = from;
    ShowArrows(from);
}

void WeekBrowser::NextWeek() {
    Browse([this](int& week) {
        if (week >= catalogue_.MaxWeek()) return false;
        ++week;
        return true;
    });
}

void WeekBrowser::PrevWeek() {
    Browse([](int& week) {
        if (week <= 0) return false;
        --week;
        return true;
    });
}
