// Pointer routing: the topmost element under a finger takes it, hidden ones take nothing,
// overlays block, a taken touch is no play touch, a drag is no click, and the keyboard reaches
// every widget.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

using eng::ui::Box;
using ui_test::UiTest;

namespace {

class Pointers : public UiTest {
protected:
    std::vector<std::string> clicks;
    eng::Button* Make(eng::GameObject* parent, const std::string& name, Box box) {
        eng::Button* b = eng::ui::MakeButton(parent, name, "", box);
        b->onClick.Connect(*b, [this, name] { clicks.push_back(name); });
        return b;
    }
    // Touches of the world seen in the last frame.
    int worldTouches() const { return eng::Input::touchCount(); }
};

TEST_F(Pointers, TheTopmostElementTakesThePointerByCanvasOrderThenHierarchy) {
    Make(canvas, "under", Box::TopLeft({100, 100}, {200, 100}));
    Make(canvas, "over", Box::TopLeft({150, 100}, {200, 100}));  // later sibling: drawn on top
    eng::GameObject* top = eng::CreateObject("TopCanvas");
    top->AddComponent<eng::Canvas>()->sortingOrder = 5;
    eng::GameObject* back = eng::CreateObject("BackCanvas");
    back->AddComponent<eng::Canvas>()->sortingOrder = -5;
    Make(top, "topCanvas", Box::TopLeft({500, 100}, {100, 100}));
    Make(canvas, "underTopCanvas", Box::TopLeft({500, 100}, {100, 100}));
    Make(back, "backCanvas", Box::TopLeft({100, 400}, {100, 100}));
    Frames();

    struct Case {
        float x, y;
        const char* want;  // nullptr: no click
    } cases[] = {
        {120, 150, "under"},     {200, 150, "over"},  // the overlap goes to the later sibling
        {550, 150, "topCanvas"}, {150, 450, "backCanvas"}, {50, 50, nullptr},
    };
    for (const Case& c : cases) {
        clicks.clear();
        Tap(0, c.x, c.y);
        if (c.want) {
            ASSERT_EQ(clicks.size(), 1u) << c.x << "," << c.y;
            EXPECT_EQ(clicks[0], c.want);
        } else {
            EXPECT_TRUE(clicks.empty());
        }
    }
}

TEST_F(Pointers, HiddenDisabledAndMaskedElementsTakeNothing) {
    eng::Button* under = Make(canvas, "under", Box::TopLeft({100, 100}, {300, 300}));
    eng::Button* hidden = Make(canvas, "hidden", Box::TopLeft({100, 100}, {300, 300}));
    hidden->gameObject().SetActive(false);
    eng::Button* off = Make(canvas, "off", Box::TopLeft({100, 100}, {300, 300}));
    off->SetEnabled(false);
    off->gameObject().GetComponent<eng::Image>()->SetEnabled(false);
    // A button in a masked box that ends at x 200: its part beyond the mask is not there.
    eng::GameObject* mask = eng::ui::Element(canvas, "Mask", Box::TopLeft({100, 500}, {100, 100}));
    mask->AddComponent<eng::Mask>();
    Make(mask, "masked", Box::TopLeft({0, 0}, {300, 100}));
    Frames();

    Tap(0, 200, 200);
    EXPECT_EQ(clicks, std::vector<std::string>{"under"});
    clicks.clear();
    Tap(0, 150, 550);
    Tap(0, 350, 550);  // outside the mask: nothing there takes it
    EXPECT_EQ(clicks, std::vector<std::string>{"masked"});
    under->SetInteractable(false);
    clicks.clear();
    Tap(0, 200, 200);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointers, AnOverlayBlocksWhatLiesUnderItAndATakenTouchIsNoPlayTouch) {
    Make(canvas, "button", Box::TopLeft({100, 100}, {200, 100}));
    Frames();
    // A touch on the button is the UI's; one beside it is play's.
    input.Down(0, At(150, 150)).Down(1, At(600, 900));
    Frames();
    EXPECT_EQ(worldTouches(), 1);
    EXPECT_EQ(eng::Input::GetTouch(0).fingerId, 1);
    EXPECT_TRUE(eng::Input::TouchClaimed(0));
    input.Up(0).Up(1);
    Frames(2);
    EXPECT_EQ(clicks.size(), 1u);
    clicks.clear();

    // A full-screen overlay with nothing to press still takes every touch.
    eng::GameObject* overlay = eng::ui::Element(canvas, "Overlay", Box::Fill());
    eng::ui::AddImage(overlay, {0, 0, 0, 0.5f})->raycastTarget = true;
    Frames();
    input.Down(0, At(150, 150)).Down(1, At(600, 900));
    Frames();
    EXPECT_EQ(worldTouches(), 0);
    input.Up(0).Up(1);
    Frames(2);
    EXPECT_TRUE(clicks.empty());
    // The touch stays taken while it moves, and ends with it.
    overlay->SetActive(false);
    Frames();
    input.Down(2, At(600, 900));
    Frames();
    EXPECT_EQ(worldTouches(), 1);
}

TEST_F(Pointers, APressThatTravelsIsADragNotAClick) {
    eng::ScrollRect* view = eng::ui::MakeScrollView(canvas, "List", Box::TopLeft({0, 0}, {720, 600}));
    view->content->SetSize(1, 3000);
    eng::Button* b = Make(&view->content->gameObject(), "row", Box::TopLeft({0, 0}, {720, 100}));
    Frames();
    struct Case {
        float travel;
        bool click;
    } cases[] = {{0, true}, {eng::kDragThreshold - 2, true}, {eng::kDragThreshold + 20, false}};
    for (const Case& c : cases) {
        clicks.clear();
        view->SetOffset({0, 0});
        Frames();
        input.Down(0, At(300, 50));
        Frames();
        EXPECT_TRUE(b->pressed());
        input.Move(0, At(300, 50 - c.travel));
        Frames();
        input.Up(0);
        Frames();
        EXPECT_FALSE(b->pressed());
        EXPECT_EQ(!clicks.empty(), c.click) << c.travel;
        EXPECT_EQ(view->offset().y > 0, !c.click) << c.travel;
    }
    // A press released off the button is no click either.
    clicks.clear();
    view->SetOffset({0, 0});
    Frames();
    Make(canvas, "other", Box::TopLeft({0, 1000}, {200, 100}));
    Frames();
    input.Down(0, At(100, 1050));
    Frames();
    input.Move(0, At(100, 1200));
    Frames();
    input.Up(0);
    Frames();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Pointers, ArrowsAndTabMoveAVisibleFocusAndEnterOrSpaceActivate) {
    // A 2 × 2 grid of buttons and a disabled one that focus skips.
    Make(canvas, "a", Box::TopLeft({100, 100}, {200, 100}));
    Make(canvas, "b", Box::TopLeft({400, 100}, {200, 100}));
    Make(canvas, "c", Box::TopLeft({100, 300}, {200, 100}));
    Make(canvas, "d", Box::TopLeft({400, 300}, {200, 100}));
    Make(canvas, "off", Box::TopLeft({100, 500}, {200, 100}))->SetInteractable(false);
    Frames();
    auto focused = [] {
        const eng::GameObject* g = eng::FocusedUiObject();
        return g ? g->name() : std::string("none");
    };
    EXPECT_EQ(focused(), "none");
    PressKey(eng::Key::DownArrow);  // the first key only shows the focus, on the first widget
    EXPECT_EQ(focused(), "a");
    struct Step {
        eng::Key key;
        const char* want;
    } steps[] = {{eng::Key::RightArrow, "b"}, {eng::Key::DownArrow, "d"}, {eng::Key::LeftArrow, "c"},
                 {eng::Key::DownArrow, "c"},  // nothing interactable below
                 {eng::Key::UpArrow, "a"},    {eng::Key::Tab, "b"},       {eng::Key::Tab, "c"},
                 {eng::Key::Tab, "d"},        {eng::Key::Tab, "a"}};
    for (const Step& s : steps) {
        PressKey(s.key);
        EXPECT_EQ(focused(), s.want);
    }
    PressKey(eng::Key::Return);
    PressKey(eng::Key::Space);
    EXPECT_EQ(clicks, (std::vector<std::string>{"a", "a"}));
}

// A panel over the screen: the arrows and Tab keep the focus on the panel, a focus left under
// it starts again on the panel, and Enter does not press the covered widget.
TEST_F(Pointers, TheFocusStaysOnAPanelOverTheScreen) {
    eng::Button* behind = Make(canvas, "behind", Box::TopLeft({500, 100}, {150, 100}));
    eng::GameObject* panel = eng::ui::Element(canvas, "Panel", Box::Fill());
    eng::ui::AddImage(panel, {0, 0, 0, 0.5f})->raycastTarget = true;
    Make(panel, "top", Box::TopLeft({200, 400}, {300, 100}));
    Make(panel, "bottom", Box::TopLeft({200, 600}, {300, 100}));
    panel->SetActive(false);
    Frames();
    auto focused = [] {
        const eng::GameObject* g = eng::FocusedUiObject();
        return g ? g->name() : std::string("none");
    };
    eng::SetFocus(behind);
    panel->SetActive(true);
    Frames();
    struct Step {
        eng::Key key;
        const char* want;
    } steps[] = {{eng::Key::LeftArrow, "top"},   {eng::Key::DownArrow, "bottom"},
                 {eng::Key::DownArrow, "bottom"}, {eng::Key::UpArrow, "top"},
                 {eng::Key::UpArrow, "top"},      {eng::Key::RightArrow, "top"},
                 {eng::Key::Tab, "bottom"},       {eng::Key::Tab, "top"}};
    for (const Step& s : steps) {
        PressKey(s.key);
        EXPECT_EQ(focused(), s.want) << static_cast<int>(s.key);
    }
    eng::SetFocus(behind);
    PressKey(eng::Key::Return);
    EXPECT_TRUE(clicks.empty()) << "the covered button is not pressed";
    panel->SetActive(false);
    Frames();
    PressKey(eng::Key::Return);
    EXPECT_EQ(clicks, (std::vector<std::string>{"behind"}));
}

// A widget holding its input (a screen just opened under a busy finger): presses, clicks and
// Enter do nothing for the time given, and it works as before afterwards.
TEST_F(Pointers, AWidgetHoldingItsInputTakesNothingUntilTheHoldRunsOut) {
    eng::Button* b = Make(canvas, "held", Box::TopLeft({100, 100}, {200, 100}));
    Frames();
    b->HoldInput(0.5f);
    Tap(0, 150, 150);
    EXPECT_TRUE(eng::Input::TouchClaimed(0) || eng::Input::touchCount() == 0) << "no play touch either";
    eng::SetFocus(b);
    input.KeyDown(eng::Key::Return);
    Frames();
    input.KeyUp(eng::Key::Return);
    Frames();
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(b->InputHeld());
    // A finger that went down during the hold does not click once it has run out.
    input.Down(1, At(150, 150));
    Frames();
    Frames(30);
    EXPECT_FALSE(b->InputHeld());
    input.Up(1);
    Frames(2);
    EXPECT_TRUE(clicks.empty());
    Tap(2, 150, 150);
    EXPECT_EQ(clicks, (std::vector<std::string>{"held"}));
}

}  // namespace
