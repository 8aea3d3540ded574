/*
 * Runs the free play screen: a song list with tabs and search, and a popup that shows one song at
 * a time. The rules objects decide; the code here hands them the clicks and paints the views they
 * give back. Rows reach music, adverts, packs and scene changes through one ports object, which
 * the controller makes in Awake so that it is there when Start binds cells. A change of tab, a
 * search and a reload all end in ApplyLoad, which brings the list view in step with the list
 * rules.
 */
#include "frontend/free_play/free_play_controller.h"

#include <algorithm>
#include <charconv>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "catalogue/working_songs.h"
#include "core/game_constants.h"
#include "core/interstitial_gate.h"
#include "core/player_data.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/loading_overlay.h"
#include "engine/base/log.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/toast.h"
#include "frontend/ui_motion.h"

namespace {

// The list's row heights are in the art's pixels, twice the canvas units the screen is laid
// out in.
constexpr float kRowUnits = 0.5f;

const eng::Color kLockedBackground{0.62f, 0.58f, 0.78f, 1};
const eng::Color kUnlockedBackground{1, 1, 1, 1};

// What a row does, through the game's services.
class FreePlayPorts final : public SongCellPorts {
public:
    // Holds the screen by Ref, so a call that arrives after the screen is gone does nothing.
    explicit FreePlayPorts(FreePlayController& screen) : screen_(screen.Self<FreePlayController>()) {}

    void StopMusic() override {
        if (AudioManager2* sound = AudioManager2::Instance()) sound->StopBGM();
    }
    void PlayMenuMusic() override { ::PlayMenuMusic(); }
    void PlaySound(std::string_view name) override {
        if (AudioManager2* sound = AudioManager2::Instance()) sound->PlaySFX(name, "", -1.0f);
    }
    void StartLoading() override {
        if (auto* o = eng::CurrentLoadingOverlay()) o->StartLoading();
    }
    void EndLoading() override {
        if (auto* o = eng::CurrentLoadingOverlay()) o->EndLoading();
    }
    void ShowLoadingText(std::string_view text) override {
        if (auto* o = eng::CurrentLoadingOverlay()) o->ShowCustomLoadingText(text);
    }
    void Toast(std::string_view text) override {
        if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(std::string(text), false, nullptr);
    }
    void Log(std::string_view text) override { eng::LogInfo(text); }
    void LogError(std::string_view text) override { eng::LogError(text); }
    void SendDesignEvent(std::string name) override { eng::SendAnalytics(eng::DesignEvent(std::move(name))); }
    void ShowRewardedAd(std::function<void()> rewarded, std::function<void()> failed,
                        std::function<void()> skipped) override {
        eng::AdvertService* ads = eng::CurrentAdvertService();
        if (!ads) {
            // With no advert service the failure is reported at once, so the caller still gets an
            // answer.
            if (failed) failed();
            return;
        }
        // The play routine that a reward starts keeps the overlay up.
        ads->ShowRewardedAd(std::move(rewarded), std::move(failed), std::move(skipped), false);
    }
    void StartFreePlayGame(std::string_view songId, DifficultMode difficulty, bool swapSides) override {
        LevelController* level = LevelController::ins.Get();
        // Nothing starts without a catalogue; the log is the one place that tells.
        if (!level) {
            eng::LogError("Free play: no level catalogue");
            return;
        }
        level->gameDifficultMode = difficulty;
        level->isSwapCharacter = swapSides;
        level->StartGame(GameMode::FreePlay, songId, false);
    }
    void LoadPack(const Song& song) override {
        if (eng::WeekPackService* packs = eng::CurrentWeekPacks()) packs->LoadPack(song.weekId, nullptr, nullptr);
    }
    bool PackDone() override {
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        // No pack service counts as done, so that waiting for a pack can end. PackHeld then
        // answers false, which tells this case from a pack that has arrived.
        return !packs || packs->isDone();
    }
    bool PackHeld() override {
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        return packs && packs->hasAsset();
    }
    std::string PackStatus() override {
        eng::WeekPackService* packs = eng::CurrentWeekPacks();
        return packs ? packs->statusText() : std::string();
    }
    void PassGate(std::string scene) override {
        // The gate is passed in a routine of the screen, and the scene name is copied into the
        // callback, which may run after this method has returned.
        if (FreePlayController* screen = screen_.Get())
            screen->StartRoutine(InterstitialGate::Pass(eng::Ref<eng::Component>(screen_),
                                                        [scene] { LoadMenuScene(scene); }));
    }
    void ReloadList() override {
        if (FreePlayController* screen = screen_.Get()) screen->reloadList();
    }
    bool TestMode() override { return GameConstants::TEST_MODE; }
    void SongChanged(std::string_view songId) override {
        if (FreePlayController* screen = screen_.Get()) screen->listRules().RefreshCells(songId);
    }

private:
    eng::Ref<FreePlayController> screen_;
};

}  // namespace

