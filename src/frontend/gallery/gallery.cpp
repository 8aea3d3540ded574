#include "frontend/gallery/gallery.h"

#include <string>

#include "engine/object/scene.h"
#include "engine/render/shapes.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/canvas_helper.h"
#include "frontend/toast.h"
#include "frontend/ui_motion.h"

namespace {

using eng::ui::Box;

constexpr int kRows = 10000;

// A small picture of a spinning dot, frame i of n.
std::shared_ptr<const eng::Sprite> SpinnerFrame(int i, int n) {
    eng::PixelCanvas c(32, 32);
    c.FillRing({16, 16}, 14, 10, {1, 1, 1, 0.25f});
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    c.FillCircle({16 + 12 * std::cos(a), 16 + 12 * std::sin(a)}, 4, {0.35f, 0.85f, 0.55f, 1});
    return c.ToSprite();
}

eng::Text* Caption(eng::GameObject* parent, const std::string& name, const std::string& text, const Box& box) {
    eng::GameObject* g = eng::ui::Element(parent, name, box);
    return eng::ui::AddLabel(g, text, 22, {0.85f, 0.88f, 0.95f, 1}, eng::TextAnchor::MiddleLeft);
}

void BuildList(eng::GameObject* parent) {
    eng::ScrollRect* view = eng::ui::MakeScrollView(parent, "List", Box::TopLeft({20, 600}, {500, 340}));
    auto* list = view->gameObject().AddComponent<eng::ListView>();
    const eng::ui::Style& st = eng::ui::DefaultStyle();
    list->templates = {
        [&st](eng::GameObject* p) {
            eng::GameObject* row = eng::ui::Element(p, "Row", Box::Fill());
            eng::GameObject* back = eng::ui::Element(row, "Back", Box::Fill(3));
            eng::ui::AddStyled(back, st.panelSprite, {0.24f, 0.27f, 0.38f, 1});
            eng::GameObject* label = eng::ui::Element(back, "Text", Box::Fill(12));
            eng::ui::AddLabel(label, "", 22, st.label, eng::TextAnchor::MiddleLeft);
            return row;
        },
        [&st](eng::GameObject* p) {
            eng::GameObject* row = eng::ui::Element(p, "Header", Box::Fill());
            eng::ui::AddImage(row, {0.12f, 0.13f, 0.2f, 1});
            eng::GameObject* label = eng::ui::Element(row, "Text", Box::Fill(8));
            eng::ui::AddLabel(label, "", 24, st.accent, eng::TextAnchor::MiddleLeft)->bold = true;
            return row;
        }};
    list->source = {.count = [] { return kRows; },
                    .rowHeight = [](int row) { return row % 20 == 0 ? 44.0f : 56.0f; },
                    .cellTemplate = [](int row) { return row % 20 == 0 ? 1 : 0; },
                    .bind = [](eng::GameObject& cell, int row) {
                        if (auto* t = cell.GetComponentInChildren<eng::Text>())
                            t->text = row % 20 == 0 ? "Songs " + std::to_string(row + 1) + "–" + std::to_string(row + 20)
                                                    : "Song " + std::to_string(row + 1) + " · ♪ Ωδή · Песня · ünïcødé";
                    }};
    list->Reload();
}

}  // namespace

