// The widget gallery in a real window (its own X server of 1366 × 768, see CMakeLists.txt),
// driven by SDL mouse and key events as a player makes them, with screenshots checked. Also the
// window itself: it opens at the largest 9:16 size the display has room for, and a resized
// window keeps the play area 9:16, letterboxed, with clicks mapped into it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/desktop.h"
#include "engine/render/screen.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"
#include "frontend/gallery/gallery.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/window_pointer.h"

namespace {

using screenshot::Rgb;
using screenshot::Shot;

bool Near(Rgb a, eng::Color b, float tol = 0.06f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

class GalleryWindow : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::SetDataFolder(data.path());
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        // The X server may still be starting up when the first test runs.
        for (int attempt = 0; attempt < 20 && !desktop; ++attempt) {
            if (attempt) SDL_Delay(250);
            desktop = eng::Desktop::Open({.title = "Gallery", .software = true, .vsync = false}, &error);
        }
        ASSERT_TRUE(desktop) << error;
        window = desktop->renderer()->window();
        ASSERT_NE(window, nullptr);
        RegisterGalleryScene();
        ASSERT_TRUE(eng::SceneManager::LoadScene(kGalleryScene));
        Frames(40);  // past the entrance
    }
    void TearDown() override {
        engine.reset();
        eng::SetSettings(nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60);
    }
    const eng::UiNode& Node(const std::string& name) {
        for (const eng::UiNode& n : eng::UiLayout::Shared().nodes())
            if (n.object->name() == name) return n;
        ADD_FAILURE() << "no element " << name;
        static eng::UiNode none;
        return none;
    }
    template <class T>
    T* Find(const std::string& name) {
        for (T* c : eng::FindObjectsByType<T>())
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }
    // A point of an element's box (fractions of it) in window points, through the letterbox.
    SDL_Point PointIn(const std::string& name, float fx = 0.5f, float fy = 0.5f) {
        SDL_Point p{0, 0};
        if (!window_pointer::PointIn(window, name, fx, fy, &p)) ADD_FAILURE() << "no element " << name;
        return p;
    }
    void Mouse(Uint32 type, SDL_Point p) {
        window_pointer::PushMouse(window, type, p);
        Frames(1);
    }
    void Click(SDL_Point p) { window_pointer::Click(window, p, [this] { Frames(1); }); }
    void Drag(SDL_Point from, SDL_Point to, int steps) {
        Mouse(SDL_MOUSEMOTION, from);
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        for (int i = 1; i <= steps; ++i)
            Mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        Mouse(SDL_MOUSEBUTTONUP, to);
    }
    void Key(SDL_Keycode k) { window_pointer::Key(window, k, [this] { Frames(1); }); }
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(window);
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        SDL_PushEvent(&e);
        Frames(1);
    }
    void Wheel(int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = SDL_GetWindowID(window);
        e.wheel.y = notches;
        SDL_PushEvent(&e);
        Frames(1);
    }
    std::string TextOf(const std::string& object) {
        for (eng::Text* t : eng::FindObjectsByType<eng::Text>())
            for (const eng::GameObject* g = &t->gameObject(); g; g = g->parent())
                if (g->name() == object) return t->text;
        return "?";
    }
    std::filesystem::path Screenshot(const std::string& name) {
        const auto file = std::filesystem::path(GAME_BINARY_DIR) / "screenshots" / name;
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        EXPECT_TRUE(desktop->renderer()->SaveScreenshot(file, &error)) << error;
        return file;
    }

    test_support::ScratchFolder data;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
    SDL_Window* window = nullptr;
};

