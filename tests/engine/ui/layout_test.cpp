// Layout: groups and size fitters, text measuring, colour tags, nine-slice pictures, masks and
// the focus frame, all read from the one layout that drawing and hit testing share.
#include <string>
#include <vector>

#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"
#include "ui_fixture.h"

using eng::PixelRect;
using eng::TextAnchor;
using eng::ui::Box;
using ui_test::UiTest;

namespace {

class Layout : public UiTest {
protected:
    eng::DrawList list;
    // The screen box of an object, as drawing and hit testing see it.
    PixelRect RectOf(const eng::GameObject* g) {
        // The list is built anew on each call, so changes made since the last build are seen. That
        // also replaces the commands a test may have read before.
        list.Build();
        const eng::UiNode* n = list.layout().NodeOf(g);
        EXPECT_NE(n, nullptr);
        // A failed EXPECT does not stop the test, so a missing node gives an empty box here
        // instead of a null access.
        return n ? n->rect : PixelRect{};
    }
    // Makes one child per size, in order. The centred position is just a start: a layout group on
    // the parent places the children itself.
    std::vector<eng::GameObject*> Children(eng::GameObject* parent, std::vector<eng::Vec2> sizes) {
        std::vector<eng::GameObject*> out;
        for (eng::Vec2 s : sizes) out.push_back(eng::ui::Element(parent, "child", Box::Centre({0, 0}, s)));
        return out;
    }
};

void ExpectRect(const PixelRect& r, PixelRect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.w, want.w, 1e-3f) << what;
    EXPECT_NEAR(r.h, want.h, 1e-3f) << what;
}

TEST_F(Layout, GroupsPlaceChildrenWithSpacingPaddingAndAlignment) {
    struct Case {
        const char* name;
        int kind;  // 0 vertical, 1 horizontal, 2 grid of 2 columns
        TextAnchor align;
        bool stretch;
        // With the padding off, the inside runs from 110 to 390, 280 each way. Middle centre: the
        // column is 40 + 5 + 20 = 65 high, so it starts at 110 + (280 - 65) / 2 = 217.5, and each
        // child is centred by its own width, 110 + (280 - 50) / 2 = 225. Grid upper centre: a row
        // is 60 + 5 + 60 = 125 wide and starts at 187.5; the lone third cell stays in the first
        // column and is not centred by itself.
        std::vector<PixelRect> want;  // group at (100, 100), 300 × 300, padding 10, spacing 5
    } cases[] = {
        {"vertical upper left", 0, TextAnchor::UpperLeft, false,
         {{110, 110, 50, 40}, {110, 155, 80, 20}}},
        {"vertical middle centre", 0, TextAnchor::MiddleCenter, false,
         {{225, 217.5f, 50, 40}, {210, 262.5f, 80, 20}}},
        {"vertical lower right", 0, TextAnchor::LowerRight, false,
         {{340, 325, 50, 40}, {310, 370, 80, 20}}},
        {"vertical stretched", 0, TextAnchor::UpperLeft, true,
         {{110, 110, 280, 40}, {110, 155, 280, 20}}},
        {"horizontal upper left", 1, TextAnchor::UpperLeft, false,
         {{110, 110, 50, 40}, {165, 110, 80, 20}}},
        {"horizontal middle right", 1, TextAnchor::MiddleRight, false,
         {{255, 230, 50, 40}, {310, 240, 80, 20}}},
        {"grid upper left", 2, TextAnchor::UpperLeft, false,
         {{110, 110, 60, 30}, {175, 110, 60, 30}, {110, 145, 60, 30}}},
        {"grid upper centre", 2, TextAnchor::UpperCenter, false,
         {{187.5f, 110, 60, 30}, {252.5f, 110, 60, 30}, {187.5f, 145, 60, 30}}},
    };
    for (const Case& c : cases) {
        eng::GameObject* g = eng::ui::Element(canvas, c.name, Box::TopLeft({100, 100}, {300, 300}));
        eng::LayoutGroup* group = nullptr;
        if (c.kind == 0) group = g->AddComponent<eng::VerticalLayoutGroup>();
        if (c.kind == 1) group = g->AddComponent<eng::HorizontalLayoutGroup>();
        if (c.kind == 2) {
            // The grid takes its cell size and gaps from its own fields, so the children's sizes
            // of 50 × 40 and so on do not show in the expected boxes.
            auto* grid = g->AddComponent<eng::GridLayoutGroup>();
            grid->cellSize = {60, 30};
            grid->cellSpacing = {5, 5};
            grid->columns = 2;
            group = grid;
        }
        group->padding = {10, 10, 10, 10};
        group->spacing = 5;
        group->childAlignment = c.align;
        group->controlChildCrossSize = c.stretch;
        auto kids = Children(g, {{50, 40}, {80, 20}, {10, 10}});
        // The grid keeps all three, since the third child is what opens its second row.
        if (c.kind != 2) kids.back()->SetActive(false);  // inactive children take no place
        for (size_t i = 0; i < c.want.size(); ++i)
            ExpectRect(RectOf(kids[i]), c.want[i], std::string(c.name) + " #" + std::to_string(i));
        // The group is removed before the next case puts another one in the same place on the
        // canvas.
        eng::Destroy(g);
        Frames();
    }
}

