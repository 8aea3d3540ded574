// UI templates: a screen of every UI component loads from its template and is wired as written;
// bad input gives an error that names what is wrong, and leaves no object behind.
#include <string>

#include "engine/object/scene.h"
#include "engine/template/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_animate.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/list_view.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_art.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

namespace {

using ui_test::UiTest;
using UiTemplate = UiTest;

// Parses the text as a template called "ui/test" and builds it under the parent. A parse failure
// and a build failure come back in the same shape, a null object with a message, so the tests need
// not know which step refused the text. The name given here is the one the bad-input test looks
// for in every message, so the two must change together.
eng::InstantiateResult Make(const std::string& text, eng::GameObject* parent) {
    std::string error;
    auto tpl = eng::Template::ParseText(text, "ui/test", &error);
    // Return before Instantiate, as there is no template to build from; the parser's message is
    // passed on unchanged.
    if (!tpl) return {nullptr, error};
    return eng::Instantiate(tpl, parent);
}

// Finds a component by its type and its object's name, searching from the root down. The first
// match wins, so two objects with the same name and component type in one template would hide one
// another. Several components on one object, as on "Rows", are told apart by T. The result is null
// when nothing matches, which one check below relies on to show that an object was not made.
template <class T>
T* On(eng::GameObject* root, const std::string& name) {
    for (T* c : root->GetComponentsInChildren<T>(true))
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

constexpr const char* kScreen = R"({"name": "Screen", "components": [
  {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  {"type": "Image", "sprite": {"picture": "Art/ui/panel"}, "imageType": "sliced"}],
 "children": [
  {"name": "Play", "id": "play", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [240, 80]},
     {"type": "Image", "sprite": {"picture": "Art/ui/button"}, "imageType": "sliced", "raycastTarget": true},
     {"type": "Button", "looks": "button", "interactable": false}],
   "children": [{"name": "Label", "components": [{"type": "RectTransform"},
     {"type": "Text", "text": "Play <color=#FF0000>now</color>", "fontSize": 30, "alignment": "lowerRight",
      "richText": false, "outline": 2}]}]},
  {"name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Image"},
     {"type": "Toggle", "isOn": true, "checkmark": {"ref": "mark"}}],
   "children": [{"name": "Mark", "id": "mark", "active": false, "components": [{"type": "RectTransform"},
     {"type": "Image", "sprite": {"picture": "Art/ui/check"}}]}]},
  {"name": "Volume", "components": [{"type": "RectTransform"}, {"type": "Image"},
     {"type": "Slider", "value": 0.25, "fillRect": {"ref": "fill"}, "handleRect": {"ref": "knob"}, "keyStep": 0.05}],
   "children": [{"name": "Fill", "id": "fill", "components": [{"type": "RectTransform"},
                  {"type": "Image", "sprite": {"picture": "Art/ui/bar-fill"}, "imageType": "filled",
                   "fillMethod": "vertical", "fillOrigin": "rightOrTop", "fillAmount": 3}]},
                {"name": "Knob", "id": "knob", "components": [{"type": "RectTransform"}]}]},
  {"name": "Search", "components": [{"type": "RectTransform"}, {"type": "Image"},
     {"type": "InputField", "text": "abc\u0007d", "characterLimit": 12, "textComponent": {"ref": "typed"},
      "placeholder": {"ref": "typed"}}],
   "children": [{"name": "Typed", "id": "typed", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Rows", "components": [
     {"type": "RectTransform", "anchoredPosition": [0, -200], "sizeDelta": [400, 300]},
     {"type": "Image", "raycastTarget": true}, {"type": "Mask"},
     {"type": "ScrollRect", "content": {"ref": "content"}, "inertia": false, "scrollSensitivity": 12},
     {"type": "ListView", "templates": [{"node": "row"}, {"node": "head"}], "jumpDuration": 0.5}],
   "children": [
     {"name": "Content", "id": "content", "components": [{"type": "RectTransform", "anchorMin": [0, 1],
        "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [0, 300]}]},
     {"name": "Row", "id": "row", "prefab": true, "components": [{"type": "RectTransform"}, {"type": "Image"}]},
     {"name": "Head", "id": "head", "prefab": true, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
  {"name": "Column", "components": [{"type": "RectTransform"},
     {"type": "VerticalLayoutGroup", "spacing": 4, "padding": {"left": 2, "top": 6}, "childAlignment": "middleCenter",
      "controlChildCrossSize": true},
     {"type": "ContentSizeFitter", "fitWidth": true, "fitHeight": false}]},
  {"name": "Grid", "components": [{"type": "RectTransform"},
     {"type": "GridLayoutGroup", "cellSize": [50, 60], "columns": 3, "padding": 5}]},
  {"name": "Spinner", "components": [{"type": "RectTransform"}, {"type": "Image"},
     {"type": "ImageAnimate", "spriteList": [{"frame": "Art/ui/spinner#0"}, {"frame": "Art/ui/spinner#4"}],
      "timeChange": 0.2, "isLoop": false}]}]})";

// Loads the whole screen once and looks up each component by object name. No frame runs until the
// list is reached, so the checks before it see the state that loading alone leaves, with no help
// from an update or a layout pass.
TEST_F(UiTemplate, AScreenOfEveryComponentLoadsWiredAsWritten) {
    eng::InstantiateResult r = Make(kScreen, canvas);
    // Stops the test here on failure, since everything below goes through this object; the
    // loader's message is printed as the reason.
    ASSERT_TRUE(r.object) << r.error;
    eng::GameObject* s = r.object;

    auto* panel = s->GetComponent<eng::Image>();
    EXPECT_EQ(panel->type, eng::ImageType::Sliced);
    // The template writes no "border" for the panel, so this number follows the picture and must
    // be updated if the picture's borders change.
    EXPECT_EQ(panel->sprite->border[0], 44);  // the art's own borders, at the art's scale
    EXPECT_FLOAT_EQ(panel->borderScale, eng::ui::kUiArtScale);

    auto* play = On<eng::Button>(s, "Play");
    ASSERT_TRUE(play);
    EXPECT_FALSE(play->IsInteractable());
    // The template names no pressed picture, only "looks": "button", so this sprite has to be
    // filled in without being written.
    EXPECT_EQ(play->pressedSprite, eng::ui::UiPicture("Art/ui/button-pressed"));
    auto* label = On<eng::Text>(s, "Label");
    EXPECT_EQ(label->alignment, eng::TextAnchor::LowerRight);
    EXPECT_FALSE(label->richText);
    EXPECT_EQ(label->outline, 2);

    auto* sound = On<eng::Toggle>(s, "Sound");
    EXPECT_TRUE(sound->isOn());
    ASSERT_TRUE(sound->checkmark);
    // The node is written with "active": false while the toggle has "isOn": true. The toggle's
    // state wins, and it does so before any frame has run.
    EXPECT_TRUE(sound->checkmark->activeSelf()) << "the mark shows the state it starts in";

    auto* volume = On<eng::Slider>(s, "Volume");
    EXPECT_FLOAT_EQ(volume->value(), 0.25f);
    EXPECT_FLOAT_EQ(volume->keyStep, 0.05f);
    // The template gives only an id, and the field ends up holding the RectTransform of the object
    // with that id. Comparing pointers shows that it is the object in this very tree.
    EXPECT_EQ(volume->fillRect.Get(), On<eng::RectTransform>(s, "Fill"));
    EXPECT_EQ(volume->handleRect.Get(), On<eng::RectTransform>(s, "Knob"));
    auto* fill = On<eng::Image>(s, "Fill");
    EXPECT_EQ(fill->type, eng::ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, eng::FillMethod::Vertical);
    EXPECT_EQ(fill->fillOrigin, eng::FillOrigin::RightOrTop);
    // Written as 3 and read back as 1: an amount above full is clamped, not refused as an error.
    EXPECT_FLOAT_EQ(fill->fillAmount, 1.0f);

    auto* search = On<eng::InputField>(s, "Search");
    // Five characters are written and four remain. The limit of 12 is not reached, so the missing
    // one was dropped for what it is and not for length.
    EXPECT_EQ(search->text(), "abcd") << "a control character is dropped, as when typed";
    EXPECT_EQ(search->characterLimit, 12u);

    auto* rows = On<eng::ListView>(s, "Rows");
    auto* scroll = On<eng::ScrollRect>(s, "Rows");
    EXPECT_TRUE(On<eng::Mask>(s, "Rows"));
    EXPECT_FALSE(scroll->inertia);
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 12);
    EXPECT_EQ(scroll->content.Get(), On<eng::RectTransform>(s, "Content"));
    ASSERT_EQ(rows->templates.size(), 2u);
    // Null is the wanted answer: "Row" is marked as a prefab, so it serves the list as a pattern
    // and is no object of the screen itself.
    EXPECT_EQ(On<eng::RectTransform>(s, "Row"), nullptr) << "cell templates are not made with the tree";
    // The number from cellTemplate is an index into "templates" as written: 0 is "row", with an
    // Image, and 1 is "head", with a Text. Rows 0, 10, 20 and so on take the second. The bind
    // function is left empty, so this list has to show its cells without one.
    rows->source = {.count = [] { return 1000; },
                    .rowHeight = [](int) { return 50.0f; },
                    .cellTemplate = [](int row) { return row % 10 == 0 ? 1 : 0; },
                    .bind = {}};
    // The source is set only after the tree was loaded, so the list is told to read it again, and
    // frames run before the cells are counted.
    rows->Reload();
    Frames(2);
    // Rows 0 to 5 cover 0 to 300; row 6 starts exactly at the lower edge and is not counted.
    EXPECT_EQ(rows->shownCells(), 6);  // six 50-unit rows fill the 300-unit view
    ASSERT_TRUE(rows->CellOf(0));
    // Row 0 gives 0 % 10 == 0, so index 1 and a Text; row 1 gives index 0 and an Image.
    EXPECT_TRUE(rows->CellOf(0)->GetComponent<eng::Text>()) << "row 0 from the second template";
    EXPECT_TRUE(rows->CellOf(1)->GetComponent<eng::Image>());

    auto* column = On<eng::VerticalLayoutGroup>(s, "Column");
    EXPECT_FLOAT_EQ(column->spacing, 4);
    EXPECT_FLOAT_EQ(column->padding.left, 2);
    EXPECT_FLOAT_EQ(column->padding.top, 6);
    // Padding written as an object sets just the sides it names; right was left out and stays 0.
    EXPECT_FLOAT_EQ(column->padding.right, 0);
    EXPECT_EQ(column->childAlignment, eng::TextAnchor::MiddleCenter);
    EXPECT_TRUE(column->controlChildCrossSize);
    auto* fitter = On<eng::ContentSizeFitter>(s, "Column");
    EXPECT_TRUE(fitter->fitWidth);
    EXPECT_FALSE(fitter->fitHeight);
    auto* grid = On<eng::GridLayoutGroup>(s, "Grid");
    EXPECT_EQ(grid->columns, 3);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 60);
    // Padding written as a single number reaches the bottom side too, unlike the object form used
    // by the column.
    EXPECT_FLOAT_EQ(grid->padding.bottom, 5);

    auto* spin = On<eng::ImageAnimate>(s, "Spinner");
    ASSERT_EQ(spin->spriteList.size(), 2u);
    // The part after # picks the frame within one picture. If it were ignored, both entries would
    // be the same sprite.
    EXPECT_NE(spin->spriteList[0], spin->spriteList[1]);
    EXPECT_FALSE(spin->isLoop);
}

// A tree around one component, or around a node.
std::string With(const std::string& component, const std::string& extraChild = "") {
    return R"({"name": "Screen", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Part", "id": "part", "components": [{"type": "RectTransform"}, )" + component + "]}" +
           (extraChild.empty() ? "" : ", " + extraChild) + "]}";
}