TEST_F(GalleryWindow, EveryWidgetAnswersTheMouseAndTheKeyboard) {
    // The window fits the 1366 × 768 display at 9:16, so nothing is off screen.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    EXPECT_LE(wh, 768);
    EXPECT_GE(wh, 700);
    EXPECT_NEAR(static_cast<float>(ww) / static_cast<float>(wh), 9.0f / 16.0f, 0.01f);

    // A button click counts and shows a toast.
    Click(PointIn("Button"));
    EXPECT_EQ(TextOf("Clicks"), "Clicks: 1");
    EXPECT_NE(Find<eng::Component>("Toast"), nullptr);

    // A slider dragged from near its left end to 80 % of the way its knob travels.
    auto* slider = Find<eng::Slider>("Slider");
    ASSERT_NE(slider, nullptr);
    Drag(PointIn("HandleArea", 0.1f), PointIn("HandleArea", 0.8f), 6);
    EXPECT_NEAR(slider->value(), 0.8f, 0.02f);
    EXPECT_EQ(TextOf("SliderValue"), std::to_string(static_cast<int>(slider->value() * 100 + 0.5f)) + "%");

    // Text typed into the field, then editing ends with Escape.
    Click(PointIn("Field"));
    Type("héllo ");
    Type("歌");
    Key(SDLK_BACKSPACE);
    Type("♪");
    auto* field = Find<eng::InputField>("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "héllo ♪");
    EXPECT_EQ(TextOf("Echo"), "Typed: héllo ♪");
    Key(SDLK_ESCAPE);
    EXPECT_FALSE(field->editing());

    // The list scrolled by a drag, then further by the wheel.
    auto* list = Find<eng::ListView>("List");
    auto* view = Find<eng::ScrollRect>("List");
    ASSERT_TRUE(list && view);
    Drag(PointIn("List", 0.5f, 0.8f), PointIn("List", 0.5f, 0.2f), 8);
    EXPECT_GT(view->velocity().y, 0);  // let go moving: it glides on
    for (int i = 0; i < 600 && view->velocity().y != 0; ++i) Frames(1);
    const float dragged = view->offset().y;
    EXPECT_GT(dragged, 150);
    EXPECT_GT(list->FirstVisibleIndex(), 2);
    Mouse(SDL_MOUSEMOTION, PointIn("List"));
    Wheel(-2);
    EXPECT_FLOAT_EQ(view->offset().y, std::min(dragged + 2 * view->scrollSensitivity, view->maxOffset().y));
    const int shownRow = list->FirstVisibleIndex();
    EXPECT_LE(list->createdCells(), list->shownCells() + 2);

    // A tab button reached by the arrow keys and pressed with Enter.
    eng::SetFocus(nullptr);
    Key(SDLK_DOWN);  // shows the focus on the first widget
    EXPECT_EQ(eng::FocusedUiObject()->name(), "Button");
    for (const char* want : {"Toggle", "Slider", "Field", "TabFavourites"}) {
        Key(SDLK_DOWN);
        ASSERT_NE(eng::FocusedUiObject(), nullptr);
        EXPECT_EQ(eng::FocusedUiObject()->name(), want);
    }
    Key(SDLK_RIGHT);
    EXPECT_EQ(eng::FocusedUiObject()->name(), "TabNew");
    Key(SDLK_RETURN);
    Frames(2);
    EXPECT_TRUE(Node("Pages").object->children()[2]->activeSelf());
    EXPECT_FALSE(Node("Pages").object->children()[0]->activeSelf());

    // The screenshot shows the panels and texts where the layout puts them.
    Frames(1);
    const auto file = Screenshot("gallery.png");
    Shot shot(file);
    ASSERT_TRUE(shot.ok());
    EXPECT_EQ(shot.w(), ww);
    const eng::UiNode& button = Node("Button");
    const SDL_Point bc = PointIn("Button", 0.1f, 0.5f);
    // The button picture's face, halfway down its gradient from light to deep blue.
    EXPECT_TRUE(Near(shot.At(bc.x, bc.y), {0.42f, 0.45f, 0.92f, 1}, 0.08f)) << "button picture";
    const SDL_Point fieldAt = PointIn("Field", 0.97f, 0.5f);
    EXPECT_TRUE(Near(shot.At(fieldAt.x, fieldAt.y), {0.95f, 0.95f, 0.97f, 1})) << "field";
    // White label text over the button and the list rows; the background elsewhere.
    EXPECT_GT(shot.Bright(static_cast<int>(button.rect.x), static_cast<int>(button.rect.y),
                          static_cast<int>(button.rect.x + button.rect.w),
                          static_cast<int>(button.rect.y + button.rect.h)),
              0.03f);
    const eng::UiNode& listNode = Node("List");
    EXPECT_GT(shot.Bright(static_cast<int>(listNode.rect.x), static_cast<int>(listNode.rect.y),
                          static_cast<int>(listNode.rect.x + listNode.rect.w),
                          static_cast<int>(listNode.rect.y + listNode.rect.h)),
              0.01f);
    const SDL_Point gap = PointIn("Clicks", 0.95f, 0.1f);
    EXPECT_TRUE(Near(shot.At(gap.x, gap.y), {0.08f, 0.09f, 0.13f, 1})) << "background";
    EXPECT_EQ(list->FirstVisibleIndex(), shownRow);
}

TEST_F(GalleryWindow, AResizedWindowKeepsTheScreenNineBySixteenAndMapsClicksIntoIt) {
    SDL_SetWindowSize(window, 800, 600);
    for (int i = 0; i < 60 && eng::Screen::height() != 600; ++i) Frames(1);
    ASSERT_EQ(eng::Screen::height(), 600);
    EXPECT_EQ(eng::Screen::width(), 337);
    Frames(2);
    Click(PointIn("Button"));
    EXPECT_EQ(TextOf("Clicks"), "Clicks: 1");
    Click({100, 300});  // on the bar beside the play area: nothing
    Click({790, 300});
    EXPECT_EQ(TextOf("Clicks"), "Clicks: 1");
    const auto file = Screenshot("gallery_letterboxed.png");
    Shot shot(file);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.w(), 800);
    // The bars show the screen's own background, dimmed, not black.
    for (const int x : {100, 700}) {
        const Rgb bar = shot.At(x, 300);
        EXPECT_FALSE(Near(bar, {0, 0, 0, 1}, 0.02f)) << "the bar at " << x << " is black";
        EXPECT_TRUE(Near(bar, {0.08f * 0.6f, 0.09f * 0.6f, 0.13f * 0.6f, 1}, 0.06f)) << "the bar at " << x;
    }
    EXPECT_TRUE(Near(shot.At(400, 590), {0.08f, 0.09f, 0.13f, 1}, 0.1f) ||
                !Near(shot.At(400, 590), {0, 0, 0, 1}))
        << "the gallery inside";
}

