#pragma once
// The story-week panel of the mode-select screen: binds WeekBrowser to the panel's title, track
// slots, high score, lock, start and try buttons, arrows and banner view. While it is open,
// Left and Right browse the weeks and Escape closes it.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/mode_select/week_select_rules.h"

namespace eng {
class Button;
class FocusScope;
class Text;
}  // namespace eng
class HighScore;

// The promoted weeks of the house banners, installed where the program is composed (empty
// until the banners arrive). The banner view is a house-banner slot that is handed each one.
void SetWeekBannerSource(std::function<WeekBannerList()> list);
WeekBannerList CurrentWeekBanners();

class WeekSelect : public eng::Component {
public:
    eng::Ref<eng::Text> currentWeek;
    std::vector<eng::Ref<eng::GameObject>> listTracks;
    eng::Ref<HighScore> highScore;
    eng::Ref<eng::Button> gNextWeek, gPrevWeek, gStartGame, tryWeek, close;
    eng::Ref<eng::GameObject> gLockWeek, bannerView;
    eng::Ref<eng::FocusScope> scope;

    // Once, after it is made: the catalogue it browses and what its start and try buttons do.
    void Bind(std::unique_ptr<WeekCatalogue> catalogue, std::function<void()> start,
              std::function<void()> tryWeekWithAds);

    void Open();
    void Close();
    bool isOpen() const;

    bool RefreshWeek();
    void NextWeek();
    void PrevWeek();
    const WeekBrowser* browser() const { return browser_ ? &*browser_ : nullptr; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    void FocusStart(bool byKey);

    std::unique_ptr<WeekCatalogue> catalogue_;
    std::optional<WeekBrowser> browser_;
    int shownBanner_ = 0;
};

void RegisterWeekSelectReaders();
