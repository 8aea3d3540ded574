/*
 * Puts the chooser on screen: Awake makes one ChooserRules per row, Start wires the buttons and
 * opens the first tab, and SelectTab builds that row's cells. A click goes to the rules, which
 * answer with a ticket; ShowPreview starts loading the model's template under it, Update waits for
 * the load and drops it if the tab or ticket has moved on, and Present turns the made object into
 * a UI picture. Refresh copies the rules' flags and buttons to the widgets, so it has to follow a
 * change to the rules. The functions at the end register the template readers and the scene.
 */
#include "frontend/chooser/chooser_screen.h"

#include "audio/bpm_tick.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_controller.h"
#include "engine/base/log.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "engine/resources/resources.h"
#include "engine/store/files.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/toast.h"
#include "frontend/ui_motion.h"
#include "play/stage/character.h"
#include "play/stage/map_data.h"

namespace {

constexpr int kPreviewBpm = 100;
constexpr float kPreviewSide = 360.0f;  // canvas units: the preview's longer side
constexpr float kRowEaseSeconds = 1.0f;

// "Art/x" or "Art/x#frame": a picture or a frame of a sheet.
std::shared_ptr<const eng::Sprite> Picture(const std::string& name) {
    // "Art/notes/gem-note#head0" splits into the sheet "Art/notes/gem-note" and its frame "head0".
    // A name without # is loaded as a whole picture, and a sheet that does not load gives null.
    const auto hash = name.find('#');
    if (hash == std::string::npos) return eng::ui::UiPicture(name);
    const auto sheet = eng::LoadSpriteSheet(name.substr(0, hash));
    return sheet ? sheet->Frame(std::string_view(name).substr(hash + 1)) : nullptr;
}

// The preview fitted to the picture's shape (a sheet frame's size is its own already).
void Fit(eng::Image& image, const eng::Sprite& sprite) {
    // The longer side becomes 360: 200 × 400 gives k = 0.9 and so 180 × 360, while 90 × 45 grows
    // to 360 × 180. A picture without a size is left alone, which also keeps zero out of the
    // division.
    const auto w = static_cast<float>(sprite.width), h = static_cast<float>(sprite.height);
    auto* rect = image.gameObject().GetComponent<eng::RectTransform>();
    if (!rect || w <= 0 || h <= 0) return;
    const float k = kPreviewSide / std::max(w, h);
    rect->sizeDelta = {w * k, h * k};
}

// An empty sprite hides the image. Fit has to come before the move, and the last line has to test
// image.sprite, because the parameter is empty by then.
void ShowIn(eng::Image& image, std::shared_ptr<const eng::Sprite> sprite) {
    if (sprite) Fit(image, *sprite);
    image.sprite = std::move(sprite);
    image.gameObject().SetActive(image.sprite != nullptr);
}

// A stage's look: its farthest active picture, the back.
eng::SpriteRenderer* Backmost(const eng::GameObject& stage) {
    eng::SpriteRenderer* back = nullptr;
    for (eng::SpriteRenderer* r : stage.GetComponentsInChildren<eng::SpriteRenderer>())
        if (r->sprite && (!back || r->sortingOrder < back->sortingOrder)) back = r;
    return back;
}

}  // namespace

// ---- ChooserCellUI ----

void ChooserCellUI::Init(const ChooserCell& cell) {
    eng::Image* i = image.Get();
    if (i) {
        i->sprite = cell.picture.empty() ? nullptr : Picture(cell.picture);
        i->gameObject().SetActive(i->sprite != nullptr);
    }
    eng::ui::SetText(label, cell.name);
}

void ChooserCellUI::UpdateStatus(bool lock, bool select, bool inUse) {
    eng::ui::Show(gLock, lock);
    eng::ui::Show(gSelect, select);
    eng::ui::Show(gInUse, inUse);
}

// ---- ChooserPreview ----

void ChooserPreview::LateUpdate() {
    eng::SpriteRenderer* from = source.Get();
    auto* image = gameObject().GetComponent<eng::Image>();
    // While source is empty nothing is copied, so a still picture set by Present stays. An
    // unchanged frame is skipped as well, which saves fitting it again.
    if (!from || !image || !from->sprite || from->sprite == image->sprite) return;
    Fit(*image, *from->sprite);
    image->sprite = from->sprite;
}

// ---- ChooserController ----