TEST_F(Layout, AFitterSizesAGroupToItsChildrenAndALabelToItsMeasuredText) {
    eng::GameObject* g = eng::ui::Element(canvas, "Column", Box::TopLeft({0, 0}, {200, 10}));
    auto* v = g->AddComponent<eng::VerticalLayoutGroup>();
    // The last two numbers are top and bottom: the label starts at y 4, and 6 is added under the
    // last child.
    v->padding = {0, 0, 4, 6};
    v->spacing = 10;
    g->AddComponent<eng::ContentSizeFitter>();  // after the group: still fitted first
    // A label fitted to its text in the fixed metric: 9 characters of size 20 are 90 × 25.
    eng::GameObject* label = eng::ui::Element(g, "Label", Box::Centre({0, 0}, {0, 0}));
    auto* t = label->AddComponent<eng::Text>();
    t->text = "<color=#ff0000>Song</color> name";  // the tags take no room
    t->fontSize = 20;
    auto* fit = label->AddComponent<eng::ContentSizeFitter>();
    // Fitting the width has to be asked for. The column's fitter leaves it alone, so the column
    // stays 200 wide while its height of 10 is replaced.
    fit->fitWidth = true;
    Children(g, {{50, 40}});
    ExpectRect(RectOf(label), {0, 4, 90, 25}, "label");
    // The height is 85, and the 25 in it is the label's fitted height. The label therefore has to
    // be fitted before the column, or its starting height of 0 would be counted.
    ExpectRect(RectOf(g), {0, 0, 200, 4 + 25 + 10 + 40 + 6}, "column");
    EXPECT_FLOAT_EQ(eng::MeasureText("a\nlonger line", 10, false).x, 55);
    EXPECT_FLOAT_EQ(eng::MeasureText("a\nlonger line", 10, false).y, 25);
    EXPECT_FLOAT_EQ(eng::MeasureText("歌の名", 10, false).x, 15);  // code points, not bytes
}