// ---- SongUI ----

void SongUI::Pictures::Show(const eng::Ref<eng::Image>& image, std::string_view name) {
    eng::Image* i = image.Get();
    // An empty name leaves the picture that is there.
    if (!i || name.empty()) return;
    auto it = loaded_.find(name);
    // Each name is looked up through UiPicture once. An empty result is kept as well, so a picture
    // that is not found is not asked for again on each repaint.
    if (it == loaded_.end()) it = loaded_.emplace(std::string(name), eng::ui::UiPicture(name)).first;
    // The sprite is set only when there is one and it differs from the one shown.
    if (it->second && i->sprite != it->second) i->sprite = it->second;
}

void SongUI::Bind(SongCellPorts& ports, const SongDiscAvatar* discs, Pictures* pictures) {
    // The list calls Bind each time it fills a cell, but the callbacks must be connected once: a
    // second connection would make one click act twice. The ports, discs and pictures of the first
    // call are therefore kept for good and must outlive the cell.
    if (rules_) return;
    discs_ = discs;
    pictures_ = pictures;
    rules_.emplace(ports);
    // The rules call this when they need the difficulty, so they get the picker's choice of that
    // moment. Without a picker it is 1, and the clamp keeps the cast within 0 to 2.
    rules_->difficulty = [this] {
        const CustomSelectOptionUI* picker = selectMode.Get();
        const int i = picker ? picker->GetCurrentSelection() : 1;
        return static_cast<DifficultMode>(std::clamp(i, 0, 2));
    };
    rules_->swapSides = [this] { return sides_.isSwapCharacter; };
    // The ports are captured by reference here, another reason why they must outlive the cell.
    sides_.toast = [&ports](const std::string& t) { ports.Toast(t); };
    // The sides can change outside a click handler, so they ask for their own repaint.
    sides_.changed = [this] { Apply(); };
    eng::ui::OnClick(playButton, *this, [this] { rules_->Play(); });
    eng::ui::OnClick(unlockButton, *this, [this] {
        // The rules change their state first; Apply then paints the result. The other buttons
        // below keep the same order.
        rules_->viewAdsToUnlock();
        Apply();
    });
    eng::ui::OnClick(favoriteButton, *this, [this] {
        rules_->toggleLikeSong();
        Apply();
    });
    eng::ui::OnClick(side1, *this, [this] {
        sides_.SelectChar1();
        Apply();
    });
    eng::ui::OnClick(side2, *this, [this] {
        // The advert service is fetched at the click, not kept from Bind.
        sides_.SelectChar2(eng::CurrentAdvertService());
        Apply();
    });
    // Runs once for each cell, because of the early return at the top, and agrees with the
    // fallback of 1 used when there is no picker.
    if (CustomSelectOptionUI* picker = selectMode.Get()) picker->SetCurrentSelection(1);
}

