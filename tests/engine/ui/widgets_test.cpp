// Widgets: slider, toggle, text field, scroll view with inertia and wheel, the recycling list.
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/widgets.h"
#include "engine/ui/layout.h"
#include "ui_fixture.h"

using eng::ui::Box;
using ui_test::UiTest;

namespace {

using Widgets = UiTest;

TEST_F(Widgets, ASliderFollowsPressAndDragAndCanBeSetSilently) {
    eng::Slider* s = eng::ui::MakeSlider(canvas, "Slider", Box::TopLeft({100, 100}, {400, 40}));
    std::vector<float> seen;
    s->onValueChanged.Connect(*s, [&](float v) { seen.push_back(v); });
    Frames();
    // The knob's centre travels the slider less half a knob at each end: the value is the
    // pointer's share of that stretch, so the knob stays under the pointer.
    const eng::PixelRect knob = eng::UiLayout::Shared().NodeOf(&s->handleRect->gameObject())->rect;
    const float from = 100 + knob.w / 2, along = 400 - knob.w;
    EXPECT_GT(knob.w, 10.0f);
    input.Down(0, At(from + 0.25f * along, 120));  // a quarter of the way
    Frames();
    EXPECT_NEAR(s->value(), 0.25f, 1e-3f);
    input.Move(0, At(from + 0.75f * along, 130));
    Frames();
    EXPECT_NEAR(s->value(), 0.75f, 1e-3f);
    input.Move(0, At(900, 130));  // past the end: clamped
    Frames();
    input.Up(0);
    Frames();
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    ASSERT_EQ(seen.size(), 3u);
    s->SetValueWithoutNotify(0.5f);
    EXPECT_EQ(seen.size(), 3u);
    // The fill reaches the value once laid out.
    Frames();
    EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, 0.5f);
}

TEST_F(Widgets, AToggleFlipsOnClickAndShowsItsMark) {
    eng::Toggle* t = eng::ui::MakeToggle(canvas, "Toggle", "Sound", Box::TopLeft({100, 100}, {300, 50}));
    std::vector<bool> seen;
    t->onValueChanged.Connect(*t, [&](bool on) { seen.push_back(on); });
    Frames();
    Tap(0, 120, 120);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(t->checkmark->activeSelf());
    Tap(0, 120, 120);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(seen.size(), 2u);
}

class Field : public UiTest {
protected:
    eng::InputField* f = nullptr;
    std::vector<std::string> changes, submits;
    void SetUp() override {
        UiTest::SetUp();
        f = eng::ui::MakeInputField(canvas, "Search", "Search", Box::TopLeft({100, 100}, {400, 60}));
        f->onValueChanged.Connect(*f, [this](const std::string& s) { changes.push_back(s); });
        f->onSubmit.Connect(*f, [this](const std::string& s) { submits.push_back(s); });
        Frames();
        Tap(0, 200, 130);  // starts editing
        Frames();
    }
    void Key(eng::Key k) {
        input.KeyDown(k);
        Frames();
        input.KeyUp(k);
        Frames();
    }
};

TEST_F(Field, TypedAndPastedUtf8GoesInAtTheCaretWhichStepsByCodePoints) {
    ASSERT_TRUE(f->editing());
    input.Type("héllo");
    Frames();
    EXPECT_EQ(f->text(), "héllo");
    EXPECT_EQ(f->caret(), f->text().size());
    Key(eng::Key::Home);
    Key(eng::Key::RightArrow);
    Key(eng::Key::RightArrow);  // past "hé": 3 bytes
    EXPECT_EQ(f->caret(), 3u);
    Key(eng::Key::Backspace);  // removes the whole "é"
    EXPECT_EQ(f->text(), "hllo");
    input.Type("ü\n\t歌");  // a paste with line breaks and tabs: those are dropped
    Frames();
    EXPECT_EQ(f->text(), "hü歌llo");
    Key(eng::Key::End);
    Key(eng::Key::Delete);  // nothing after the caret
    EXPECT_EQ(f->text(), "hü歌llo");
    EXPECT_FALSE(f->placeholder->activeSelf());
    EXPECT_TRUE(f->caretRect->gameObject().activeSelf());
    Key(eng::Key::Return);
    EXPECT_EQ(submits, std::vector<std::string>{"hü歌llo"});
    EXPECT_FALSE(f->editing());
    EXPECT_EQ(changes.back(), "hü歌llo");
}

