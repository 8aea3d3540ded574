#pragma once
// The chooser screen ("CharacterSelect"): a tab per use, its row of cells, the clicked cell's
// model made in the background from its template and previewed (a singer dances on a 100 bpm
// beat; a stage shows alone; a prop is shown in the player's singer's hand), its name,
// description and price, and the use, advert and coin buttons. ChooserController binds the
// chooser rules of each tab to the template ui/chooser; ChooserCellUI is one cell of the row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/object/signal.h"
#include "frontend/chooser/chooser_rows.h"
#include "frontend/chooser/chooser_rules.h"

namespace eng {
class Button;
class SpriteRenderer;
class TemplateRequest;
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

// The preview picture. It shows what the preview's instance draws, following its renderer
// frame by frame (a singer dancing on the beat); the instance itself, under the preview
// holder, is not drawn (the screen has no camera).
class ChooserPreview : public eng::Component {
public:
    eng::Ref<eng::SpriteRenderer> source;

    void LateUpdate() override;
};

class ChooserController : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> tabs;
    eng::Ref<eng::ScrollRect> row;
    eng::Ref<eng::GameObject> content;
    eng::Prefab cellTemplate;
    eng::Ref<eng::Image> preview, previewProp;  // the prop: in the singer's hand
    eng::Ref<eng::GameObject> tCharacterShow;    // holds the previewed model's instance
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
    // The template of the model previewed ("chars/nova"), and its instance; empty and null
    // before the first preview is made.
    const std::string& previewModel() const { return previewModel_; }
    eng::GameObject* previewInstance() const;
    bool previewLoading() const { return loading_ != nullptr; }
    // Raised when a tab puts a different model in use.
    eng::Signal<> onCharacterChange;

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
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();
    void ShowPreview(int cell, int ticket);
    void Present(eng::GameObject& made, int cell);
    std::vector<std::unique_ptr<ChooserRules>> rules_;
    std::vector<ChooserRow> rows_;
    std::vector<eng::Ref<ChooserCellUI>> cells_;
    std::string previewModel_;
    // The preview being loaded: only the latest click's, for the tab that asked for it.
    std::shared_ptr<eng::TemplateRequest> loading_;
    std::string loadingModel_;
    int loadingCell_ = -1, loadingTab_ = -1, loadingTicket_ = 0;
    std::function<void()> onNext_;
    int tab_ = -1;
};

void RegisterChooserReaders();
// The scene "CharacterSelect": the chooser screen over the persistent menu services.
void RegisterChooserScene();