void SongUI::SetInfo(const SongCellInfo& info) {
    // Bind must come first: without rules there is nowhere to put the song, and the call does
    // nothing.
    if (!rules_) return;
    rules_->SetInfo(info.numberText, info.song, info.stars, info.adsLeft, info.favourite, info.unlocked,
                    info.cost, info.highScore);
    // Both the cell rules and the side rules must have the new song before Apply, which paints
    // from the two together.
    sides_.Init(info.song, info.side2Open);
    if (info.song && pictures_) {
        // The two side icons depend on the song alone, so they are set here and not on each
        // repaint; Apply changes just the tint of the second.
        pictures_->Show(side1Icon, info.song->myCharacterIcon);
        pictures_->Show(side2Icon, info.song->opCharacterIcon);
    }
    Apply();
}

void SongUI::updateInfo(const std::shared_ptr<Song>& song) {
    if (!song) return;
    eng::ui::SetText(songNameTxt, song->songName);
    eng::ui::SetText(singerTxt, song->singer);
    if (!pictures_) return;
    if (discs_) pictures_->Show(avatar, discs_->getAvatar(song->id));
    pictures_->Show(singerIcon, song->opCharacterIcon);
}

// Paints the whole cell from the two views and keeps nothing back, so it can be called after a
// change of whatever kind, as often as needed.
void SongUI::Apply() {
    if (!rules_) return;
    const SongCellView& v = rules_->view();
    eng::ui::SetText(indexTxt, v.numberText);
    eng::ui::SetText(songNameTxt, v.songName);
    eng::ui::SetText(singerTxt, v.singer);
    // With two stars, entries 0 and 1 are shown and the rest hidden.
    for (std::size_t i = 0; i < Stars.size(); ++i) eng::ui::Show(Stars[i], static_cast<int>(i) < v.stars);
    eng::ui::Show(favoriteOn, v.favourite);
    // The list's focus target tells which button to pick by whether this object is active, so the
    // play button is hidden by switching the object off.
    if (eng::Button* b = playButton.Get()) b->gameObject().SetActive(v.play);
    if (eng::Button* b = unlockButton.Get()) b->gameObject().SetActive(v.unlock);
    eng::ui::Show(iconLock, v.unlock);
    eng::ui::SetText(numAdsRemainText, v.adsRemainText);
    if (eng::Image* back = mainBackground.Get()) back->color = v.lockedBackground ? kLockedBackground : kUnlockedBackground;
    if (const auto& song = rules_->song()) {
        if (pictures_ && discs_) pictures_->Show(avatar, discs_->getAvatar(song->id));
        if (pictures_) pictures_->Show(singerIcon, song->opCharacterIcon);
        char best[24] = "Best ";
        // The number goes in after the five characters of "Best ", with 19 left for it. No closing
        // zero is needed, as the view carries its length: a score of 1200 gives nine characters.
        const auto end = std::to_chars(best + 5, best + sizeof best, v.highScore).ptr;
        eng::ui::SetText(highscore, std::string_view(best, static_cast<std::size_t>(end - best)));
    }
    const SwapCharacterRules::View s = sides_.view();
    eng::ui::Show(side1Mark, s.select1);
    eng::ui::Show(side2Mark, s.select2);
    eng::ui::Show(side2Lock, s.lock2);
    // Black multiplies the picture down to a silhouette; white shows it in its own colours.
    if (eng::Image* i = side2Icon.Get()) i->color = s.char2Black ? eng::Color{0, 0, 0, 1} : eng::Color{1, 1, 1, 1};
}

void SongUI::OnEnable() {
    // A cell can be enabled before the list has bound it, and then has no rules to ask.
    if (!rules_) return;
    rules_->OnEnable();
    Apply();
}

void SongUI::Update() {
    // Rules that go by elapsed time get the frame's seconds here; FixedUpdate gives them a
    // separate call for each fixed step.
    if (rules_) rules_->Update(eng::Time::deltaTime());
}

