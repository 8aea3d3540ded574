#pragma once
// One chooser for every look the player picks: their singer, the opponent, the girlfriend, the
// note theme, the stage and the prop. Each use has its own stored keys (a scheme); the rules
// keep which cell is locked, selected and in use, which buttons show, and what a click, a use
// or an advert's reward does. The chooser screen binds them to its row of cells and preview.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/song.h"
#include "engine/store/stored_key.h"

namespace eng {
class AdvertService;
}

struct ChooserScheme {
    std::string selectId;                      // one of player_keys' select ids
    std::string modelFolder = "chars";         // where the preview templates are
    std::string useEvent;                      // analytics name before the model
    std::string unlockEvent;
    // Props: using a cell also selects it, and nothing listens for a change.
    bool isWeapon = false;

    static ChooserScheme Character(std::string selectId, std::string modelFolder);
    static ChooserScheme Weapon();

    // The stored keys of this use (player_keys: the character or the weapon keys).
    eng::MadeKey<int> UnlockKey(std::string_view model) const;
    eng::MadeKey<std::string_view> InUseKey() const;
};

struct ChooserCell {
    std::string model;  // template name in the scheme's folder, and the stored value
    int coin = 0;       // below 1: opened by an advert
    std::string eventId;  // set: won in that event, whose scene has this name
    std::string name;
    std::string description;
    std::string picture;
    bool active = true;
    bool isLock = true, isSelect = false, isInUse = false;
};

// What the three buttons and the preview texts show. All hidden while nothing is selected.
struct ChooserButtons {
    bool unlockAds = false;
    std::string unlockAdsText;  // "FREE", or "EVENT" for an event's cell
    bool unlockAdsInUse = false;
    bool unlockCoin = false;
    bool use = false;
    std::string coinText, name, description;
};

class ChooserRules {
public:
    ChooserScheme scheme;
    std::vector<ChooserCell> cells;
    std::vector<std::string> listSpriteDefault;
    int selected = -1;
    bool isInitialized = false;

    std::function<void()> onCharacterChange;  // a different model was put in use
    std::function<void(const std::string&)> toast;
    std::function<void(const std::string& scene)> loadScene;  // an event cell's way to its event
    std::function<void()> changed;  // an advert's reward changed what is shown

    ChooserRules() = default;
    ChooserRules(const ChooserRules&) = delete;
    ChooserRules& operator=(const ChooserRules&) = delete;

    // First open (or enable): the defaults unlocked, the in-use cell selected, previewed and
    // used. Returns the cell to preview, if any.
    std::optional<int> Open();
    std::optional<int> UnlockDefaults();
    void UpdateStateCell(int cell);
    void UpdateState();
    // A locked model is never put in use; the buttons are refreshed either way.
    void UseCharacter(int cell);

    // The clicked cell is selected at once; the preview that the binding then loads is the one
    // of the latest click: it shows a load's result only while IsLatestPreview(its ticket).
    int OnCellClick(int cell);
    bool IsLatestPreview(int ticket) const { return ticket == previewTicket_; }
    // "folder/model", or nothing (logged) when the model cannot name a template.
    std::optional<std::string> TemplatePath(int cell) const;

    void OnPreviewUse();
    void OnPreviewUnlockWithAds(eng::AdvertService* ads);
    void OnUnlockAdRewarded();
    void Reset();
    void Close(eng::AdvertService* ads);

    // The model stored as in use, the first cell's when nothing is stored.
    std::string InUseModel() const;
    // Props: the selected cell, else the active cell in use; -1 when none.
    int GetWeapon() const;

    ChooserButtons buttons() const { return buttons_; }
    const ChooserCell* selectedCell() const;

    // "Blue-Blade" -> "Blue Blade".
    static std::string DisplayName(std::string_view model);

private:
    void Unlock(int cell);
    void RefreshButtons();
    int previewTicket_ = 0;
    ChooserButtons buttons_;
    std::shared_ptr<ChooserRules*> self_ = std::make_shared<ChooserRules*>(this);
};

// The stage chooser's cells: "Default Map" first, then each built-in song selectable as a
// background, its text the singer over the song's name.
std::vector<ChooserCell> MapSelectList(const SongList& songs);
inline constexpr std::string_view kMapCellSeparator = "\n-----------\n";
