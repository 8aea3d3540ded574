#pragma once
// The chooser screen ("CharacterSelect"): a tab per use, its row of cells, the clicked cell's
// preview (singers bounce on a 100 bpm beat; a prop is shown in the player's singer's hand),
// its name, description and price, and the use, advert and coin buttons. ChooserController binds the chooser rules of each tab to the
// template ui/chooser; ChooserCell is one cell of the row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/bpm_tick.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/chooser/chooser_rows.h"
#include "frontend/chooser/chooser_rules.h"

namespace eng {
class Button;
class FocusScope;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace eng

inline constexpr const char* kChooserScene = "CharacterSelect";
inline constexpr const char* kChooserTemplate = "ui/chooser";

class ChooserCellUI : public eng::Component {
public:
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> label;
    eng::Ref<eng::GameObject> gLock, gSelect, gInUse;
    eng::Ref<eng::Button> button;

    void Init(const ChooserCell& cell);
    void UpdateStatus(bool lock, bool select, bool inUse);
};

// The preview picture; it answers the beat clock with a bounce while it shows a singer.
class ChooserPreview : public eng::Component, public ITickable {
public:
    bool bounces = false;
    int beats = 0;  // beats answered so far

    void Tick(int bpm) override;
    void Update() override;

private:
    float punch_ = 0.0f;
};

class ChooserController : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> tabs;
    eng::Ref<eng::ScrollRect> row;
    eng::Ref<eng::GameObject> content;
    eng::Prefab cellTemplate;
    eng::Ref<eng::Image> preview, previewProp;  // the prop: in the singer's hand
    eng::Ref<eng::Text> tName, tDescription, tCoinNumber, unlockAdsText;
    eng::Ref<eng::GameObject> unlockAdsInUse;
    eng::Ref<eng::Button> gButtonUse, gButtonUnlockAds, gButtonUnlockCoin, backButton;
    eng::Ref<eng::FocusScope> scope;  // Escape: back to mode select
    eng::Ref<eng::Button> nextButton;  // shown only by Open with an action
    std::vector<eng::Ref<eng::GameObject>> listDisable;  // hidden while the chooser is open

    static inline eng::Ref<ChooserController> ins;

    int currentTab() const { return tab_; }
    ChooserRules& rules(int tab) { return *rules_[tab]; }
    ChooserRules& rules() { return *rules_[tab_]; }
    int tabCount() const { return static_cast<int>(rules_.size()); }
    const std::vector<eng::Ref<ChooserCellUI>>& cells() const { return cells_; }
    // The picture the preview shows; empty before the first.
    const std::string& previewPicture() const { return previewPicture_; }

    // Shows the chooser (a screen that holds it hidden) on the player's tab.
    void Open();
    // The same with the next button, which runs `action`: a flow that goes on after the
    // player's choice (the custom song).
    void Open(std::function<void()> action);
    void OnNextClicked();

    void SelectTab(int tab);
    void OnCellClick(int cell);
    void OnBackButtonClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Refresh();
    void ShowPreview(int cell, int ticket);
    std::vector<std::unique_ptr<ChooserRules>> rules_;
    std::vector<ChooserRow> rows_;
    std::vector<eng::Ref<ChooserCellUI>> cells_;
    std::string previewPicture_;
    std::function<void()> onNext_;
    int tab_ = -1;
};

void RegisterChooserReaders();
// The scene "CharacterSelect": the chooser screen over the persistent menu services.
void RegisterChooserScene();