void SongUI::FixedUpdate() {
    if (rules_) rules_->FixedStep();
}

// ---- FreePlayController ----

void FreePlayController::Awake() {
    ins = Self<FreePlayController>();
    ports_ = std::make_unique<FreePlayPorts>(*this);
    // One disc per singer, by the singer part of the song ids; the first is for the rest.
    discs_.listId = {"", "nova", "kip", "mara", "dex", "juno", "rio", "lyra", "tempo"};
    // The two lists pair by index, so each id must add exactly one picture: "nova" gives
    // "Art/freeplay/disc-nova", and the empty id gives "Art/freeplay/disc-default". A new singer
    // needs an entry above and a picture of that name.
    for (const std::string& id : discs_.listId)
        discs_.listAvatar.push_back("Art/freeplay/disc-" + (id.empty() ? std::string("default") : id));
}

void FreePlayController::Start() {
    // Comes first, because the callbacks set below read their rows from list_.
    list_.Start();
    if (eng::ListView* l = list.Get()) {
        // The notice takes a row of its own among the songs, with its own template. The callbacks
        // ask list_ each time, so they follow the tab or search that was loaded last.
        l->source = {.count = [this] { return list_.RowCount(); },
                     .rowHeight = [this](int row) { return list_.RowHeight(row) * kRowUnits; },
                     .cellTemplate = [this](int row) { return row == list_.noticeIndex ? 1 : 0; },
                     .bind = [this](eng::GameObject& cell, int row) {
                         SongUI* ui = cell.GetComponent<SongUI>();
                         // A cell built without a SongUI is left as its template made it.
                         if (!ui) return;
                         // Bind goes before SetInfo, which does nothing on an unbound cell. On a
                         // cell used before, Bind returns at once and just the song changes.
                         ui->Bind(*ports_, &discs_, &pictures_);
                         ui->SetInfo(list_.Cell(row));
                     },
                     // Up and Down go from song to song, so Enter plays the focused one (or
                     // watches the advert towards opening it).
                     .focusTarget = [](eng::GameObject& cell, int) -> eng::Selectable* {
                         SongUI* ui = cell.GetComponent<SongUI>();
                         if (!ui) return nullptr;
                         eng::Button* play = ui->playButton.Get();
                         // Apply switches the play button off for a song that cannot be played,
                         // and the focus then falls to the unlock button.
                         if (play && play->gameObject().activeInHierarchy()) return play;
                         return ui->unlockButton.Get();
                     }};
    }
    // The popup is a SongUI too but lies outside the list, so it is bound here by hand.
    if (SongUI* popup = unlockSongUI.Get()) popup->Bind(*ports_, &discs_, &pictures_);
    // A tab that is absent, or has no button, is left unconnected. The number is captured by
    // value, since the parameter is gone by the time of a click.
    auto tab = [this](const eng::Ref<TabHeader>& header, int number) {
        if (TabHeader* h = header.Get())
            if (auto* b = h->gameObject().GetComponent<eng::Button>())
                b->onClick.Connect(*this, [this, number] { selectListSong(number); });
    };
    tab(tabAllSongs, ALL_SONGS);
    tab(tabFavoriteSongs, FAVOURITE_SONGS);
    tab(tabYoutubeSongs, YOUTUBE_SONGS);
    tab(tabNewsSongs, NEWS_SONGS);
    if (eng::InputField* field = searchInputField.Get()) {
        field->onValueChanged.Connect(*this, [this](const std::string& text) {
            // The text must be in list_ before the load that searches by it.
            list_.searchFieldText = text;
            Load(SEARCH_SONGS, false);
        });
    }
    // Both toggles report to the same call, which takes no value: it is told that a choice
    // changed, not which one.
    for (const auto& t : {toggleSearchSong, toggleSearchSinger})
        if (eng::Toggle* toggle = t.Get())
            toggle->onValueChanged.Connect(*this, [this](bool) { list_.onToggleSearch(); });
    eng::ui::OnClick(backButton, *this, [this] { OnBackButtonClick(); });
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, [this] { OnBackButtonClick(); });
    if (eng::FocusScope* s = popupScope.Get()) s->onBack.Connect(*this, [this] { hideUnlockSongScreen(); });
    // The close button and the popup's own back action take the same way out, so a further song
    // can follow in both cases.
    eng::ui::OnClick(unlockSongClose, *this, [this] { hideUnlockSongScreen(); });

    // The list is built before the tab is chosen, so the first tab shows a full list.
    ApplyLoad(list_.reloadData(-1));
    // Tells the screen rules which tab the list holds now, before the default tab is chosen
    // against it.
    screen_.currentTab = list_.currentTab;
    selectListSong(screen_.headerTabDefault);
    // The overlay goes once the list is filled and the tab chosen, so the screen is not seen half
    // built.
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    PlayMenuMusic();
    checkAndShowUnlockSong();
}