void ChooserController::Awake() {
    ins = Self<ChooserController>();
    SongList songs;
    if (LevelController* level = LevelController::ins.Get())
        if (level->songData) songs = level->songData->listSong;
    rows_ = ChooserRows(songs);
    for (ChooserRow& row : rows_) {
        // Held by pointer because ChooserRules cannot be copied and its self_ stores its own
        // address. The place in rules_ is the tab index, as in rows_.
        auto rules = std::make_unique<ChooserRules>();
        rules->scheme = row.scheme;
        rules->cells = row.cells;
        rules->listSpriteDefault = row.defaults;
        rules->toast = [](const std::string& text) {
            if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text, false, nullptr);
        };
        rules->loadScene = [](const std::string& scene) {
            if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->StartLoading();
            LoadMenuScene(scene);
        };
        rules->changed = [this] { Refresh(); };
        if (!row.scheme.isWeapon) rules->onCharacterChange = [this] { onCharacterChange.Emit(); };
        rules_.push_back(std::move(rules));
    }
}

void ChooserController::Start() {
    for (int t = 0; t < static_cast<int>(tabs.size()); ++t)
        if (eng::GameObject* g = tabs[t].Get())
            if (auto* b = g->GetComponent<eng::Button>()) b->onClick.Connect(*this, [this, t] { SelectTab(t); });
    eng::ui::OnClick(gButtonUse, *this, [this] {
        rules().OnPreviewUse();
        Refresh();
    });
    eng::ui::OnClick(gButtonUnlockAds, *this, [this] {
        rules().OnPreviewUnlockWithAds(eng::CurrentAdvertService());
        Refresh();
    });
    eng::ui::OnClick(gButtonUnlockCoin, *this, [] {});  // unlocking by coins is not offered
    eng::ui::OnClick(backButton, *this, [this] { OnBackButtonClick(); });
    eng::ui::OnClick(nextButton, *this, [this] { OnNextClicked(); });
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, [this] { OnBackButtonClick(); });
    SelectTab(0);
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->EndLoading();
    PlayMenuMusic();
}

void ChooserController::OnDestroy() {
    if (ins.Get() == this) ins = {};
}

void ChooserController::Open() {
    gameObject().SetActive(true);
    if (tab_ >= 0) SelectTab(0);  // else Start opens it
    for (const auto& g : listDisable) eng::ui::Show(g, false);
}

// An empty action leaves the one from an earlier call in place, and the next button is shown
// either way.
void ChooserController::Open(std::function<void()> action) {
    if (action) onNext_ = std::move(action);
    if (eng::Button* b = nextButton.Get()) b->gameObject().SetActive(true);
    Open();
}

void ChooserController::OnNextClicked() {
    if (onNext_) onNext_();
}

void ChooserController::SelectTab(int tab) {
    if (tab < 0 || tab >= tabCount() || tab == tab_) return;
    tab_ = tab;
    for (int t = 0; t < static_cast<int>(tabs.size()); ++t)
        if (eng::GameObject* g = tabs[t].Get())
            if (auto* header = g->GetComponent<TabHeader>()) header->setActive(t == tab);
    // The old widgets go before the new row is built, and the list is cleared with them, because
    // Refresh pairs cells_ with the rules' cells by index.
    for (const auto& c : cells_)
        if (ChooserCellUI* cell = c.Get()) eng::Destroy(&cell->gameObject());
    cells_.clear();
    ChooserRules& r = rules();
    if (eng::GameObject* parent = content.Get(); parent && cellTemplate) {
        for (int i = 0; i < static_cast<int>(r.cells.size()); ++i) {
            eng::GameObject* made = cellTemplate(parent);
            ChooserCellUI* cell = made ? made->GetComponent<ChooserCellUI>() : nullptr;
            if (!cell) continue;
            cell->Init(r.cells[i]);
            eng::ui::OnClick(cell->button, *this, [this, i] { OnCellClick(i); });
            cells_.push_back(cell->Self<ChooserCellUI>());
        }
    }
    // The first visit unlocks the row's defaults and gets the in-use cell; later visits load the
    // row's selected cell again. Both go through OnCellClick, as a preview needs a fresh ticket.
    if (auto opened = r.Open()) {
        ShowPreview(*opened, r.OnCellClick(*opened));
    } else if (r.selected >= 0) {
        ShowPreview(r.selected, r.OnCellClick(r.selected));
    }
    // The row eases back to its start.
    if (eng::ScrollRect* s = row.Get()) {
        eng::Tweens::KillTweensOf(*s);
        // The tween goes through a Ref that both functions test, so it does nothing once the view
        // is destroyed.
        eng::Ref<eng::ScrollRect> view = s->Self<eng::ScrollRect>();
        eng::Tween::To<float>([view] { return view ? view->offset().x : 0.0f; },
                              [view](float x) {
                                  if (view) view->SetOffset({x, view->offset().y});
                              },
                              0.0f, kRowEaseSeconds, *s)
            .SetUpdate(true);  // an advert's pause does not hold it
    }
    Refresh();
}

