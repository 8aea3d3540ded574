// The dialogue box component: what it draws as a line types, the text wrapping, and closing
// when its object is switched off or destroyed.
#include "frontend/dialog.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"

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
    eng::Engine engine;
    Dialog* box = Dialog::Make(nullptr, "Box", {});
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

}  // namespace