TEST_F(Field, BrokenBytesAndTheLimitAreKeptOutAndKeysDoNotMoveTheFocusWhileEditing) {
    f->characterLimit = 4;
    input.Type(std::string("ab\xC3") + "\xFF" + "cdé");
    Frames();
    EXPECT_EQ(f->text(), "abcd");
    Key(eng::Key::LeftArrow);  // moves the caret, not the focus
    EXPECT_EQ(eng::FocusedSelectable(), f);
    EXPECT_EQ(f->caret(), 3u);
    Key(eng::Key::Escape);
    EXPECT_FALSE(f->editing());
    input.Type("x");  // not editing: nothing goes in
    Frames();
    EXPECT_EQ(f->text(), "abcd");
    // Rich-text tags typed in stay as typed.
    f->SetText("<color=#ff0000>x</color>");
    Frames();
    EXPECT_FALSE(f->textComponent->richText);
}

class Scrolling : public UiTest {
protected:
    eng::ScrollRect* view = nullptr;
    void SetUp() override {
        UiTest::SetUp();
        view = eng::ui::MakeScrollView(canvas, "View", Box::TopLeft({0, 100}, {720, 500}));
        view->content->SetSize(1, 2500);  // 2000 units to scroll
        Frames();
    }
    void Drag(float dy, int frames) {
        input.Down(0, At(300, 400));
        Frames();
        for (int i = 1; i <= frames; ++i) {
            input.Move(0, At(300, 400 - dy * static_cast<float>(i) / static_cast<float>(frames)));
            Frames();
        }
        input.Up(0);
        Frames();
    }
};

TEST_F(Scrolling, ADragGlidesOnSlowsDownAndStopsAtTheEnds) {
    Drag(200, 10);  // 20 units a frame at 60 frames a second: 1200 units a second
    const float released = view->offset().y;
    EXPECT_NEAR(released, 200, 25);
    EXPECT_GT(view->velocity().y, 600);
    const float v0 = view->velocity().y;
    Frames(30);  // half a second later
    EXPECT_GT(view->offset().y, released + 100);
    EXPECT_LT(view->velocity().y, v0 * 0.5f);
    Frames(600);
    EXPECT_EQ(view->velocity().y, 0);
    const float rest = view->offset().y;
    Frames(10);
    EXPECT_EQ(view->offset().y, rest);

    // A long fling ends exactly at the bottom; dragging past the top ends at the top.
    Drag(1500, 5);
    Frames(600);
    EXPECT_FLOAT_EQ(view->offset().y, 2000);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 0);
    Drag(-3000, 5);
    EXPECT_FLOAT_EQ(view->offset().y, 0);
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition(), 1);
    EXPECT_EQ(view->velocity().y, 0);
}

TEST_F(Scrolling, TheWheelStepsAndTheNormalisedPositionIsClampedAndReported) {
    std::vector<eng::Vec2> seen;
    view->onValueChanged.Connect(*view, [&](eng::Vec2 p) { seen.push_back(p); });
    input.MouseMove(At(300, 300)).Wheel({0, -3});  // towards the player: further down
    Frames();
    EXPECT_FLOAT_EQ(view->offset().y, 3 * view->scrollSensitivity);
    input.Wheel({0, 10});
    Frames();
    EXPECT_FLOAT_EQ(view->offset().y, 0);
    input.MouseMove(At(300, 800)).Wheel({0, -3});  // not over the view
    Frames();
    EXPECT_FLOAT_EQ(view->offset().y, 0);
    EXPECT_EQ(seen.size(), 2u);
    view->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(view->offset().y, 1500);
    view->SetVerticalNormalizedPosition(-2);
    EXPECT_FLOAT_EQ(view->offset().y, 2000);
    // Content shorter than the view does not scroll.
    view->content->SetSize(1, 100);
    view->SetOffset({0, 50});
    EXPECT_FLOAT_EQ(view->offset().y, 0);
}