// Whether a node's box holds another with at least `margin` pixels to spare on each side.
bool Holds(const eng::PixelRect& outer, const eng::PixelRect& inner, float margin) {
    return inner.x - outer.x >= margin && outer.x + outer.w - (inner.x + inner.w) >= margin &&
           inner.y - outer.y >= margin * 0.5f && outer.y + outer.h - (inner.y + inner.h) >= margin * 0.5f;
}

TEST_F(GalleryWindow, TextsKeepClearOfTheirBoxesAndTheKnobStaysOnItsTrack) {
    // Every button's words, as drawn, leave room on both sides.
    int buttons = 0;
    for (eng::Button* b : eng::FindObjectsByType<eng::Button>()) {
        const eng::UiNode* box = eng::UiLayout::Shared().NodeOf(&b->gameObject());
        const eng::Text* t = b->gameObject().GetComponentInChildren<eng::Text>();
        if (!box || !t || t->text.empty()) continue;
        ++buttons;
        const float width = eng::MeasureText(*t).x * box->scale;
        EXPECT_LE(width + 2 * 10.0f, box->rect.w) << b->gameObject().name() << " \"" << t->text << "\"";
    }
    EXPECT_GE(buttons, 5);

    // A toast's words stay inside its panel, clear of the rim.
    Click(PointIn("Button"));
    Frames(20);
    const eng::Text* words = nullptr;
    for (eng::Text* t : eng::FindObjectsByType<eng::Text>())
        if (t->text.rfind("Pressed", 0) == 0) words = t;
    ASSERT_TRUE(words);
    const eng::UiNode* panel = nullptr;
    for (const eng::UiNode& n : eng::UiLayout::Shared().nodes())
        if (n.object->name() == "Back" && n.object->parent() == words->gameObject().parent()) panel = &n;
    ASSERT_TRUE(panel) << "the toast's panel";
    const eng::Vec2 size = eng::MeasureText(*words);
    const eng::UiNode* label = eng::UiLayout::Shared().NodeOf(&words->gameObject());
    ASSERT_TRUE(label);
    const eng::PixelRect drawn{label->rect.x + (label->rect.w - size.x * label->scale) / 2,
                               label->rect.y + (label->rect.h - size.y * label->scale) / 2, size.x * label->scale,
                               size.y * label->scale};
    EXPECT_TRUE(Holds(panel->rect, drawn, 10.0f)) << "the toast's text touches its panel";
    Screenshot("gallery_toast.png");

    // The slider's knob, at either end, stays over the track.
    eng::Slider* slider = eng::FindObjectsByType<eng::Slider>().front();
    for (const float v : {0.0f, 1.0f}) {
        slider->SetValue(v);
        Frames(2);
        const eng::PixelRect knob = Node("Handle").rect, track = Node("Track").rect;
        EXPECT_GE(knob.x, track.x - 1) << "at " << v;
        EXPECT_LE(knob.x + knob.w, track.x + track.w + 1) << "at " << v;
    }
    Screenshot("gallery_slider_0.png");
}

TEST_F(GalleryWindow, TheListStartsWithItsFirstSongUnderItsHeader) {
    // The top two rows on the screen.
    std::vector<std::pair<float, std::string>> rows;
    for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
        const eng::Text* t = n.object->GetComponent<eng::Text>();
        const eng::GameObject* cell = n.object->parent();
        while (cell && cell->name() != "Row" && cell->name() != "Header") cell = cell->parent();
        // The cells of the list, not the two templates it keeps hidden.
        if (t && cell && n.rect.h > 0 && cell->activeInHierarchy()) rows.emplace_back(n.rect.y, t->text);
    }
    std::sort(rows.begin(), rows.end());
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].second, "Songs 1–20");
    EXPECT_EQ(rows[1].second.rfind("Song 1 ", 0), 0u) << rows[1].second;
}

}  // namespace
