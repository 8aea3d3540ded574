/*
 * Runs one row of the chooser: stored keys become lock, selection and use flags on the cells, and
 * clicks, uses and rewards become stored keys again. The keys decide what is locked and in use;
 * the flags and buttons_ are copies that UpdateState and RefreshButtons rebuild after a change.
 * Open does its work once, unlocking the defaults and settling the selection, and later actions go
 * through selected. OnCellClick also hands out a new ticket, by which a slow preview load can be
 * recognised as outdated.
 */
#include "frontend/chooser/chooser_rules.h"

#include <algorithm>

#include "core/player_keys.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"

ChooserScheme ChooserScheme::Character(std::string selectId, std::string modelFolder) {
    ChooserScheme s;
    // Both names are built before selectId is moved from, as its content is unspecified
    // afterwards. With "X" this one becomes "Game:XCharacterSelect:", and the model id is appended
    // when it is sent.
    s.useEvent = "Game:" + selectId + "CharacterSelect:";
    s.unlockEvent = "Game:" + selectId + "CharacterUnlock:";
    s.selectId = std::move(selectId);
    s.modelFolder = std::move(modelFolder);
    return s;
}

ChooserScheme ChooserScheme::Weapon() {
    ChooserScheme s;
    s.modelFolder = "props";
    s.useEvent = "Game:WeaponSelect:";
    s.unlockEvent = "Game:WeaponUnlock:";
    s.isWeapon = true;
    return s;
}

eng::MadeKey<int> ChooserScheme::UnlockKey(std::string_view model) const {
    return isWeapon ? player_keys::kUnlockWeapon(model)
                    : player_keys::kUnlockCharacter(selectId, model);
}

eng::MadeKey<std::string_view> ChooserScheme::InUseKey() const {
    if (!isWeapon) return player_keys::kInUseCharacter(selectId);
    const auto& k = player_keys::kInUseWeapon;
    return {std::string(k.name()), k.defaultValue()};
}

// A stored model is returned even if no cell has it, and then no cell is marked in use. With no
// cells and nothing stored the result is empty.
std::string ChooserRules::InUseModel() const {
    const std::string first = cells.empty() ? std::string() : cells.front().model;
    const auto key = scheme.InUseKey();
    return key.Exists() ? key.GetOr(first) : first;
}

const ChooserCell* ChooserRules::selectedCell() const {
    return selected >= 0 && selected < static_cast<int>(cells.size()) ? &cells[selected] : nullptr;
}

std::optional<int> ChooserRules::Open() {
    if (isInitialized) return std::nullopt;
    return UnlockDefaults();
}

// With nothing stored, InUseModel falls back to the first cell, UpdateState selects cell 0, the
// click marks it and UseCharacter stores it. If no cell is in use, selected stays -1 and there is
// nothing to preview.
std::optional<int> ChooserRules::UnlockDefaults() {
    isInitialized = true;
    for (const auto& id : listSpriteDefault) scheme.UnlockKey(id).Set(1);
    UpdateState();
    if (selected < 0) return std::nullopt;
    const int cell = selected;
    OnCellClick(cell);
    UseCharacter(cell);
    return cell;
}

void ChooserRules::UpdateStateCell(int i) {
    if (i < 0 || i >= static_cast<int>(cells.size())) return;
    ChooserCell& cell = cells[i];
    const bool unlocked = scheme.UnlockKey(cell.model).Get() != 0;
    const bool inUse = InUseModel() == cell.model;
    const bool isSelected = selectedCell() && selectedCell()->model == cell.model;
    cell.isLock = !unlocked;
    cell.isSelect = isSelected;
    cell.isInUse = inUse;
    // Fills only an empty selection, so a refresh does not move the player's choice. isSelect was
    // worked out above and turns true on the next pass, which OnCellClick makes.
    if (inUse && selected < 0) selected = i;
}

void ChooserRules::UpdateState() {
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[i].active) UpdateStateCell(i);
}

void ChooserRules::UseCharacter(int i) {
    if (i < 0 || i >= static_cast<int>(cells.size())) return;
    if (scheme.isWeapon) selected = i;
    // Reads the lock again from its key; Unlock counts on this, as it writes the key just before
    // calling here.
    UpdateStateCell(i);
    const std::string model = cells[i].model;
    if (cells[i].isLock) {
        eng::LogWarning("Chooser: " + model + " is locked and cannot be used");
    } else {
        if (onCharacterChange && !scheme.isWeapon) {
            const std::string first = listSpriteDefault.empty() ? "" : listSpriteDefault.front();
            // Compared before Set, since afterwards the two would always match. With nothing
            // stored, the first default counts as in use, so taking it is no change.
            if (scheme.InUseKey().GetOr(first) != model) onCharacterChange();
        }
        scheme.InUseKey().Set(model);
    }
    UpdateState();
    RefreshButtons();
}

int ChooserRules::OnCellClick(int i) {
    // Counted even for an index out of range, so a load still running becomes outdated.
    ++previewTicket_;
    if (i >= 0 && i < static_cast<int>(cells.size())) {
        selected = i;
        UpdateState();
        RefreshButtons();
    }
    return previewTicket_;
}

