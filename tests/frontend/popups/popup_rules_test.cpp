/*
 * Checks the popups' rules with no engine: a rate question that leads on to a second one, a popup
 * that moves between a hidden and a shown place, and an exit question. The rate rules reach the
 * outside through ports, and a fake of those ports records the calls in order, so a test presses a
 * button or runs a step and compares the record. Time passes only when a test calls Update on the
 * popup. The fixture sets both places before it calls Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/popups/popup_rules.h"

namespace {

// The public fields are what the rules read, and did is what they caused. The single list holds
// every kind of effect, so a comparison also checks their order.
class FakeRatePorts : public RatePorts {
public:
    int rated = 0;
    std::string scene = "Home";
    bool android = false;
    int draw = 0;
    std::vector<std::string> did;

    int Rated() override { return rated; }
    void SetRated() override {
        // The flag really changes here, so a later Rated() on the same fake reads 1, which the
        // never-asks-again test relies on.
        rated = 1;
        did.push_back("Rated=1");
    }
    void OpenStorePage() override { did.push_back("store page"); }
    std::string ActiveSceneName() override { return scene; }
    bool IsAndroid() override { return android; }
    void Quit() override { did.push_back("quit"); }
    int RandomBelow3() override { return draw; }
    // No separator is added: the expected "log Is rate True" means that the rules pass a text
    // beginning with a space.
    void Log(std::string_view t) override { did.push_back("log" + std::string(t)); }
};

struct RateFixture : ::testing::Test {
    RateFixture() {
        rate.popup.hidePos = {0, -2000};
        rate.popup.showPos = {0, 0};
        rate.Start();
    }
    bool AtShowPlace() const { return rate.popup.position().y == 0; }
    // Must stay above rate: members are built in the order of declaration, and rate is given a
    // reference to the ports.
    FakeRatePorts ports;
    RatePopupRules rate{ports};
};

TEST_F(RateFixture, EachStepSetsItsQuestionLabelsAndAnswers) {
    using H = RatePopupRules::Handler;
    struct Case {
        // A pointer to member, so that one loop can run three different steps on the fixture's
        // object.
        void (RatePopupRules::*step)();
        const char* status;
        const char* yes;
        const char* no;
        H yesDoes, noDoes;
    };
    const Case cases[] = {
        {&RatePopupRules::ShowLikeQuestion, RatePopupRules::enjoy, "Có chứ <3", "Ghét vãi", H::ShowLike, H::NotRate},
        {&RatePopupRules::ShowLike, RatePopupRules::like, "Ngay và luôn", "Biến !!!", H::RateNow, H::RemindLater},
        {&RatePopupRules::showUnlike, RatePopupRules::dont_like, "Ok, sure", "No, thanks", H::RateNow, H::RemindLater},
    };
    for (const Case& c : cases) {
        (rate.*c.step)();
        EXPECT_EQ(rate.step().status, c.status);
        EXPECT_EQ(rate.step().yesLabel, c.yes);
        EXPECT_EQ(rate.step().noLabel, c.no);
        EXPECT_EQ(rate.step().yes, c.yesDoes);
        EXPECT_EQ(rate.step().no, c.noDoes);
    }
}

TEST_F(RateFixture, YesYesOpensTheStoreOnceAndRandomShowNeverAsksAgain) {
    rate.popup.showPopup();
    rate.PressYes();  // enjoy -> like, through the hidden place for 0.2 s
    EXPECT_EQ(rate.step().status, RatePopupRules::like);
    EXPECT_FALSE(rate.popup.isShow());
    // Two updates of 0.1 s make up the 0.2 s wait: the popup is still hidden after the first and
    // shown after the second.
    rate.popup.Update(0.1f);
    EXPECT_FALSE(rate.popup.isShow());
    rate.popup.Update(0.1f);
    EXPECT_TRUE(rate.popup.isShow());
    EXPECT_TRUE(AtShowPlace());
    rate.PressYes();
    EXPECT_FALSE(rate.popup.isShow());
    // The page opens before the flag is stored, and each happens once.
    EXPECT_EQ(ports.did, (std::vector<std::string>{"store page", "Rated=1"}));

    ports.did.clear();
    // A draw of 0 is the one that shows the popup, so only the stored flag can keep it hidden
    // here.
    ports.draw = 0;
    rate.RandomShow();
    EXPECT_EQ(ports.did, (std::vector<std::string>{"log Is rate True"}));
    EXPECT_FALSE(rate.popup.isShow());
}

TEST_F(RateFixture, NoHidesAndTheObjectStaysOn) {
    rate.popup.showPopup();
    rate.PressNo();
    EXPECT_FALSE(rate.popup.isShow());
    EXPECT_TRUE(rate.popup.active());
    // Hiding moves the popup to its hidden place and leaves the object active, so position and
    // isShow tell the state, not active().
    EXPECT_EQ(rate.popup.position().y, -2000);
    EXPECT_TRUE(ports.did.empty());
}

TEST_F(RateFixture, RemindLaterQuitsOnlyOnAnAndroidSceneNamedMainInLowerCase) {
    struct Case {
        const char* scene;
        bool android, quits;
    };
    // Against the first row, the second changes only the capital letter and the third only the
    // platform, so both conditions are needed.
    const Case cases[] = {{"main", true, true}, {"Main", true, false}, {"main", false, false}, {"Home", true, false}};
    for (const Case& c : cases) {
        FakeRatePorts p;
        p.scene = c.scene;
        p.android = c.android;
        RatePopupRules r(p);
        r.Start();
        r.popup.showPopup();
        r.RemindLater();
        EXPECT_FALSE(r.popup.isShow());
        // The empty check must come first, because back() on an empty vector is undefined.
        EXPECT_EQ(!p.did.empty() && p.did.back() == "quit", c.quits) << c.scene << c.android;
    }
}

TEST_F(RateFixture, RandomShowAsksOneTimeInThree) {
    struct Case {
        int draw;
        bool shows;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        FakeRatePorts p;
        p.draw = c.draw;
        RatePopupRules r(p);
        r.Start();
        r.ShowLike();  // a later step: RandomShow starts from the question again
        // One second outlasts the 0.2 s wait, so no pending show can undo the hidePopup that
        // follows.
        r.popup.Update(1.0f);
        r.popup.hidePopup();
        r.RandomShow();
        EXPECT_EQ(p.did.front(), "log Is rate False");
        EXPECT_EQ(r.popup.isShow(), c.shows);
        if (c.shows) {
            EXPECT_EQ(r.step().status, RatePopupRules::enjoy);
        }
    }
}

TEST(PopupRulesTest, ReShowPassesThroughTheHiddenPlace) {
    PopupRules p;
    p.hidePos = {10, -500};
    p.showPos = {10, 40};
    p.SetStart(0, 0, false);
    p.showPopup();
    EXPECT_TRUE(p.active());
    EXPECT_EQ(p.position().y, 40);
    p.ReShow();
    EXPECT_EQ(p.position().y, -500);
    EXPECT_FALSE(p.isShow());
    // 0.19 s falls just short of the 0.2 s wait, and the next 0.01 s completes it.
    p.Update(0.19f);
    EXPECT_FALSE(p.isShow());
    p.Update(0.01f);
    EXPECT_TRUE(p.isShow());
    EXPECT_EQ(p.position().y, 40);
    p.MoveGuiElement(3, 4);
    EXPECT_EQ(p.position().x, 3);
}

TEST(ExitGameRulesTest, BackShowsNoHidesYesQuits) {
    ExitGameRules e;
    int quits = 0;
    e.quitGame = [&] { ++quits; };
    e.OnBack();
    e.OnBack();  // twice: still shown
    EXPECT_TRUE(e.shown());
    e.PressNo();
    EXPECT_FALSE(e.shown());
    EXPECT_EQ(quits, 0);
    e.OnBack();
    e.PressYes();
    EXPECT_EQ(quits, 1);
}

}  // namespace
