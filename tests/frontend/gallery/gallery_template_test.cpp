// The gallery built from its template "ui/gallery": its parts are there and wired (a tap on
// its button counts, plays the click sound and shows a toast), the front end's UI readers
// refuse bad input, and a gallery template that does not load says so on screen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "audio/sound_manager.h"
#include "engine/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/object/scene.h"
#include "engine/render/screen.h"
#include "engine/resources/resources.h"
#include "engine/store/settings.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/gallery/gallery.h"
#include "frontend/ui_components.h"
#include "frontend/ui_motion.h"
#include "support/scratch_folder.h"

namespace {

// Searches depth first, starting with g itself, and returns the first match in child order, or
// null when no object has the name.
eng::GameObject* Find(eng::GameObject* g, const std::string& name) {
    if (g->name() == name) return g;
    for (eng::GameObject* c : g->children())
        if (eng::GameObject* f = Find(c, name)) return f;
    return nullptr;
}

class GalleryTemplate : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(std::make_unique<eng::MemorySettings>()); }
    void TearDown() override {
        // The engine goes first, so anything it does while shutting down still finds the settings
        // in place.
        engine.reset();
        eng::SetSettings(nullptr);
    }
    // Returns the first text that sits on the named object or anywhere below it, found by climbing
    // from each text to its parents. "?" stands for no match, so a missing object shows up as a
    // failed comparison instead of a crash.
    std::string TextUnder(const std::string& object) {
        for (eng::Text* t : eng::FindObjectsByType<eng::Text>())
            for (const eng::GameObject* g = &t->gameObject(); g; g = g->parent())
                if (g->name() == object) return t->text;
        return "?";
    }
    // Member initialisers run when the fixture is constructed, so the engine exists before SetUp
    // installs the settings.
    std::unique_ptr<eng::Engine> engine = std::make_unique<eng::Engine>();
};

TEST_F(GalleryTemplate, ATapOnItsButtonCountsPlaysTheClickSoundAndShowsAToast) {
    eng::ScriptedInput& input = eng::ScriptedInput::Install();
    eng::GameObject* root = BuildGallery();
    ASSERT_NE(root, nullptr);
    // The new objects need frames to run before their layout nodes and rectangles are read below.
    engine->RunFrames(2, 1.0f / 60);
    for (const char* part : {"Button", "Toggle", "Slider", "Field", "TabAll", "TabNew", "Stepper", "Next",
                             "Spinner", "Locked", "List", "Toasts"})
        EXPECT_NE(eng::UiLayout::Shared().NodeOf(Find(root, part)), nullptr) << part << " is laid out";
    auto* list = Find(root, "List")->GetComponent<eng::ListView>();
    EXPECT_EQ(list->rowCount(), 10000);
    EXPECT_EQ(TextUnder("Clicks"), "Clicks: 0");

    const eng::UiNode* button = eng::UiLayout::Shared().NodeOf(Find(root, "Button"));
    ASSERT_NE(button, nullptr);
    // Layout rectangles and pointer input count y from opposite edges, so the button's centre is
    // flipped. On a screen 1080 high, a button at y 100 with height 40 has its centre at 120,
    // which becomes 960 for the input.
    const eng::Vec2 at{button->rect.x + button->rect.w / 2,
                       static_cast<float>(eng::Screen::height()) - (button->rect.y + button->rect.h / 2)};
    // Press and release fall in separate frames, so the button sees each of them; the count is
    // read after the release.
    input.Down(0, at);
    engine->RunFrames(1, 1.0f / 60);
    input.Up(0);
    engine->RunFrames(1, 1.0f / 60);
    EXPECT_EQ(TextUnder("Clicks"), "Clicks: 1");
    int clicks = 0;
    // Adds up the effect sources that are playing, so a sound started twice on two sources would
    // give 2.
    for (eng::AudioSource* s : AudioManager2::Instance()->audioSourcesSFX())
        clicks += s->isPlaying();
    EXPECT_EQ(clicks, 1) << "the click sound (the only effect of the gallery) plays once";
    bool toast = false;
    for (eng::Text* t : eng::FindObjectsByType<eng::Text>()) toast = toast || t->text == "Pressed 1×";
    EXPECT_TRUE(toast);
}