std::optional<std::string> ChooserRules::TemplatePath(int i) const {
    if (i < 0 || i >= static_cast<int>(cells.size())) return std::nullopt;
    const std::string& model = cells[i].model;
    if (!eng::IsSafeName(model)) {
        eng::LogError("Chooser: the model id \"" + model + "\" cannot name a template");
        return std::nullopt;
    }
    return scheme.modelFolder + "/" + model;
}

void ChooserRules::RefreshButtons() {
    buttons_ = {};
    const ChooserCell* cell = selectedCell();
    if (!cell) return;
    // A locked event cell with coin 0 shows unlockAds with the text "EVENT"; a locked cell with
    // coin 50 and no event shows unlockCoin instead.
    const bool event = !cell->eventId.empty();
    buttons_.unlockAds = cell->isLock && cell->coin < 1;
    buttons_.unlockAdsText = event ? "EVENT" : "FREE";
    buttons_.unlockAdsInUse = !event;
    buttons_.unlockCoin = cell->isLock && cell->coin > 0 && !event;
    buttons_.use = !cell->isLock && !cell->isInUse;
    buttons_.coinText = std::to_string(cell->coin);
    buttons_.name = scheme.isWeapon && cell->name.empty() ? DisplayName(cell->model) : cell->name;
    buttons_.description = cell->description;
}

void ChooserRules::OnPreviewUse() {
    const ChooserCell* cell = selectedCell();
    if (!cell) return;
    const std::string model = cell->model;
    UseCharacter(selected);
    eng::SendAnalytics(eng::DesignEvent(scheme.useEvent + model, 1.0f));
}

void ChooserRules::OnPreviewUnlockWithAds(eng::AdvertService* ads) {
    const ChooserCell* cell = selectedCell();
    if (!cell) return;
    if (!cell->eventId.empty()) {
        if (loadScene) loadScene(cell->eventId);
        return;
    }
    // Holds a bare this, so it may run only at once or after self.lock() has succeeded.
    auto noAds = [this] {
        if (toast) toast("No ads or internet avaiable now! Please try later!");
    };
    if (!ads) {
        noAds();
        return;
    }
    // The advert can end after the chooser is gone. self_ goes with the rules, so lock() then
    // fails and the callbacks do nothing.
    std::weak_ptr<ChooserRules*> self = self_;
    const std::string model = cell->model;
    ads->ShowRewardedAd(
        [self, model] {
            auto p = self.lock();
            if (!p) return;
            ChooserRules& rules = **p;
            // The reward opens the cell it was asked for, even if another was clicked since.
            for (int i = 0; i < static_cast<int>(rules.cells.size()); ++i)
                if (rules.cells[i].model == model) rules.selected = i;
            rules.OnUnlockAdRewarded();
            if (rules.changed) rules.changed();
        },
        [self, noAds] {
            if (self.lock()) noAds();
        },
        nullptr, true);
}

void ChooserRules::OnUnlockAdRewarded() {
    Unlock(selected);
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
}

void ChooserRules::Unlock(int i) {
    if (i < 0 || i >= static_cast<int>(cells.size())) return;
    const std::string model = cells[i].model;
    // Set comes first, because UseCharacter refuses a model whose key is still 0. Unlocking thus
    // also puts the model in use.
    scheme.UnlockKey(model).Set(1);
    UseCharacter(i);
    eng::SendAnalytics(eng::DesignEvent(scheme.unlockEvent + model, 1.0f));
}

void ChooserRules::Reset() {
    scheme.InUseKey().Delete();
    UpdateState();
    RefreshButtons();
}

void ChooserRules::Close(eng::AdvertService* ads) {
    if (ads) ads->ShowAdsAndLoading(false, nullptr, nullptr);
}

int ChooserRules::GetWeapon() const {
    if (selectedCell()) return selected;
    const std::string inUse = InUseModel();
    for (int i = 0; i < static_cast<int>(cells.size()); ++i)
        if (cells[i].active && cells[i].model == inUse) return i;
    return -1;
}

std::string ChooserRules::DisplayName(std::string_view model) {
    std::string name(model);
    std::replace(name.begin(), name.end(), '-', ' ');
    return name;
}

std::vector<ChooserCell> MapSelectList(const SongList& songs) {
    std::vector<ChooserCell> cells;
    ChooserCell first;
    first.model = "default-map";
    first.name = "Default Map" + std::string(kMapCellSeparator);
    cells.push_back(first);
    for (const auto& song : songs) {
        // Empty entries are skipped too. The default cell added before the loop means the row
        // always has a first cell to fall back on.
        if (!song || !song->isSelectBackground || !song->isIncludeInBuild) continue;
        ChooserCell cell;
        cell.model = song->id;
        cell.name = song->singer + std::string(kMapCellSeparator) + song->songName;
        cell.picture = song->opCharacterIcon;
        cells.push_back(cell);
    }
    return cells;
}
