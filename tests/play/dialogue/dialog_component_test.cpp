// The dialogue box component: what it draws as a line types, the text wrapping, and closing
// when its object is switched off or destroyed.
#include "frontend/dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "support/scratch_folder.h"
#include "support/template_checks.h"

namespace {

constexpr float kDt = 0.125f;

TEST(WrapDialogueText, BreaksAtTheLastSpaceThatFitsAndKeepsTagsAndLength) {
    // The headless metric: a character is half the font size wide (10 units at size 20).
    struct Case {
        const char* text;
        float width;
        const char* wrapped;
    };
    const Case cases[] = {
        {"one two three", 100, "one two\nthree"},
        {"one two three", 0, "one two three"},          // no width: as it is
        {"<color=#ff0000>one two</color> three", 100, "<color=#ff0000>one two</color>\nthree"},
        {"averyveryverylongword next", 50, "averyveryverylongword\nnext"},  // a long word stays whole
        {"ab\ncd ef gh", 50, "ab\ncd ef\ngh"},          // an own line break starts a new line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string out = WrapDialogueText(c.text, c.width, 20);
        EXPECT_EQ(out, c.wrapped);
        EXPECT_EQ(out.size(), std::string(c.text).size());
    }
}

class DialogBox : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDialogReaders();
        box = Dialog::Make(nullptr, "Box", {});
        ASSERT_TRUE(box);
    }
    eng::Engine engine;
    Dialog* box = nullptr;
    eng::Text& text() { return *box->dialogText.Get(); }
};

TEST_F(DialogBox, IsMadeHiddenAndShowsTheSpeakersPortraitAndTheTypedText) {
    EXPECT_FALSE(box->gameObject().activeSelf());
    box->dialogTextAsset = ":dad:hello there friend\n:bf:hi!";
    box->textWidth = 130;  // "hello there" fits in 13 characters of font size 20
    text().fontSize = 20;
    int done = 0;
    box->Load("maps/nothingDialogue", [&] { ++done; });
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_TRUE(box->opPlayer->activeSelf());
    EXPECT_FALSE(box->myPlayer->activeSelf());
    engine.RunFrames(9, kDt);  // 18 units take 0.9 s
    EXPECT_EQ(text().text, "hello there\nfriend");
    box->Skip();
    EXPECT_TRUE(box->myPlayer->activeSelf());
    EXPECT_FALSE(box->opPlayer->activeSelf());
    box->gameObject().SetActive(false);  // switched off mid-line: closed, called back once
    EXPECT_EQ(done, 1);
    box->gameObject().SetActive(true);
    box->gameObject().SetActive(false);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogBox, DestroyedWithItsSceneItDoesNotCallBack) {
    box->dialogTextAsset = ":dad:still talking";
    int done = 0;
    box->Load("", [&] { ++done; });
    engine.Frame(kDt);
    eng::SceneManager::RegisterScene("next", nullptr);
    eng::SceneManager::LoadScene("next");
    engine.Frame(kDt);
    EXPECT_EQ(done, 0);
}

// The box's template is content like any other: a stage whose box cannot be made gives no object
// and says why.
TEST_F(DialogBox, AStageNodeWhoseBoxTemplateLacksAPartGivesNoObject) {
    test_support::ScratchFolder dir;
    std::filesystem::create_directories(dir / "ui");
    std::filesystem::create_directories(dir / "maps");
    std::ofstream(dir / "ui/dialogue-box.json") << R"({"name": "Canvas",
        "components": [{"type": "DialogParts", "panel": {"ref": "panel"}}],
        "children": [{"name": "DialoguePanel", "id": "panel", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]})";
    std::ofstream(dir / "maps/talk.json") << R"({"name": "Stage",
        "children": [{"name": "StartDialogue", "components": [{"type": "Dialog"}]}]})";
    eng::SetContentRoot(dir.path());
    eng::ClearTemplateCache();
    test_support::ExpectNoObject(engine, "maps/talk", "the dialogue box: ");
    test_support::ExpectNoObject(engine, "maps/talk", "\"opBadge\" is missing");
    eng::ClearTemplateCache();
    eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
}

}  // namespace