void ChooserController::OnCellClick(int cell) {
    ChooserRules& r = rules();
    ShowPreview(cell, r.OnCellClick(cell));
    Refresh();
}

eng::GameObject* ChooserController::previewInstance() const {
    const eng::GameObject* show = tCharacterShow.Get();
    return show && !show->children().empty() ? show->children().back() : nullptr;
}

// The model's template is made in the background under the preview holder; a later click
// drops the load, and what it would have made.
void ChooserController::ShowPreview(int cell, int ticket) {
    ChooserRules& r = rules();
    // When the model cannot name a template, the shown preview stays. A load still running is not
    // cancelled on that path, but its tab or ticket is already outdated and Update drops it.
    const auto path = r.TemplatePath(cell);
    if (!path || !r.IsLatestPreview(ticket)) return;
    if (loading_) loading_->Cancel();
    eng::GameObject* show = tCharacterShow.Get();
    if (!show) return;
    while (!show->children().empty()) eng::Destroy(show->children().back());  // each leaves the list at once
    // The singer it copied from was just destroyed. The image itself keeps its last picture until
    // the new model is ready.
    if (auto* mirror = preview ? preview->gameObject().GetComponent<ChooserPreview>() : nullptr) mirror->source = {};
    if (eng::Image* held = previewProp.Get()) held->gameObject().SetActive(false);
    loading_ = eng::InstantiateAsync(*path, show);
    loadingModel_ = *path;
    loadingCell_ = cell;
    // Tickets are counted per row, so the tab is kept as well. A row opened for the first time
    // with a cell in use takes ticket 1 in UnlockDefaults and 2 in SelectTab, so ticket 2 of one
    // row could pass for ticket 2 of another.
    loadingTab_ = tab_;
    loadingTicket_ = ticket;
}

void ChooserController::Update() {
    if (!loading_ || !loading_->done()) return;
    // Taken out of loading_ first, so that a finished load is handled once; the local keeps the
    // request alive for its result and error text.
    const std::shared_ptr<eng::TemplateRequest> request = std::move(loading_);
    loading_.reset();
    eng::GameObject* made = request->result();
    // A result for another tab or an earlier click is given up, so a slow load cannot replace the
    // preview of a newer choice.
    if (loadingTab_ != tab_ || !rules().IsLatestPreview(loadingTicket_)) {
        request->Cancel();
        return;
    }
    if (!made) {
        // The preview stays empty; the buttons keep what they show.
        eng::LogError("Chooser: no template " + loadingModel_ + " in \"" + rules().scheme.modelFolder + "\" (" +
                      request->error() + "); check the cell's model id");
        if (eng::Image* p = preview.Get()) p->gameObject().SetActive(false);
        return;
    }
    Present(*made, loadingCell_);
}

void ChooserController::Present(eng::GameObject& made, int cell) {
    ChooserRules& r = rules();
    eng::Transform& t = made.transform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalEulerAngles({0, 0, 0});
    eng::SpriteRenderer* look = nullptr;
    // Three kinds of template arrive here: a singer, a stage, and the rest, such as a prop or a
    // note theme. look is the renderer whose picture stands for the model, and it may stay null.
    if (auto* singer = made.GetComponent<Character>()) {
        // The singer dances its idle on a 100 bpm beat of its own.
        auto* beat = made.AddComponent<BPMTick>();
        beat->bpm = kPreviewBpm;
        beat->listTick = {made.Self()};
        const float k = singer->characterSelectionScale;
        t.SetLocalScale({k, k, k});
        look = made.GetComponentInChildren<eng::SpriteRenderer>(true);
        if (look) look->sortingOrder = 1000;
    } else if (auto* stage = made.GetComponent<MapData>()) {
        // The singers are switched off before Backmost looks, so that it chooses among the
        // scenery.
        for (const eng::Ref<Character>* who : {&stage->myPlayer, &stage->girlFriendPlayer, &stage->opPlayer})
            if (Character* c = who->Get()) c->gameObject().SetActive(false);
        look = Backmost(made);
    } else {
        look = made.GetComponentInChildren<eng::SpriteRenderer>(true);
    }
    previewModel_ = loadingModel_;
    eng::Image* p = preview.Get();
    if (!p) return;
    auto* mirror = p->gameObject().GetComponent<ChooserPreview>();
    eng::Image* held = previewProp.Get();
    if (held) {
        // A prop's own picture goes into the second image, while the main one shows the singer. In
        // other rows this clears a prop left by an earlier tab.
        held->sprite = r.scheme.isWeapon && look ? look->sprite : nullptr;
        held->gameObject().SetActive(held->sprite != nullptr);
    }
    if (r.scheme.isWeapon) {
        // Held by the player's singer, who is shown as they stand.
        std::string singer = rules(0).InUseModel();
        // Row 0 is the YOU row. The stored name becomes part of a picture path, so one that fails
        // the name check is replaced by the first cell's model; default-bf gives
        // "Art/chars/default-bf#idle0".
        if (!eng::IsSafeName(singer)) singer = rules(0).cells.front().model;
        ShowIn(*p, Picture("Art/chars/" + singer + "#idle0"));
    } else if (look && look->sprite) {
        ShowIn(*p, look->sprite);
        // Only a singer is mirrored, since its frames go on changing; a stage is shown as one
        // still picture.
        if (mirror && made.GetComponent<Character>()) mirror->source = look->Self<eng::SpriteRenderer>();
    } else {
        // cell is in range: TemplatePath checked it before the load began, and Update has checked
        // that the tab is still the same.
        ShowIn(*p, Picture(r.cells[cell].picture));  // a note theme draws nothing of its own
    }
    if (!p->sprite) eng::LogError("Chooser: " + loadingModel_ + " has no picture to preview");
}