class List : public UiTest {
protected:
    static constexpr int kRows = 10000;
    eng::ScrollRect* view = nullptr;
    eng::ListView* list = nullptr;
    std::vector<int> bound;  // the row each bind call was for
    void SetUp() override {
        UiTest::SetUp();
        view = eng::ui::MakeScrollView(canvas, "Songs", Box::TopLeft({0, 100}, {720, 400}));
        list = view->gameObject().AddComponent<eng::ListView>();
        list->source = {.count = [] { return kRows; },
                        .rowHeight = [](int row) { return row % 10 == 0 ? 60.0f : 40.0f; },
                        .cellTemplate = [](int row) { return row % 10 == 0 ? 1 : 0; },
                        .bind = [this](eng::GameObject& cell, int row) {
                            bound.push_back(row);
                            cell.SetName("row" + std::to_string(row));
                        }};
        for (int kind = 0; kind < 2; ++kind)
            list->templates.push_back([kind](eng::GameObject* parent) {
                eng::GameObject* g = eng::CreateObject(kind ? "header" : "cell", parent);
                eng::ui::SetBox(g, Box::Fill());
                return g;
            });
        list->Reload();
        Frames();
    }
};

TEST_F(List, TenThousandRowsMakeOnlyTheCellsOnScreenAndReuseThem) {
    // Rows 0..9 are 60 + 9 × 40 = 420 tall: the 400 view shows rows 0..9.
    EXPECT_EQ(list->rowCount(), kRows);
    EXPECT_FLOAT_EQ(view->maxOffset().y, 1000 * 420.0f - 400);
    EXPECT_EQ(list->shownCells(), 10);
    const int firstMade = list->createdCells();
    EXPECT_EQ(firstMade, 10);
    // Scroll through a few thousand rows in steps: cells are reused, never more than one row
    // beyond what shows is made.
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        view->SetOffset({0, view->offset().y + 137.0f});
        Frames();
        most = std::max(most, list->shownCells());
        const int first = list->FirstVisibleIndex();
        ASSERT_NE(list->CellOf(first), nullptr);
        EXPECT_EQ(list->CellOf(first)->name(), "row" + std::to_string(first));
    }
    EXPECT_LE(list->createdCells(), most + 1);
    EXPECT_LE(most, 12);
    // The cell of a row is placed at the row's top in the content.
    const int first = list->FirstVisibleIndex();
    EXPECT_FLOAT_EQ(-list->CellOf(first)->GetComponent<eng::RectTransform>()->anchoredPosition.y,
                    list->RowTop(first));
    EXPECT_EQ(list->CellOf(first)->name().rfind("row", 0), 0u);
}

TEST_F(List, JumpsLandOnTheRowAtOnceOrByATweenAndStopAtTheEnd) {
    std::vector<float> scrolled;
    list->onScrollChanged.Connect(*list, [&](float y) { scrolled.push_back(y); });
    struct Case {
        int row;
        float top;
    } cases[] = {{10, 420}, {25, 840 + 60 + 4 * 40}, {0, 0}, {kRows - 1, 1000 * 420.0f - 400},
                 {kRows + 50, 1000 * 420.0f - 400}, {-5, 0}};
    for (const Case& c : cases) {
        list->JumpTo(c.row);
        Frames();
        EXPECT_FLOAT_EQ(view->offset().y, c.top) << c.row;
    }
    list->JumpTo(20, true);
    Frames(3);
    EXPECT_GT(view->offset().y, 0);
    EXPECT_LT(view->offset().y, 840);
    Frames(30);
    EXPECT_FLOAT_EQ(view->offset().y, 840);
    EXPECT_EQ(list->FirstVisibleIndex(), 20);
    EXPECT_FALSE(scrolled.empty());
    EXPECT_FLOAT_EQ(scrolled.back(), 840);
}

