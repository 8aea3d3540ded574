/*
 * Builds the gallery scene from its template and ties the widgets to small visible reactions. The
 * registered scene calls BuildGallery, which registers the component reader and then instantiates
 * the template; the reader fills GalleryScreen's references, and Start connects the handlers and
 * gives the list its source. GalleryRows turns a bare row index into a header or a song, so no row
 * data is stored.
 */
#include "frontend/gallery/gallery.h"

#include <string>

#include "engine/object/scene.h"
#include "engine/template/template.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/widgets.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/toast.h"
#include "frontend/ui_components.h"
#include "frontend/ui_motion.h"

namespace {

// Headers count as rows too: 10000 rows make 476 full groups of 21 and a last header with 3 songs.
constexpr int kRows = 10000;

// What the gallery does with its widgets: counts clicks, echoes values and typed text, turns
// tabs, and feeds the list its rows.
class GalleryScreen : public eng::Component {
public:
    // Filled by the template reader before Start uses them. Start and the handlers check each one,
    // so an empty reference only loses its own reaction.
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> clicks, toggleState, sliderValue, echo;
    eng::Ref<eng::Toggle> toggle;
    eng::Ref<eng::Slider> slider;
    eng::Ref<eng::InputField> field;
    eng::Ref<eng::GameObject> tabs;
    eng::Ref<eng::ListView> list;

    void Start() override {
        if (eng::Button* b = button.Get())
            b->onClick.Connect(*this, [this] {
                ++clicks_;
                if (eng::Text* t = clicks.Get()) t->text = "Clicks: " + std::to_string(clicks_);
                if (auto* m = ToastManager::Instance()) m->showToast("Pressed " + std::to_string(clicks_) + "×", false, nullptr);
            });
        if (eng::Toggle* t = toggle.Get())
            t->onValueChanged.Connect(*this, [this](bool on) {
                if (eng::Text* s = toggleState.Get()) s->text = on ? "On" : "Off";
            });
        if (eng::Slider* s = slider.Get())
            s->onValueChanged.Connect(*this, [this](float v) {
                // Adding 0.5 before the cast rounds to the nearest percent: 0.556 gives 56.1 and
                // shows 56%, where the cast alone would show 55%.
                if (eng::Text* t = sliderValue.Get()) t->text = std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%";
            });
        if (eng::InputField* f = field.Get())
            f->onValueChanged.Connect(*this, [this](const std::string& s) {
                // An emptied field clears the echo instead of leaving a bare "Typed: ".
                if (eng::Text* t = echo.Get()) t->text = s.empty() ? "" : "Typed: " + s;
            });
        if (eng::GameObject* row = tabs.Get())
            for (TabHeader* h : row->GetComponentsInChildren<TabHeader>(true))
                if (auto* b = h->gameObject().GetComponent<eng::Button>()) {
                    // The handler holds the header by Ref rather than by pointer, so it can check
                    // that the header still exists when the click comes.
                    eng::Ref<TabHeader> header = h->Self<TabHeader>();
                    b->onClick.Connect(*h, [header] {
                        if (header) header->setActive(true);
                    });
                }
        if (eng::ListView* l = list.Get()) {
            // The callbacks capture nothing, so the source does not depend on this component's
            // lifetime. Row 0 is a header with height 44 and template 1; row 1 is a song with
            // height 56 and template 0. The source has to be in place before Reload.
            l->source = {.count = [] { return kRows; },
                         .rowHeight = [](int row) { return GalleryRows::IsHeader(row) ? 44.0f : 56.0f; },
                         .cellTemplate = [](int row) { return GalleryRows::IsHeader(row) ? 1 : 0; },
                         .bind = [](eng::GameObject& cell, int row) {
                             if (auto* t = cell.GetComponentInChildren<eng::Text>()) t->text = GalleryRows::Text(row);
                         }};
            l->Reload();
        }
    }

private:
    int clicks_ = 0;
};

void RegisterGalleryComponents() {
    RegisterFrontendUiComponents();
    eng::RegisterComponent("GalleryScreen", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        auto* s = g.AddComponent<GalleryScreen>();
        // A new reference needs its name in this list and its own read in the chain below. The
        // first read that fails stops the chain and makes the result false.
        return eng::ui_reader::KnownFields(f, {"button", "clicks", "toggle", "toggleState", "slider", "sliderValue",
                                               "field", "echo", "tabs", "list"}, ctx) &&
               ctx.ComponentRef(f, "button", &s->button) && ctx.ComponentRef(f, "clicks", &s->clicks) &&
               ctx.ComponentRef(f, "toggle", &s->toggle) && ctx.ComponentRef(f, "toggleState", &s->toggleState) &&
               ctx.ComponentRef(f, "slider", &s->slider) && ctx.ComponentRef(f, "sliderValue", &s->sliderValue) &&
               ctx.ComponentRef(f, "field", &s->field) && ctx.ComponentRef(f, "echo", &s->echo) &&
               ctx.ObjectRef(f, "tabs", [s](eng::GameObject* t) { s->tabs = t->Self(); }) &&
               ctx.ComponentRef(f, "list", &s->list);
    });
}

}  // namespace

eng::GameObject* BuildGallery() {
    // Must come before Instantiate, which needs the reader to make the template's GalleryScreen.
    RegisterGalleryComponents();
    eng::InstantiateResult r = eng::Instantiate(kGalleryTemplate, nullptr);
    if (r.object) return r.object;
    // Shown in place of the gallery, so a broken template is not a blank window.
    ShowScreenError("GalleryError", "The gallery cannot be shown", r.error);
    return nullptr;
}

std::string GalleryRows::Text(int row) {
    // A group is one header and its 20 songs, 21 rows. Row 21 gives group 1 and first 21, so its
    // header reads "Songs 21–40".
    const int group = row / (kSongsAGroup + 1), first = group * kSongsAGroup + 1;
    if (IsHeader(row)) return "Songs " + std::to_string(first) + "–" + std::to_string(first + kSongsAGroup - 1);
    // The header has remainder 0, so the songs' remainders start at 1 and the 1 is taken off
    // again: row 22 gives 21 + 1 - 1, "Song 21".
    return "Song " + std::to_string(first + row % (kSongsAGroup + 1) - 1) + " · ♪ Ωδή · Песня · ünïcødé";
}

void RegisterGalleryScene() {
    eng::SceneManager::RegisterScene(kGalleryScene, [](eng::Scene&) { BuildGallery(); });
}
