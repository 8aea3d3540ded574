// UI motion and small widgets: entrances, the frame animator, the beat pulse, the stepper, tabs.
#include <gtest/gtest.h>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "frontend/ui_motion.h"

namespace {

// The engine member is built before SetUp runs, so objects can be created there. gtest makes a new
// fixture for each test, which means that no canvas, object or running tween carries over from one
// test to the next.
class UiMotion : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject* canvas = nullptr;
    void SetUp() override {
        canvas = eng::CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
    }
    // Sets nothing but the picture's name, which is enough to tell one frame from another. Each
    // call makes a separate sprite, so a change of frame also shows as a change of pointer.
    static std::shared_ptr<const eng::Sprite> Frame(const char* name) {
        auto s = std::make_shared<eng::Sprite>();
        s->picture = name;
        return s;
    }
};

// Runs each kind through a whole entrance and then a broken-off one. The moves start 3000 units
// out from the base: from the bottom y is 50 - 3000 = -2950, from the right x is 100 + 3000 =
// 3100. Zooms and the shake keep the position.
TEST_F(UiMotion, EntrancesStartFromTheirSideAndRewindWhenSwitchedOff) {
    struct Case {
        ShowAnimType type;
        eng::Vec2 startPos;  // base at (100, 50)
        float startScale;
    } cases[] = {
        {ShowAnimType::ZOOM_IN, {100, 50}, 5},      {ShowAnimType::ZOOM_OUT, {100, 50}, 0},
        {ShowAnimType::SHAKE, {100, 50}, 1},        {ShowAnimType::MOVE_FROM_BOTTOM, {100, -2950}, 1},
        {ShowAnimType::MOVE_FROM_TOP, {100, 3050}, 1}, {ShowAnimType::MOVE_FROM_LEFT, {-2900, 50}, 1},
        {ShowAnimType::MOVE_FROM_RIGHT, {3100, 50}, 1},
    };
    for (const Case& c : cases) {
        eng::GameObject* g = eng::ui::Element(canvas, "Panel", eng::ui::Box::Centre({100, 50}, {10, 10}));
        // Off while it is being set up, so that the kind is chosen before the entrance can play.
        g->SetActive(false);
        auto* a = g->AddComponent<ShowAnimation>();
        a->showAnimType = c.type;
        a->Rewind();
        auto* rt = g->GetComponent<eng::RectTransform>();
        auto pos = [&] { return eng::Vec2{rt->anchoredPosition.x, rt->anchoredPosition.y}; };
        EXPECT_EQ(pos(), c.startPos) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, c.startScale);
        g->SetActive(true);
        engine.RunFrames(15);  // a quarter second: on the way
        // A shake leaves position and scale at their start values throughout, so only its rotation
        // can show that it is under way.
        if (c.type != ShowAnimType::SHAKE) {
            EXPECT_FALSE(pos() == c.startPos && g->transform().localScale().x == c.startScale);
        } else {
            EXPECT_NE(g->transform().localEulerAngles().z, 0.0f);
        }
        // Makes 31 frames in all, just over half a second, by which time each kind has to rest
        // exactly at its base.
        engine.RunFrames(16);
        EXPECT_EQ(pos(), (eng::Vec2{100, 50})) << static_cast<int>(c.type);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);
        EXPECT_FLOAT_EQ(g->transform().localEulerAngles().z, 0);
        // Switched off mid-way: back at the start at once, rotation restored, the tween gone.
        g->SetActive(false);
        g->SetActive(true);
        engine.RunFrames(10);
        g->SetActive(false);
        EXPECT_EQ(pos(), c.startPos);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, c.startScale);
        EXPECT_FLOAT_EQ(g->transform().localEulerAngles().z, 0);
        // Longer than a whole entrance: a tween that had outlived the switch-off would have moved
        // the panel by now.
        engine.RunFrames(40);
        EXPECT_EQ(pos(), c.startPos);
        eng::Destroy(g);
    }
    // The plain-object variant moves the local position and starts without delay.
    eng::GameObject* o = eng::CreateObject("Prop");
    // Kept off until the kind is set, as with the panels. The start is 3000 to the left of the
    // local x, 1 - 3000 = -2999, while y and z stay as they are.
    o->SetActive(false);
    o->transform().SetLocalPosition({1, 2, 3});
    auto* t = o->AddComponent<ShowAnimationTranform>();
    t->showAnimType = ShowAnimType::MOVE_FROM_LEFT;
    t->Rewind();
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, -2999);
    o->SetActive(true);
    engine.RunFrames(31);
    EXPECT_EQ(o->transform().localPosition(), (eng::Vec3{1, 2, 3}));
}