TEST_F(GalleryTemplate, AGalleryTemplateThatDoesNotLoadSaysWhyOnScreen) {
    test_support::ScratchFolder dir;
    std::filesystem::create_directories(dir / "ui");
    // Valid JSON with a number where "list" is expected, so the failure comes from reading the
    // field. The temporary stream closes at the end of the statement, which leaves the file
    // complete before BuildGallery reads it.
    std::ofstream(dir / "ui/gallery.json") << R"({"name": "G", "components": [{"type": "GalleryScreen", "list": 3}]})";
    eng::SetContentRoot(dir.path());
    // Without this, a gallery template cached by an earlier test could be used in place of the
    // broken one.
    eng::ClearTemplateCache();
    EXPECT_EQ(BuildGallery(), nullptr);
    const std::string shown = TextUnder("Message");
    EXPECT_NE(shown.find("The gallery cannot be shown"), std::string::npos) << shown;
    EXPECT_NE(shown.find("\"list\""), std::string::npos) << shown;
    // Puts the real content back and drops what was cached from the scratch folder, for tests that
    // run later in the same process. The checks above are EXPECTs, which do not leave the test, so
    // a failed one still gets here.
    eng::ClearTemplateCache();
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
}

TEST_F(GalleryTemplate, TheFrontEndReadersRefuseBadInput) {
    RegisterFrontendUiComponents();
    // Wraps the component under test in "Part". "Plain" has no components, so a reference to it
    // resolves to an object but fails where a certain component or a child box is wanted; the id
    // "gone" belongs to no object.
    auto tree = [](const std::string& component, const std::string& more = "") {
        return R"({"name": "Screen", "components": [{"type": "RectTransform"}], "children": [
          {"name": "Part", "id": "part", "components": [)" + component + R"(]},
          {"name": "Plain", "id": "plain"})" + more + "]}";
    };
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {tree(R"({"type": "ShowAnimation"})"), "needs a RectTransform before it"},
        {tree(R"({"type": "RectTransform"}, {"type": "ShowAnimation", "showAnimType": "SPIN"})"),
         "\"showAnimType\" must be one of ZOOM_IN"},
        {tree(R"({"type": "RectTransform"}, {"type": "ShowAnimation", "timeAnim": -1})"), "\"timeAnim\" must be 0 or more"},
        {tree(R"({"type": "CanvasHelper", "safeArea": {"ref": "plain"}})"), "\"safeArea\" must be a child box of the canvas"},
        {tree(R"({"type": "TabHeader", "text": {"ref": "plain"}})"), "\"text\" refers to an object without that component"},
        {tree(R"({"type": "TabHeader", "listObjActive": [{"ref": "gone"}]})"), "no object has the id \"gone\""},
        {tree(R"({"type": "CustomSelectOptionUI", "btnNext": {"ref": "plain"}})"), "\"btnNext\" refers to an object without"},
        {tree(R"({"type": "ImageScaleTick", "scale": 2})"), "\"scale\" must be [x, y]"},
        {tree(R"({"type": "ToastHolder", "where": "top"})"), "unknown field \"where\""},
        {tree(R"({"type": "CanvasScaleMatchModifier", "referenceSize": [0, "tall"]})"), "\"referenceSize\" must be [x, y]"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto tpl = eng::Template::ParseText(c.text, "ui/bad", &error);
        // Each text must parse. The refusal has to come from Instantiate, where the component
        // readers check their fields.
        ASSERT_TRUE(tpl) << error;
        eng::InstantiateResult r = eng::Instantiate(tpl, nullptr);
        EXPECT_EQ(r.object, nullptr) << c.text;
        // Compares only a part of the message, so the text around it may vary.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "wanted: " << c.error << "\n got: " << r.error;
    }
}

TEST(GalleryRows, AHeaderThenTwentySongsCountedFromOne) {
    const struct {
        int row;
        bool header;
        std::string starts;
    } cases[] = {{0, true, "Songs 1–20"},   {1, false, "Song 1 "},  {20, false, "Song 20 "},
                 {21, true, "Songs 21–40"}, {22, false, "Song 21 "}, {41, false, "Song 40 "},
                 {42, true, "Songs 41–60"}};
    for (const auto& c : cases) {
        EXPECT_EQ(GalleryRows::IsHeader(c.row), c.header) << c.row;
        // A result of 0 means the text begins with the expected words. The space after the number
        // keeps "Song 1 " from matching "Song 10".
        EXPECT_EQ(GalleryRows::Text(c.row).rfind(c.starts, 0), 0u) << c.row << ": " << GalleryRows::Text(c.row);
    }
}

}  // namespace