// Feeds one faulty template after another to the loader under the same canvas. Each must give no
// object and a message that holds the expected words and the template's name. Only a part of each
// message is compared, so the rest of its wording may change freely.
TEST_F(UiTemplate, BadInputGivesAClearErrorAndNoObject) {
    // Serves two cases: it has no RectTransform, so a slider's fillRect cannot refer to it, and it
    // is not marked as a prefab, so a list cannot take it as a cell template.
    const std::string plain = R"({"name": "Plain", "id": "plain"})";
    // A proper prefab node, so the case that uses it fails only because "templates" is an object
    // where a list is required.
    const std::string row = R"({"name": "Row", "id": "row", "prefab": true})";
    struct Case {
        std::string text;
        std::string error;  // a part of the message
    };
    // Each case is meant to have a single fault, since only one expected message is looked for.
    // Some depend on the art: the star must have no borders, the check must be too small for a
    // left border of 40, and the spinner must have no frame 9.
    const Case cases[] = {
        {With(R"({"type": "Image", "imageTyp": "sliced"})"), "unknown field \"imageTyp\""},
        {With(R"({"type": "Dropdown"})"), "Dropdown: unknown component type"},
        {With(R"({"type": "Text", "fontSize": "big"})"), "\"fontSize\" must be a whole number"},
        {With(R"({"type": "Text", "fontSize": 0})"), "\"fontSize\" must be 1..512"},
        {With(R"({"type": "Text", "alignment": "centre"})"), "\"alignment\" must be one of upperLeft"},
        {With(R"({"type": "Text", "text": {"text": "Texts/none"}})"), "missing text \"Texts/none\""},
        {With(R"({"type": "Image", "imageType": "stretched"})"), "must be one of simple, filled, sliced"},
        {With(R"({"type": "Image", "sprite": {"picture": "Art/ui/star"}, "imageType": "sliced"})"),
         "a sliced image needs a picture with borders"},
        {With(R"({"type": "Image", "sprite": {"picture": "Art/ui/none"}})"), "Art/ui/none"},
        {With(R"({"type": "Image", "sprite": {"picture": "Art/ui/check"}, "border": [40, 0, 0, 0]})"),
         "\"border\" must be [left, top, right, bottom] pixels inside the picture"},
        {With(R"({"type": "Image", "sprite": {"frame": "Art/ui/spinner#9"}})"), "no frame \"9\""},
        {With(R"({"type": "Image", "color": "red"})"), "\"color\" must be [r, g, b] or [r, g, b, a]"},
        {With(R"({"type": "Slider", "fillRect": {"ref": "nowhere"}})"), "no object has the id \"nowhere\""},
        {With(R"({"type": "Slider", "fillRect": {"ref": "plain"}})", plain),
         "\"fillRect\" refers to an object without that component"},
        {With(R"({"type": "Button", "looks": "shiny"})"), "\"looks\" must be \"button\""},
        {With(R"({"type": "Button", "onClick": "Open"})"), "unknown field \"onClick\""},
        {With(R"({"type": "Toggle", "isOn": 1})"), "\"isOn\" must be true or false"},
        {With(R"({"type": "InputField", "characterLimit": -1})"), "\"characterLimit\" must be 0"},
        {With(R"({"type": "ScrollRect", "decelerationRate": 2})"), "\"decelerationRate\" must be 0..1"},
        {With(R"({"type": "VerticalLayoutGroup", "padding": "wide"})"), "\"padding\" must be a number or"},
        {With(R"({"type": "HorizontalLayoutGroup", "padding": {"inside": 3}})"), "unknown field \"inside\""},
        {With(R"({"type": "GridLayoutGroup", "columns": -2})"), "\"columns\" must be 0"},
        {With(R"({"type": "ListView", "templates": {"node": "row"}})", row), "\"templates\" must be a list of cell templates"},
        {With(R"({"type": "ListView", "templates": [{"node": "plain"}]})", plain), "no prefab node has the id \"plain\""},
        {With(R"({"type": "ListView", "templates": [{"template": "ui/none"}]})"), "missing template \"ui/none\""},
        {With(R"({"type": "ImageAnimate", "spriteList": [{"picture": "Art/ui/star"}, 3]})"), "\"spriteList\" must be"},
        {With(R"({"type": "ImageAnimate", "timeChange": 0})"), "\"timeChange\" must be above 0"},
        {With(R"({"type": "Canvas", "referenceResolution": [540]})"), "\"referenceResolution\" must be [x, y]"},
        {With(R"({"type": "Mask", "soft": true})"), "unknown field \"soft\""},
    };
    // Taken before the first case and compared after the last, so the test does not depend on what
    // else the canvas holds.
    const size_t before = canvas->children().size();
    for (const Case& c : cases) {
        eng::InstantiateResult r = Make(c.text, canvas);
        // EXPECT and not ASSERT, so one wrong case does not hide the results of those after it;
        // the template text is printed to tell which case it was.
        EXPECT_EQ(r.object, nullptr) << c.text;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << "wanted: " << c.error << "\n got: " << r.error;
        EXPECT_NE(r.error.find("ui/test"), std::string::npos) << "names the template: " << r.error;
    }
    // A frame runs before the count, so it covers what remains once the engine has taken a turn
    // after the failures. The count is for all cases together: a difference shows that something
    // was left, but not by which case.
    Frames();
    EXPECT_EQ(canvas->children().size(), before) << "nothing of a failed screen is left";
}

}  // namespace