void FreePlayController::OnDisable() {
    // Keeps the first visible row in list_, which holds the place after the view itself is
    // switched off.
    if (eng::ListView* l = list.Get()) list_.lastStartIndex = l->FirstVisibleIndex();
}

void FreePlayController::OnDestroy() {
    // Clears ins just when it still points here, so a newer screen keeps its entry.
    if (ins.Get() == this) ins = {};
}

void FreePlayController::selectListSong(int tab) {
    const auto change = screen_.selectListSong(tab);
    // No change means that neither the headers nor the list need touching.
    if (!change) return;
    auto set = [](const eng::Ref<TabHeader>& h, bool on) {
        if (TabHeader* header = h.Get()) header->setActive(on);
    };
    // Favourites load before the headers change, and the other lists after. The two tests exclude
    // each other, so a change loads one list at most. An empty listType is not equal to
    // FAVOURITE_SONGS, which makes this test false, and the later one checks for it first.
    if (change->listType == FAVOURITE_SONGS) Load(*change->listType, true);
    if (change->headers) {
        set(tabAllSongs, change->headers->all);
        set(tabFavoriteSongs, change->headers->favourites);
        set(tabYoutubeSongs, change->headers->youtube);
        set(tabNewsSongs, change->headers->news);
    }
    if (change->listType && change->listType != FAVOURITE_SONGS) Load(*change->listType, true);
}

// The rules choose the rows and where to jump; ApplyLoad carries that over to the view.
void FreePlayController::Load(int tab, bool jump) { ApplyLoad(list_.loadListSong(tab, jump)); }

void FreePlayController::ApplyLoad(const ListLoad& load) {
    eng::ui::Show(informText, list_.informShown);
    if (eng::ListView* l = list.Get()) {
        // Reload must come before the jump: the row to jump to is counted in the new list, which
        // the view does not know until then.
        l->Reload();
        l->JumpTo(load.jump.row, load.jump.animated);
    }
    if (ToastManager* toasts = ToastManager::Instance())
        for (const auto& t : load.toasts) toasts->showToast(t, false, nullptr);
}

// Loads the same tab again, for when the songs behind it have changed.
void FreePlayController::reloadList() { Load(list_.currentTab, true); }

void FreePlayController::ShowPopup(const std::shared_ptr<Song>& song) {
    // The rules give no song when there is nothing to show, so callers pass their answer on
    // unchecked.
    if (!song) return;
    if (SongUI* cell = unlockSongUI.Get()) cell->updateInfo(song);
    eng::GameObject* popup = unlockSongScreen.Get();
    if (!popup) return;
    popup->SetActive(true);
    // Grows from nothing to full size in half a second. The depth scale stays at 1, since the
    // popup is flat.
    popup->transform().SetLocalScale({0, 0, 1});
    eng::Tweens::ScaleTo(popup->transform(), {1, 1, 1}, 0.5f);
}