TEST_F(List, AReloadWithFewerRowsRebindsAndClamps) {
    list->JumpTo(5000);
    Frames();
    int rows = 3;
    list->source.count = [&] { return rows; };
    bound.clear();
    list->Reload();
    Frames();
    EXPECT_FLOAT_EQ(view->offset().y, 0);
    EXPECT_EQ(list->shownCells(), 3);
    EXPECT_EQ(bound, (std::vector<int>{0, 1, 2}));
    rows = 0;
    list->Reload();
    Frames();
    EXPECT_EQ(list->shownCells(), 0);
    EXPECT_EQ(list->FirstVisibleIndex(), 0);
}

// Up and Down go a row at a time to the widget at the same place in the next row, past rows with
// nothing to focus and past the rows on screen (each is scrolled into view whole); past the
// first row the focus leaves the list for the widget above it.
TEST_F(List, UpAndDownMoveTheFocusRowByRowAndScrollEachRowIntoView) {
    eng::Button* above = eng::ui::MakeButton(canvas, "Above", "", Box::TopLeft({0, 540}, {200, 60}));
    eng::ScrollRect* rowsView = eng::ui::MakeScrollView(canvas, "Rows", Box::TopLeft({0, 640}, {720, 400}));
    auto* rows = rowsView->gameObject().AddComponent<eng::ListView>();
    // Rows of 40 with a left and a right button; every tenth row is a header without any.
    rows->source = {.count = [] { return 100; },
                    .rowHeight = [](int) { return 40.0f; },
                    .cellTemplate = [](int row) { return row % 10 == 0 ? 1 : 0; },
                    .bind = [](eng::GameObject& cell, int row) { cell.SetName("row" + std::to_string(row)); }};
    for (int kind = 0; kind < 2; ++kind)
        rows->templates.push_back([kind](eng::GameObject* parent) {
            eng::GameObject* g = eng::CreateObject("cell", parent);
            eng::ui::SetBox(g, Box::Fill());
            if (kind == 0) {
                eng::ui::MakeButton(g, "Left", "", Box::TopLeft({0, 5}, {300, 30}));
                eng::ui::MakeButton(g, "Right", "", Box::TopLeft({400, 5}, {300, 30}));
            }
            return g;
        });
    rows->Reload();
    Frames();
    auto focused = [] {
        const eng::GameObject* g = eng::FocusedUiObject();
        return !g ? std::string("none") : g->parent() && g->parent()->name() != "Canvas"
                                              ? g->parent()->name() + "/" + g->name()
                                              : g->name();
    };
    auto shownWhole = [&](int row) {
        const float y = rowsView->offset().y;
        return rows->RowTop(row) >= y - 0.01f && rows->RowTop(row + 1) <= y + 400.01f;
    };

    eng::SetFocus(above);
    PressKey(eng::Key::DownArrow);
    EXPECT_EQ(focused(), "row1/Left") << "row 0 has nothing to focus";
    PressKey(eng::Key::RightArrow);
    EXPECT_EQ(focused(), "row1/Right");
    for (int row : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) {
        PressKey(eng::Key::DownArrow);
        EXPECT_EQ(focused(), "row" + std::to_string(row) + "/Right");
        EXPECT_TRUE(shownWhole(row)) << row;
    }
    EXPECT_GT(rows->FirstVisibleIndex(), 4) << "the rows below the first screen came into view";
    for (int row : {13, 12, 11, 9}) {
        PressKey(eng::Key::UpArrow);
        EXPECT_EQ(focused(), "row" + std::to_string(row) + "/Right");
        EXPECT_TRUE(shownWhole(row)) << row;
    }
    for (int i = 0; i < 8; ++i) PressKey(eng::Key::UpArrow);
    EXPECT_EQ(focused(), "row1/Right");
    PressKey(eng::Key::UpArrow);
    EXPECT_EQ(focused(), "Above");
    EXPECT_FLOAT_EQ(rowsView->offset().y, 0) << "the header row came into view on the way out";
}

}  // namespace
