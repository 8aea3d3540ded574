// A binding component's reader made from its table of parts: every part is filled from the
// template, and a part missing, misspelt or naming an object without its component is an error
// with no object left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/template/template.h"
#include "engine/ui/binding.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "engine/base/log.h"
#include "ui_fixture.h"

namespace {

// One field of each kind a table of parts can name here: references to two component types, a
// reference to a plain object, and a list of references.
class Bound : public eng::Component {
public:
    eng::Ref<eng::Button> ok;
    eng::Ref<eng::Text> title;
    eng::Ref<eng::GameObject> card;
    std::vector<eng::Ref<eng::GameObject>> steps;
};

class Binding : public ui_test::UiTest {
protected:
    void SetUp() override {
        // The base fixture goes first, as the tests need its canvas. This runs before each test,
        // so the same type name is registered again every time.
        UiTest::SetUp();
        eng::ui::RegisterBinding<Bound>("Bound", {{"ok", &Bound::ok},
                                                  {"title", &Bound::title},
                                                  {"card", &Bound::card},
                                                  {"steps", &Bound::steps}});
    }
    // The screen with the binding's fields as given.
    static std::string Screen(const std::string& fields) {
        // The fields are spliced in right after the type's value, inside the same JSON object, so
        // a non-empty string has to begin with a comma. References go by "id", which differs from
        // "name" in case; that lets a test tell which object was found.
        return R"({"name": "Screen", "components": [{"type": "RectTransform"}, {"type": "Bound")" + fields + R"(}],
          "children": [
            {"name": "Ok", "id": "ok", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Title", "id": "title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Hi"}]},
            {"name": "Card", "id": "card", "components": [{"type": "RectTransform"}]},
            {"name": "One", "id": "one"}, {"name": "Two", "id": "two"}]})";
    }
    static constexpr const char* kAll =
        R"(, "ok": {"ref": "ok"}, "title": {"ref": "title"}, "card": {"ref": "card"}, "steps": [{"ref": "one"}, {"ref": "two"}])";
};

TEST_F(Binding, FillsEveryPartFromTheTemplate) {
    std::string error;
    // Parsing does not check the binding's parts; the references are resolved by Instantiate.
    auto tpl = eng::Template::ParseText(Screen(kAll), "ui/bound", &error);
    ASSERT_TRUE(tpl) << error;
    eng::InstantiateResult r = eng::Instantiate(tpl, canvas);
    ASSERT_TRUE(r.object) << r.error;
    Bound* b = r.object->GetComponent<Bound>();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ok->gameObject().name(), "Ok");
    EXPECT_EQ(b->title->text, "Hi");
    EXPECT_EQ(b->card->name(), "Card");
    // The size is asserted before the list is indexed below; the order of the template is kept, so
    // index 1 is "Two".
    ASSERT_EQ(b->steps.size(), 2u);
    EXPECT_EQ(b->steps[1]->name(), "Two");

    int clicks = 0;
    eng::ui::OnClick(b->ok, *b, [&] { ++clicks; });
    // Press runs the handler at once, with no pointer and no frame in between.
    b->ok->Press();
    EXPECT_EQ(clicks, 1);
    eng::ui::Show(b->card, false);
    EXPECT_FALSE(b->card->activeSelf());
    eng::ui::SetText(b->title, "Bye");
    EXPECT_EQ(b->title->text, "Bye");
}

TEST_F(Binding, AMissingMisspeltOrWrongPartIsAnError) {
    struct Case {
        std::string fields;
        // A piece of the expected error. In order, the rows leave out a part, add an unknown one
        // to a complete set, point a button at the card, which has no Button, and name an id that
        // does not exist.
        const char* message;
    } cases[] = {
        {R"(, "title": {"ref": "title"}, "card": {"ref": "card"}, "steps": [])", "\"ok\" is missing"},
        {std::string(kAll) + R"(, "okk": {"ref": "ok"})", "unknown field \"okk\""},
        {R"(, "ok": {"ref": "card"}, "title": {"ref": "title"}, "card": {"ref": "card"}, "steps": [])",
         "refers to an object without that component"},
        {R"(, "ok": {"ref": "ok"}, "title": {"ref": "title"}, "card": {"ref": "nowhere"}, "steps": [])", "nowhere"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto tpl = eng::Template::ParseText(Screen(c.fields), "ui/bound", &error);
        // Even the faulty bindings parse, so the error looked for below comes from Instantiate.
        ASSERT_TRUE(tpl) << error;
        eng::LogCapture log;
        eng::InstantiateResult r = eng::Instantiate(tpl, canvas);
        // A frame passes before the children are counted, so that removals put off to the frame
        // are done. The canvas is shared by all rows, and a leftover would also fail the next
        // ones.
        Frames();
        EXPECT_EQ(r.object, nullptr) << c.fields;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_EQ(canvas->children().size(), 0u) << "nothing left behind";
    }
}

TEST_F(Binding, AScreenThatDoesNotLoadGivesNoBindingAndSaysWhy) {
    std::string error;
    eng::LogCapture log;
    // The failure is told in three ways: a null result, the error text, and a log line with the
    // screen's path.
    EXPECT_EQ(eng::ui::InstantiateBinding<Bound>("ui/no-such-screen", canvas, &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("ui/no-such-screen"));
}

}  // namespace