void FreePlayController::checkAndShowUnlockSong() {
    // The rules get two ways to find a song by its id: among the working songs, and through the
    // list on this screen. The lambdas look the id up when asked, so they see the songs as they
    // stand then.
    auto queued = [](std::string_view id) { return WorkingSongs::getSongByID(id); };
    auto shown = [this](std::string_view id) { return list_.getSongByID(id); };
    ShowPopup(screen_.checkAndShowUnlockSong(queued, shown));
}

void FreePlayController::hideUnlockSongScreen() {
    // Hidden first, because the rules may answer with another song, and ShowPopup then opens the
    // popup again for it. Songs waiting to be shown thus come one after another, until no song is
    // returned.
    eng::ui::Show(unlockSongScreen, false);
    auto queued = [](std::string_view id) { return WorkingSongs::getSongByID(id); };
    auto shown = [this](std::string_view id) { return list_.getSongByID(id); };
    ShowPopup(screen_.hideUnlockSongScreen(queued, shown));
}

void FreePlayController::OnBackButtonClick() {
    // The overlay goes up before the load begins, so that it covers the change of scene.
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->StartLoading();
    LoadMenuScene(kModeSelectScene);
}

void RegisterFreePlayReaders() {
    // Each string is tied to the member it fills. A new member that the template should fill needs
    // its pair here as well as its declaration.
    eng::ui::RegisterBinding<SongUI>(
        "SongUI", {{"indexTxt", &SongUI::indexTxt}, {"songNameTxt", &SongUI::songNameTxt},
                   {"singerTxt", &SongUI::singerTxt}, {"highscore", &SongUI::highscore},
                   {"Stars", &SongUI::Stars}, {"favoriteButton", &SongUI::favoriteButton},
                   {"favoriteOn", &SongUI::favoriteOn}, {"playButton", &SongUI::playButton},
                   {"unlockButton", &SongUI::unlockButton}, {"iconLock", &SongUI::iconLock},
                   {"numAdsRemainText", &SongUI::numAdsRemainText},
                   {"mainBackground", &SongUI::mainBackground}, {"avatar", &SongUI::avatar},
                   {"singerIcon", &SongUI::singerIcon}, {"selectMode", &SongUI::selectMode},
                   {"guildText", &SongUI::guildText}, {"side1", &SongUI::side1}, {"side2", &SongUI::side2},
                   {"side1Icon", &SongUI::side1Icon}, {"side2Icon", &SongUI::side2Icon},
                   {"side1Mark", &SongUI::side1Mark}, {"side2Mark", &SongUI::side2Mark},
                   {"side2Lock", &SongUI::side2Lock}});
    eng::ui::RegisterBinding<FreePlayController>(
        "FreePlayController",
        {{"list", &FreePlayController::list}, {"tabAllSongs", &FreePlayController::tabAllSongs},
         {"tabFavoriteSongs", &FreePlayController::tabFavoriteSongs},
         {"tabYoutubeSongs", &FreePlayController::tabYoutubeSongs},
         {"tabNewsSongs", &FreePlayController::tabNewsSongs},
         {"searchInputField", &FreePlayController::searchInputField},
         {"toggleSearchSong", &FreePlayController::toggleSearchSong},
         {"toggleSearchSinger", &FreePlayController::toggleSearchSinger},
         {"informText", &FreePlayController::informText}, {"backButton", &FreePlayController::backButton},
         {"unlockSongScreen", &FreePlayController::unlockSongScreen},
         {"unlockSongUI", &FreePlayController::unlockSongUI},
         {"unlockSongClose", &FreePlayController::unlockSongClose},
         {"scope", &FreePlayController::scope}, {"popupScope", &FreePlayController::popupScope}});
}

void RegisterFreePlayScene() {
    RegisterMenuScene(kFreePlayScene, [] {
        // The bindings are registered before the template is built, since building it is what
        // fills the members through them.
        RegisterFreePlayReaders();
        BuildMenuScreen(kFreePlayTemplate);
    });
}