TEST(RichText, TagsColourPartsAndBadOnesLeaveTheTextAsWritten) {
    // The alpha of 0.5 shows that a tag replaces the colour but keeps the alpha of the base, as
    // tags carry six digits and no alpha.
    const eng::Color white{1, 1, 1, 0.5f};
    const eng::Color red{1, 0, 0, 0.5f};
    struct Case {
        const char* text;
        bool ok;
        // One bad tag anywhere spoils the whole text: it comes back as a single run in the base
        // colour, tags included. Neighbouring runs of the same colour are not joined, as the two
        // red ones show.
        std::vector<std::pair<std::string, eng::Color>> runs;
    } cases[] = {
        {"plain", true, {{"plain", white}}},
        {"a <color=#FF0000>b</color> c", true, {{"a ", white}, {"b", red}, {" c", white}}},
        {"<color=#ff0000>b</color><color=#FF0000>c</color>", true, {{"b", red}, {"c", red}}},
        {"1 < 2", true, {{"1 < 2", white}}},
        {"<color=#ff0000>unclosed", false, {{"<color=#ff0000>unclosed", white}}},
        {"<color=#ff0000>a<color=#00ff00>b</color></color>", false,
         {{"<color=#ff0000>a<color=#00ff00>b</color></color>", white}}},
        {"<color=red>x</color>", false, {{"<color=red>x</color>", white}}},
        {"<color=#12345>x</color>", false, {{"<color=#12345>x</color>", white}}},
        {"<color=#GG0000>x</color>", false, {{"<color=#GG0000>x</color>", white}}},
        {"stray</color>", false, {{"stray</color>", white}}},
    };
    // The same vector serves all cases, so the parser has to replace what the last call left in
    // it, also when it returns false.
    std::vector<eng::TextRun> runs;
    for (const Case& c : cases) {
        EXPECT_EQ(eng::ParseRichText(c.text, white, runs), c.ok) << c.text;
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].color, c.runs[i].second) << c.text;
        }
    }
}

TEST_F(Layout, ColouredRunsDrawSideBySideUnlessTheLabelSwitchesTagsOff) {
    eng::GameObject* g = eng::ui::Element(canvas, "Label", Box::TopLeft({100, 100}, {400, 50}));
    auto* t = g->AddComponent<eng::Text>();
    t->fontSize = 20;
    t->text = "ab<color=#00ff00>cd</color>";
    list.Build();
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].str, "ab");
    EXPECT_EQ(list.commands()[1].str, "cd");
    EXPECT_NEAR(list.commands()[1].dst.x, 100 + 20, 1e-3f);  // after "ab", 2 × 10 wide
    // The second run has the tag's green, not the label's own colour.
    EXPECT_EQ(list.commands()[1].color, (eng::Color{0, 1, 0, 1}));
    t->richText = false;
    list.Build();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_TRUE(list.commands()[0].str.empty());  // the whole text, tags and all
}

TEST_F(Layout, ANineSliceKeepsItsCornersAndAMaskClipsWhatItHolds) {
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->picture = "panel";
    sprite->width = sprite->height = 30;
    sprite->border[0] = sprite->border[1] = sprite->border[2] = sprite->border[3] = 10;
    // The mask covers x 100 to 400 and y 100 to 200. "Gone" starts at y 100 + 150 = 250, below
    // that box, while the panel lies wholly inside.
    eng::GameObject* mask = eng::ui::Element(canvas, "Mask", Box::TopLeft({100, 100}, {300, 100}));
    mask->AddComponent<eng::Mask>();
    eng::GameObject* panel = eng::ui::Element(mask, "Panel", Box::TopLeft({0, 0}, {200, 60}));
    eng::ui::AddImage(panel, {1, 1, 1, 1}, sprite);
    eng::GameObject* outside = eng::ui::Element(mask, "Gone", Box::TopLeft({0, 150}, {50, 50}));
    eng::ui::AddImage(outside, {1, 0, 0, 1});
    list.Build();
    // All nine are the panel's pieces, row by row from the top left: 0 is the first corner, 4 the
    // middle and 8 the last corner. The mask object adds no command of its own.
    ASSERT_EQ(list.commands().size(), 9u);  // the masked-out box draws nothing
    const auto& cmds = list.commands();
    ExpectRect(cmds[0].dst, {100, 100, 10, 10}, "top-left corner");
    // Corners keep their 10 pixels and the middle takes the rest: 200 - 20 = 180 wide and 60 - 20
    // = 40 high.
    ExpectRect(cmds[4].dst, {110, 110, 180, 40}, "middle");
    ExpectRect(cmds[8].dst, {290, 150, 10, 10}, "bottom-right corner");
    // The borders cut the picture at 10 of 30 pixels from each side, so the middle runs from 1/3
    // to 2/3.
    EXPECT_NEAR(cmds[4].u0, 1.0f / 3, 1e-4f);
    EXPECT_NEAR(cmds[4].v1, 2.0f / 3, 1e-4f);
    for (const auto& c : cmds) {
        EXPECT_TRUE(c.clipped);
        ExpectRect(c.clip, {100, 100, 300, 100}, "clip");
    }
}