// The base is held from before the panel was moved, and a rewind writes only the values its kind
// animates. From the bottom, y becomes 50 - 3000 = -2950, counted from the old base and not from
// 80, while x stays 300 and the scale 2. A zoom sets the scale to 5 and leaves (300, 80) alone.
TEST_F(UiMotion, ARewindPutsBackOnlyWhatItsKindAnimates) {
    // Each panel is moved and resized after it was made (base at (100, 50), scale 1).
    const struct {
        ShowAnimType type;
        eng::Vec2 startPos;
        float startScale;
    } cases[] = {
        {ShowAnimType::ZOOM_IN, {300, 80}, 5},
        {ShowAnimType::SHAKE, {300, 80}, 2},
        {ShowAnimType::MOVE_FROM_BOTTOM, {300, -2950}, 2},
        {ShowAnimType::MOVE_FROM_LEFT, {-2900, 80}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        eng::GameObject* g = eng::ui::Element(canvas, "Panel", eng::ui::Box::Centre({100, 50}, {10, 10}));
        g->SetActive(false);
        auto* a = g->AddComponent<ShowAnimation>();
        a->showAnimType = c.type;
        a->Rewind();  // as when it is first switched off
        auto* rt = g->GetComponent<eng::RectTransform>();
        rt->anchoredPosition = {300, 80, 0};
        g->transform().SetLocalScale({2, 2, 1});
        // The second rewind is the one under test: it meets values that differ from the base in
        // position and in scale, so anything it overwrites needlessly shows up.
        a->Rewind();
        EXPECT_EQ((eng::Vec2{rt->anchoredPosition.x, rt->anchoredPosition.y}), c.startPos);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, c.startScale);
        eng::Destroy(g);
    }
}

TEST_F(UiMotion, AOneShotFrameAnimationShowsEachFrameInTurnAndStopsOnTheLast) {
    eng::GameObject* g = eng::ui::Element(canvas, "Face", eng::ui::Box::Centre({0, 0}, {10, 10}));
    auto* img = g->AddComponent<eng::Image>();
    auto* anim = g->AddComponent<eng::ImageAnimate>();
    anim->spriteList = {Frame("a"), Frame("b"), Frame("c")};
    anim->timeChange = 0.1f;
    anim->isLoop = false;
    engine.RunFrames(1);  // starts: plays
    std::vector<std::pair<int, std::string>> shown;
    // Forty steps of 0.025 s make one second, far beyond the 0.3 s the three frames need, so a
    // fourth change would be caught too.
    for (int f = 1; f <= 40; ++f) {
        // Compared before and after each step, so an entry is added only when the sprite really
        // changes, together with the step at which it did.
        const auto before = img->sprite;
        engine.Frame(0.025f);
        if (img->sprite != before) shown.push_back({f, img->sprite->picture});
    }
    // At 0.1, 0.2 and 0.3 s (or a frame later, where the timer only equals the time), then no
    // more.
    ASSERT_EQ(shown.size(), 3u);
    const char* names[] = {"a", "b", "c"};
    // One sprite lasts 0.1 / 0.025 = 4 steps, so the changes are due at steps 4, 8 and 12, give or
    // take one for float rounding in the timer.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(shown[static_cast<size_t>(i)].first, 4 * (i + 1), 1) << i;
        EXPECT_EQ(shown[static_cast<size_t>(i)].second, names[i]);
    }
    EXPECT_FALSE(anim->isPlaying);
    // A loop cycles; Stop shows the last frame at once; an empty list only stops.
    anim->isLoop = true;
    anim->Play();
    engine.RunFrames(20, 0.025f);  // 0.5 s: frames a b c a
    EXPECT_EQ(img->sprite->picture, "a");
    anim->Stop();
    EXPECT_EQ(img->sprite->picture, "c");
    // With no frames there is no last one to show, so Stop has to leave the image on "c".
    anim->spriteList.clear();
    anim->Play();
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(img->sprite->picture, "c");
}