eng::GameObject* BuildGallery() {
    const eng::ui::Style& st = eng::ui::DefaultStyle();

    eng::GameObject* root = eng::CreateObject("GalleryCanvas");
    auto* canvas = root->AddComponent<eng::Canvas>();
    canvas->referenceResolution = {540, 960};
    root->AddComponent<CanvasScaleMatchModifier>();
    eng::ui::AddImage(root, {0.08f, 0.09f, 0.13f, 1});
    eng::GameObject* safe = eng::ui::Element(root, "SafeArea", Box::Fill());
    root->AddComponent<CanvasHelper>();

    eng::GameObject* title = eng::ui::Element(safe, "Title", Box::TopLeft({20, 14}, {500, 50}));
    title->SetActive(false);  // switched on below, with its entrance set
    eng::Text* t = eng::ui::AddLabel(title, "Widget <color=#5AD98C>gallery</color>", 34, st.label,
                                     eng::TextAnchor::MiddleLeft);
    t->bold = true;

    // Button and its click count; each click also shows a toast.
    eng::Button* button = eng::ui::MakeButton(safe, "Button", "Press me", Box::TopLeft({20, 80}, {220, 60}));
    button->gameObject().AddComponent<ButtonController>();
    eng::Text* clicks = Caption(safe, "Clicks", "Clicks: 0", Box::TopLeft({260, 80}, {260, 60}));
    auto count = std::make_shared<int>(0);
    button->onClick.Connect(*clicks, [clicks, count] {
        clicks->text = "Clicks: " + std::to_string(++*count);
        if (auto* m = ToastManager::Instance()) m->showToast("Pressed " + std::to_string(*count) + "×", false, nullptr);
    });

    eng::Toggle* toggle = eng::ui::MakeToggle(safe, "Toggle", "Sound on", Box::TopLeft({20, 160}, {240, 50}));
    eng::Text* toggled = Caption(safe, "ToggleState", "Off", Box::TopLeft({260, 160}, {260, 50}));
    toggle->onValueChanged.Connect(*toggled, [toggled](bool on) { toggled->text = on ? "On" : "Off"; });

    eng::Slider* slider = eng::ui::MakeSlider(safe, "Slider", Box::TopLeft({20, 230}, {360, 44}));
    eng::Text* value = Caption(safe, "SliderValue", "0%", Box::TopLeft({400, 230}, {120, 44}));
    slider->onValueChanged.Connect(*value, [value](float v) {
        value->text = std::to_string(static_cast<int>(v * 100.0f + 0.5f)) + "%";
    });

    eng::InputField* field = eng::ui::MakeInputField(safe, "Field", "Search songs…", Box::TopLeft({20, 295}, {500, 56}));
    eng::Text* echo = Caption(safe, "Echo", "", Box::TopLeft({20, 355}, {500, 36}));
    echo->richText = false;
    field->onValueChanged.Connect(*echo, [echo](const std::string& s) { echo->text = s.empty() ? "" : "Typed: " + s; });

    // Tabs in a horizontal group, each showing its own page line.
    eng::GameObject* tabs = eng::ui::Element(safe, "Tabs", Box::TopLeft({20, 400}, {500, 50}));
    auto* row = tabs->AddComponent<eng::HorizontalLayoutGroup>();
    row->spacing = 10;
    tabs->AddComponent<TabController>();
    eng::GameObject* pages = eng::ui::Element(safe, "Pages", Box::TopLeft({20, 455}, {500, 34}));
    const char* names[] = {"All", "Favourites", "New"};
    for (int i = 0; i < 3; ++i) {
        eng::Button* tb = eng::ui::MakeButton(tabs, std::string("Tab") + names[i], "", Box::TopLeft({0, 0}, {150, 50}));
        auto* header = tb->gameObject().AddComponent<TabHeader>();
        header->text = eng::ui::AddLabel(&tb->gameObject(), names[i], 22, {1, 1, 1, 1})->Self<eng::Text>();
        eng::Text* page = Caption(pages, "Page", std::string("Showing: ") + names[i], Box::Fill());
        header->listObjActive = {page->gameObject().parent()->Self()};
        page->gameObject().parent()->SetActive(i == 0);
        header->active = i == 0;
        eng::Ref<TabHeader> h = header->Self<TabHeader>();
        tb->onClick.Connect(*header, [h] {
            if (h) h->setActive(true);
        });
    }

    // A stepper between three options, with a spinner beside it.
    eng::GameObject* stepper = eng::ui::Element(safe, "Stepper", Box::TopLeft({20, 500}, {400, 60}));
    auto* steps = stepper->AddComponent<CustomSelectOptionUI>();
    steps->btnPrevious = eng::ui::MakeButton(stepper, "Previous", "<", Box::TopLeft({0, 0}, {60, 60}))->Self<eng::Button>();
    steps->btnNext = eng::ui::MakeButton(stepper, "Next", ">", Box::TopLeft({340, 0}, {60, 60}))->Self<eng::Button>();
    for (const char* option : {"Easy", "Normal", "Hard"}) {
        eng::GameObject* o = eng::ui::Element(stepper, option, Box::TopLeft({70, 0}, {260, 60}));
        eng::ui::AddLabel(o, option, 26, st.label)->bold = true;
        steps->optionObjs.push_back(o->Self());
    }
    eng::GameObject* spin = eng::ui::Element(safe, "Spinner", Box::TopLeft({460, 510}, {40, 40}));
    spin->AddComponent<eng::Image>();
    auto* anim = spin->AddComponent<eng::ImageAnimate>();
    for (int i = 0; i < 8; ++i) anim->spriteList.push_back(SpinnerFrame(i, 8));
    anim->timeChange = 0.08f;

    BuildList(safe);
    auto* entrance = title->AddComponent<ShowAnimation>();
    entrance->showAnimType = ShowAnimType::MOVE_FROM_LEFT;
    entrance->timeAnim = 0.4f;
    entrance->Rewind();
    title->SetActive(true);

    eng::GameObject* toasts = eng::ui::Element(safe, "Toasts", Box::Fill());
    toasts->AddComponent<ToastHolder>();
    return root;
}

void RegisterGalleryScene() {
    eng::SceneManager::RegisterScene(kGalleryScene, [](eng::Scene&) { BuildGallery(); });
}