TEST_F(Layout, AnImageOfASheetFrameShowsThatFrameOnlyWholeFilledOrSliced) {
    // The right half of the top row of a 2 × 2 sheet of 32-pixel frames.
    auto frame = std::make_shared<eng::Sprite>();
    frame->picture = "sheet";
    frame->width = frame->height = 32;
    frame->u0 = 0.5f, frame->u1 = 1.0f, frame->v0 = 0.0f, frame->v1 = 0.5f;
    eng::GameObject* whole = eng::ui::Element(canvas, "Whole", Box::TopLeft({0, 0}, {64, 64}));
    whole->AddComponent<eng::Image>()->sprite = frame;
    eng::GameObject* half = eng::ui::Element(canvas, "Half", Box::TopLeft({100, 0}, {64, 64}));
    auto* filled = half->AddComponent<eng::Image>();
    filled->sprite = frame;
    filled->type = eng::ImageType::Filled;
    filled->fillAmount = 0.5f;
    // A copy, because the other two images share the frame and must stay without borders.
    auto sliced = std::make_shared<eng::Sprite>(*frame);
    for (int& b : sliced->border) b = 8;
    eng::ui::AddImage(eng::ui::Element(canvas, "Sliced", Box::TopLeft({200, 0}, {96, 96})), {1, 1, 1, 1}, sliced);
    list.Build();
    const auto& cmds = list.commands();
    // One command for the whole image, one for the filled and nine for the sliced, in the order of
    // the hierarchy. The slices are 2 to 10, so the middle is 2 + 4 = 6.
    ASSERT_EQ(cmds.size(), 11u);
    struct Want {
        size_t cmd;
        float u0, u1, v0, v1;
        const char* what;
    };
    // Coordinates are those of the sheet. Filling half cuts the frame's range of 0.5 to 1.0 at
    // 0.75. A border of 8 is a quarter of the 32-pixel frame, and the frame spans half the sheet,
    // so it takes 0.125: the middle runs from 0.625 to 0.875.
    const Want wants[] = {{0, 0.5f, 1.0f, 0.0f, 0.5f, "whole frame"},
                          {1, 0.5f, 0.75f, 0.0f, 0.5f, "left half of the frame"},
                          {2, 0.5f, 0.625f, 0.0f, 0.125f, "sliced top-left corner"},
                          {6, 0.625f, 0.875f, 0.125f, 0.375f, "sliced middle"},
                          {10, 0.875f, 1.0f, 0.375f, 0.5f, "sliced bottom-right corner"}};
    for (const Want& w : wants) {
        EXPECT_NEAR(cmds[w.cmd].u0, w.u0, 1e-5f) << w.what;
        EXPECT_NEAR(cmds[w.cmd].u1, w.u1, 1e-5f) << w.what;
        EXPECT_NEAR(cmds[w.cmd].v0, w.v0, 1e-5f) << w.what;
        EXPECT_NEAR(cmds[w.cmd].v1, w.v1, 1e-5f) << w.what;
    }
}

TEST_F(Layout, TheFocusedWidgetIsFramed) {
    eng::Button* b = eng::ui::MakeButton(canvas, "Play", "", Box::TopLeft({100, 100}, {200, 80}));
    list.Build();
    // The count without focus is also the index of the first command the focus adds, as the frame
    // comes after all the rest and so is drawn on top.
    const size_t plain = list.commands().size();
    eng::SetFocus(b);
    list.Build();
    ASSERT_EQ(list.commands().size(), plain + 4);
    // The first of the four added pieces is the top edge. It begins above the button's y of 100
    // and is at least as wide as the button.
    const auto& top = list.commands()[plain];
    EXPECT_LT(top.dst.y, 100);
    EXPECT_GE(top.dst.w, 200);
}

}  // namespace