void ChooserController::Refresh() {
    // Until a tab has been opened there is no row to show.
    if (tab_ < 0) return;
    ChooserRules& r = rules();
    for (int i = 0; i < static_cast<int>(cells_.size()) && i < static_cast<int>(r.cells.size()); ++i)
        if (ChooserCellUI* cell = cells_[i].Get())
            cell->UpdateStatus(r.cells[i].isLock, r.cells[i].isSelect, r.cells[i].isInUse);
    const ChooserButtons b = r.buttons();
    auto show = [](const eng::Ref<eng::Button>& button, bool on) {
        if (eng::Button* x = button.Get()) x->gameObject().SetActive(on);
    };
    show(gButtonUse, b.use);
    show(gButtonUnlockAds, b.unlockAds);
    show(gButtonUnlockCoin, b.unlockCoin);
    eng::ui::SetText(unlockAdsText, b.unlockAdsText);
    eng::ui::Show(unlockAdsInUse, b.unlockAdsInUse);
    eng::ui::SetText(tCoinNumber, b.coinText);
    eng::ui::SetText(tName, b.name);
    eng::ui::SetText(tDescription, b.description);
}

void ChooserController::OnBackButtonClick() {
    rules().Close(eng::CurrentAdvertService());
    if (auto* overlay = eng::CurrentLoadingOverlay()) overlay->StartLoading();
    LoadMenuScene(kModeSelectScene);
}

void RegisterChooserReaders() {
    // Each quoted name is the field a template uses for that member, so renaming one here means
    // changing the templates too.
    eng::ui::RegisterBinding<ChooserCellUI>(
        "ChooserCell", {{"image", &ChooserCellUI::image}, {"label", &ChooserCellUI::label},
                        {"gLock", &ChooserCellUI::gLock}, {"gSelect", &ChooserCellUI::gSelect},
                        {"gInUse", &ChooserCellUI::gInUse}, {"button", &ChooserCellUI::button}});
    eng::RegisterComponent("ChooserPreview", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        g.AddComponent<ChooserPreview>();
        return eng::ui::OnlyFields(f, {}, ctx);
    });
    using C = ChooserController;
    eng::ui::RegisterBinding<C>(
        "ChooserController",
        {{"tabs", &C::tabs}, {"row", &C::row}, {"content", &C::content},
         {"cellTemplate", eng::ui::BindingPart<C>::Reader([](C& c, const nlohmann::json& f, eng::TemplateContext& ctx) {
              // SelectTab builds no cells without this template, so leaving the field out fails
              // the read with a message.
              if (!f.contains("cellTemplate")) return ctx.Fail("\"cellTemplate\" is missing");
              return ctx.PrefabRef(f, "cellTemplate", &c.cellTemplate);
          })},
         {"preview", &C::preview}, {"previewProp", &C::previewProp}, {"tCharacterShow", &C::tCharacterShow}, {"tName", &C::tName}, {"tDescription", &C::tDescription},
         {"tCoinNumber", &C::tCoinNumber}, {"gButtonUse", &C::gButtonUse},
         {"gButtonUnlockAds", &C::gButtonUnlockAds}, {"unlockAdsText", &C::unlockAdsText},
         {"unlockAdsInUse", &C::unlockAdsInUse}, {"gButtonUnlockCoin", &C::gButtonUnlockCoin},
         {"backButton", &C::backButton}, {"nextButton", &C::nextButton}, {"scope", &C::scope}});
}

void RegisterChooserScene() {
    RegisterMenuScene(kChooserScene, [] {
        // The readers have to be registered before the screen is built, because its template
        // refers to these components by name.
        RegisterChooserReaders();
        BuildMenuScreen(kChooserTemplate);
    });
}