// The pulse takes 0.5 s to grow to the given scale and as long again to shrink back to 1.
TEST_F(UiMotion, ABeatPulseGrowsAndShrinksAndANewBeatRestartsIt) {
    eng::GameObject* g = eng::CreateObject("Speaker");
    auto* tick = g->AddComponent<ImageScaleTick>();
    tick->scale = {2, 2};
    tick->time = 0.5f;
    engine.RunFrames(1);
    tick->Tick(0);
    // One frame to start and 30 for the half second of growth, which ends at the peak of 2.
    engine.RunFrames(31);  // the first frame starts the tween
    EXPECT_NEAR(g->transform().localScale().x, 2, 1e-4f);
    engine.RunFrames(15);
    tick->Tick(0);  // mid-way back: starts over from the base
    // Checked with no frame in between: the tick itself resets the scale, so a new beat never
    // grows from a half-shrunk size.
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);
    engine.RunFrames(15);
    const float growing = g->transform().localScale().x;
    EXPECT_GT(growing, 1);
    EXPECT_LT(growing, 2);
    // With the 15 frames before, this is 65 since the restart, enough for the full second up and
    // down.
    engine.RunFrames(50);
    EXPECT_NEAR(g->transform().localScale().x, 1, 1e-4f);
    // The scale is given as a pair, and the pulse leaves the third component at 0 instead of the
    // usual 1.
    EXPECT_EQ(g->transform().localScale().z, 0);
}

class Stepper : public UiMotion {
protected:
    CustomSelectOptionUI* s = nullptr;
    std::vector<int> nexts, prevs;
    // Fills in options, arrows, looping and callbacks before the one frame that lets the component
    // start, so it starts complete. A second call points s at a new stepper but keeps adding to
    // the same nexts and prevs.
    void Make(int options, bool loop) {
        eng::GameObject* g = eng::ui::Element(canvas, "Stepper", eng::ui::Box::Fill());
        s = g->AddComponent<CustomSelectOptionUI>();
        for (int i = 0; i < options; ++i) s->optionObjs.push_back(eng::CreateObject("Option", g)->Self());
        s->btnNext = eng::ui::MakeButton(g, "Next", ">", eng::ui::Box::Centre({100, 0}, {50, 50}))->Self<eng::Button>();
        s->btnPrevious = eng::ui::MakeButton(g, "Prev", "<", eng::ui::Box::Centre({-100, 0}, {50, 50}))->Self<eng::Button>();
        s->isCircleLoop = loop;
        s->onNextAction = [this](int i) { nexts.push_back(i); };
        s->onPreviousAction = [this](int i) { prevs.push_back(i); };
        engine.RunFrames(1);
    }
    bool Shown(int i) const { return s->optionObjs[static_cast<size_t>(i)]->activeSelf(); }
};

TEST_F(Stepper, StepsThroughOptionsHidingTheArrowsAtTheEndsUnlessItLoops) {
    Make(3, false);
    EXPECT_EQ(s->GetCurrentSelection(), 0);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(s->btnPrevious->gameObject().activeSelf());
    s->btnNext->Press();
    s->btnNext->Press();
    // The callback gets the index arrived at, not the one left: 0 to 1, then 1 to 2.
    EXPECT_EQ(nexts, (std::vector<int>{1, 2}));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(s->btnNext->gameObject().activeSelf());
    s->SelectNextOption();  // at the end: nothing
    EXPECT_EQ(nexts.size(), 2u);
    // 2 is already selected, while -1 and 3 lie just outside the range 0 to 2; none of them may
    // move the selection.
    for (int bad : {2, -1, 3}) s->SetCurrentSelection(bad);
    EXPECT_EQ(s->GetCurrentSelection(), 2);
    s->SetCurrentSelection(0);  // no callback
    EXPECT_EQ(nexts.size(), 2u);
    EXPECT_TRUE(s->btnNext->gameObject().activeSelf());
}

// With three options, previous from 0 wraps to 2 and next from 2 wraps to 0.
TEST_F(Stepper, ALoopWrapsBothWaysAndAnEmptyStepperCallsNothing) {
    Make(3, true);
    s->SelectPreviousOption();
    s->SelectNextOption();
    EXPECT_EQ(prevs, std::vector<int>{2});
    EXPECT_EQ(nexts, std::vector<int>{0});
    EXPECT_TRUE(s->btnPrevious->gameObject().activeSelf());
    // Emptied because the stepper made below reports into the same lists.
    nexts.clear();
    prevs.clear();
    Make(0, true);
    s->SelectNextOption();
    s->SelectPreviousOption();
    EXPECT_TRUE(nexts.empty());
    EXPECT_TRUE(prevs.empty());
    // -1 stands for no selection when there are no options.
    EXPECT_EQ(s->GetCurrentSelection(), -1);
}

TEST_F(UiMotion, AtMostOneTabOfAControllerIsActive) {
    eng::GameObject* root = eng::ui::Element(canvas, "Tabs", eng::ui::Box::Fill());
    root->AddComponent<TabController>();
    std::vector<TabHeader*> tabs;
    std::vector<eng::GameObject*> pages, dims;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* t = eng::ui::Element(root, "Tab", eng::ui::Box::Fill());
        auto* h = t->AddComponent<TabHeader>();
        pages.push_back(eng::CreateObject("Page", t));
        dims.push_back(eng::CreateObject("Dim", t));
        // The page shows while its tab is active and the dim object while it is not, so exactly
        // one of the two is on after a change.
        h->listObjActive = {pages.back()->Self()};
        h->objInActive = dims.back()->Self();
        h->text = eng::ui::AddLabel(t, "Tab", 20, {1, 1, 1, 1})->Self<eng::Text>();
        tabs.push_back(h);
    }
    // Before the controller started, activating does not switch the others off.
    tabs[0]->setActive(true);
    tabs[1]->setActive(true);
    EXPECT_TRUE(tabs[0]->active);
    // One frame starts the controller; from here on, activating one tab switches off the others.
    engine.RunFrames(1);
    tabs[2]->setActive(true);
    EXPECT_FALSE(tabs[0]->active);
    EXPECT_FALSE(tabs[1]->active);
    EXPECT_TRUE(pages[2]->activeSelf());
    EXPECT_FALSE(dims[2]->activeSelf());
    EXPECT_TRUE(dims[0]->activeSelf());
    EXPECT_EQ(tabs[2]->text->color, GameConstants::maColor);
    EXPECT_EQ(tabs[0]->text->color, (eng::Color{1, 1, 1, 1}));
    // Activating the active tab again leaves the others alone.
    tabs[0]->active = true;  // as a screen might leave it
    // The tab is already active, so the call does not reach the others, and the flag set by hand
    // on the first tab survives.
    tabs[2]->setActive(true);
    EXPECT_TRUE(tabs[0]->active);
}

}  // namespace
