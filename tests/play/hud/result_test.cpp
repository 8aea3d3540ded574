// The result screen's text and rank, its banner slot and Enter; the high-score label; the boost
// items' labels and what their adverts do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/player_data.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/adverts.h"
#include "engine/base/log.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/widgets.h"
#include "play/hud/boost_item.h"
#include "play/hud/health_bar.h"
#include "play/hud/game_ui.h"
#include "frontend/high_score.h"
#include "play/hud/vexo_game_result.h"
#include "hud_points.h"
#include "support/play_fixture.h"
#include "support/recording_analytics.h"

namespace {

using hud_test::ScreenCentre;
using play_test::ChartText;
using play_test::PlaySession;

// The song id is also the key of the stored high score and the tail of the boost events, so
// changing it means changing those expectations.
PlaySession Session() {
    return PlaySession({.songId = "nova-reyes_first-light",
                        .timeMoving = 1.25f,
                        .stageChart = ChartText({{2.0f, 0}}),
                        .stageClipSeconds = 30.0f});
}

TEST(TopPercent, IsTwoHundredLessAccuracyAndPerfectsWithinOneToNinetyNine) {
    // The value is 200 - accuracy - perfect, made whole and held within 1 to 99: 200 - 95.5 -
    // 80.25 = 24.25 gives 24, 200 - 60 - 40 = 100 is held at 99, and 200 - 99.99 - 99.5 = 0.51
    // gives 1. No case here tells cutting off the fraction from rounding to the nearest.
    struct Case {
        float accuracy, perfect;
        int top;
    } cases[] = {{100, 100, 1}, {0, 0, 99}, {95.5f, 80.25f, 24}, {60, 40, 99}, {99.99f, 99.5f, 1},
                 {90, 80.99f, 29}};
    for (const Case& c : cases) EXPECT_EQ(TopPercent(c.accuracy, c.perfect), c.top) << c.accuracy << " " << c.perfect;
}

TEST(ResultText, FourLinesWithTheHighScoreMissesAndRankInTheirColours) {
    const std::string text =
        ResultText({.singer = "Nova Reyes", .songName = "First Light", .score = 12345,
                    .highScore = 20000, .misses = 3, .accuracy = 97.5f, .top = 7});
    // U+202F, a narrow no-break space, groups the thousands. Its escape takes exactly four hex
    // digits, so the 345 after it stays text.
    EXPECT_EQ(text,
              "Nova Reyes - First Light\n"
              "Score:12\u202F345 - <color=#FBEF73>High score: 20\u202F000</color>\n"
              "<color=#FF5F5F>Misses:3</color> - Accuracy:97.5%\n"
              "<color=#4BCEFF>Top 7% player</color>");
    std::vector<eng::TextRun> runs;
    ASSERT_TRUE(eng::ParseRichText(text, {1, 1, 1, 1}, runs));
    // Plain and coloured text alternate: the title with the score, the high score, a line break,
    // the misses, the accuracy, the rank. The coloured runs are therefore 1, 3 and 5.
    ASSERT_EQ(runs.size(), 6u);
    EXPECT_EQ(runs[1].text, "High score: 20\u202F000");
    EXPECT_EQ(runs[1].color, (eng::Color{0xFB / 255.0f, 0xEF / 255.0f, 0x73 / 255.0f, 1}));
    EXPECT_EQ(runs[3].text, "Misses:3");
    EXPECT_EQ(runs[5].text, "Top 7% player");
}

TEST(ResultText, NamesFromOutsideAreNeverReadAsTags) {
    // A whole tag pair, a closing tag alone, a bare < and an opening tag left open; the last could
    // colour the text after it if it were read as a tag.
    for (const char* name : {"<color=#FF0000>Red</color>", "a </color> b", "x<y", "<color=#00FF00>"}) {
        SCOPED_TRACE(name);
        const std::string text = ResultText({.singer = name, .songName = name});
        std::vector<eng::TextRun> runs;
        ASSERT_TRUE(eng::ParseRichText(text, {1, 1, 1, 1}, runs)) << "the screen's own tags still hold";
        std::string shown;
        for (const eng::TextRun& r : runs) shown += r.text;
        // What shows is the name as written (the joiners draw nothing), and the rank is still blue.
        std::string withoutJoiners;
        // The joiner is U+2060, three bytes in UTF-8; i += 2 and the loop's own step pass over it.
        // compare stops at the string's end, so nothing past the last byte is read.
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown.compare(i, 3, "\xE2\x81\xA0") == 0) i += 2;
            else withoutJoiners += shown[i];
        // Twice the name plus the three characters of " - ": for "x<y" that is 9, the whole of
        // "x<y - x<y". Sizes count bytes.
        EXPECT_EQ(withoutJoiners.substr(0, 2 * std::string(name).size() + 3),
                  std::string(name) + " - " + name);
        EXPECT_EQ(runs.back().color, (eng::Color{0x4B / 255.0f, 0xCE / 255.0f, 1, 1}));
    }
}

class ResultScreen : public ::testing::Test {
protected:
    // Members are built in this order, so the session has to come first: ui and result are reached
    // through it. result is found before the screen is shown.
    PlaySession s = Session();
    GameUI& ui = *s.gc().gameUI.Get();
    VexoGameResult* result = ui.gGameResult->GetComponent<VexoGameResult>();

    // The play's tallies, as judging leaves them.
    void Played(int score, int misses) {
        s.gc().judge().score = score;
        s.gc().judge().missCount = misses;
    }
};

TEST_F(ResultScreen, AFirstPlayShowsItsScoreAsTheHighScoreAndALaterLowerOneTheStoredOne) {
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->txtResult->text.empty()) << "filled when shown";
    Played(5000, 1);
    ui.ShowResultScreen();
    // The score counts up from 0 as the screen opens; the high score stands at once.
    EXPECT_THAT(result->txtResult->text, ::testing::HasSubstr("Score:0 - <color=#FBEF73>High score: 5\u202F000<"));
    // The count-up's length in frames at 60 a second, with ten to spare so that the final score is
    // up.
    s.Frames(static_cast<int>(ResultRules::kCountUpSeconds * 60) + 10);
    EXPECT_THAT(result->txtResult->text, ::testing::HasSubstr("Score:5\u202F000 - <color=#FBEF73>High score: 5\u202F000<"));
    EXPECT_THAT(result->txtResult->text, ::testing::StartsWith("Nova Reyes - First Light\n"));
    EXPECT_THAT(result->txtResult->text, ::testing::HasSubstr("Misses:1</color>"));

    // The play's 5000 is below both stored scores, and the event's 7000 is below the plain 9000,
    // so showing 7000 later proves that the key was switched and not the larger score taken.
    PlayerData::saveHighScore("nova-reyes_first-light", 9000);
    PlayerData::saveHighScore("ev1nova-reyes_first-light", 7000);
    result->UpdateInfo();
    EXPECT_THAT(result->txtResult->text, ::testing::HasSubstr("High score: 9\u202F000<"));
    // In an event the score is stored under the event's key, and read from there.
    LevelController::ins->eventId = "ev1";
    result->UpdateInfo();
    EXPECT_THAT(result->txtResult->text, ::testing::HasSubstr("High score: 7\u202F000<"));
}

TEST_F(ResultScreen, ShowingItNamesTheBannerSlotAfterTheWeekAndEnterTakesNext) {
    auto& input = eng::ScriptedInput::Install();
    ui.ShowResultScreen();
    const SongList week = LevelController::ins->GetWeekSong(LevelController::ins->GetCurrentSong()->week);
    ASSERT_FALSE(week.empty());
    // The slot is named after the singer of the first song in the week's list, whichever of its
    // songs was played; the check above keeps front() off an empty list.
    EXPECT_EQ(result->bannerId, "result-" + week.front()->singer);
    EXPECT_TRUE(result->banner->activeSelf());

    int nexts = 0;
    result->btnNext->onClick.Connect(*result, [&] { ++nexts; });
    // Outlasts the moment in which a newly opened screen ignores input, and shows that NEXT is not
    // pressed by itself.
    s.Frames(40);
    EXPECT_EQ(nexts, 0);
    input.KeyDown(eng::Key::Return).KeyUp(eng::Key::Return);
    s.Frames(2);
    EXPECT_EQ(nexts, 1);
}

// Fingers and keys still busy with the last notes when the result opens press nothing: each
// way in, tried at once, leaves the screen up; the same tried after the moment works.
TEST_F(ResultScreen, TakesNoInputForAMomentAfterItOpens) {
    struct Case {
        const char* what;
        std::function<void(eng::ScriptedInput&)> press;
    };
    // Each press only puts the finger or key down; the loop below lets it go a frame later.
    const Case cases[] = {
        {"a tap on NEXT", [](eng::ScriptedInput& in) { in.Down(7, ScreenCentre("Next")); }},
        {"Enter", [](eng::ScriptedInput& in) { in.KeyDown(eng::Key::Return); }},
        {"a tap on a boost", [](eng::ScriptedInput& in) { in.Down(7, ScreenCentre("BoostHealth")); }},
    };
    auto& input = eng::ScriptedInput::Install();
    ui.ShowResultScreen();
    int nexts = 0;
    result->btnNext->onClick.Connect(*result, [&] { ++nexts; });
    // ScreenCentre reads the last layout, so the open screen needs a frame before its buttons can
    // be found.
    s.Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press(input);
        s.Frames(1);
        input.Up(7).KeyUp(eng::Key::Return);
        s.Frames(1);
    }
    EXPECT_EQ(nexts, 0);
    EXPECT_FALSE(LevelController::ins->isBoostHealth);
    EXPECT_FALSE(s.gc().session().leaving());
    // One frame and then three cases of two frames make seven, so the next tap comes 37 frames
    // after opening.
    s.Frames(30);
    cases[0].press(input);
    s.Frames(1);
    input.Up(7);
    s.Frames(1);
    EXPECT_EQ(nexts, 1);
}

TEST(HighScoreLabel, HidesWithoutAStoredScoreAndShowsOnceThereIsOne) {
    PlaySession s = Session();
    PlayerData::saveHighScore("week-3", 123456);
    eng::GameObject* label = eng::CreateObject("Label");
    eng::GameObject* words = eng::CreateObject("Words", label);
    auto* text = words->AddComponent<eng::Text>();
    auto* high = label->AddComponent<HighScore>();
    high->id = "never-played";
    s.Frame();
    EXPECT_FALSE(label->activeSelf());
    // The label is inactive now, so the call itself has to store the id, switch the label on and
    // fill the child's text; no frame runs before the checks.
    high->RefreshInfo("week-3");
    EXPECT_TRUE(label->activeSelf());
    EXPECT_EQ(text->text, "Highscore: 123\u202F456");
    EXPECT_EQ(high->id, "week-3");
    high->RefreshInfo("never-played");
    EXPECT_FALSE(label->activeSelf());
}

// Rewarded adverts whose outcome the test picks.
class RewardAdverts final : public eng::AdvertService {
public:
    enum class Outcome { Success, Fail, Skip, Pending } outcome = Outcome::Success;
    int rewardedAsked = 0;
    std::function<void()> pendingSuccess;
    void ShowAdsAndLoading(bool, std::function<void(bool)> onShown, std::function<void()>) override {
        if (onShown) onShown(false);
    }
    void ShowRewardedAd(std::function<void()> success, std::function<void()> fail,
                        std::function<void()> skip, bool isHideLoading) override {
        ++rewardedAsked;
        EXPECT_TRUE(isHideLoading);
        // The callbacks run inside this call and are not checked for emptiness, so the caller has
        // to pass the one chosen and must cope with an outcome that arrives before ShowRewardedAd
        // returns.
        if (outcome == Outcome::Success) success();
        if (outcome == Outcome::Fail) fail();
        if (outcome == Outcome::Skip) skip();
        if (outcome == Outcome::Pending) pendingSuccess = success;
    }
    void ShowRewardedInterstitialAd(std::function<void()>, std::function<void()> fail,
                                    std::function<void()>) override {
        // Together with IsRewardedInterstitialAdReady being false, this leaves ShowRewardedAd as
        // the one way to a reward.
        fail();
    }
    bool IsRewardedInterstitialAdReady() const override { return false; }
    void ShowBannerView() override {}
    void HideBannerView() override {}
};

class Boosts : public ::testing::Test {
protected:
    // GoogleTest calls SetUp after the members are built, so the session already exists when the
    // provider changes. The provider hands out a pointer to a member, so TearDown has to unset it
    // before the fixture is destroyed.
    void SetUp() override { eng::SetAdvertServiceProvider([this] { return &adverts; }); }
    void TearDown() override { eng::SetAdvertServiceProvider(nullptr); }

    // Builds an item with a Button on the same object, a text for the rate and a mark that starts
    // off. Everything is set before a frame runs, and callers run one before they read or click
    // the item.
    BoostItem* Item(BoostType type) {
        eng::GameObject* g = eng::CreateObject("Boost");
        g->AddComponent<eng::Button>();
        auto* item = g->AddComponent<BoostItem>();
        item->boostType = type;
        item->txtInfo = eng::CreateObject("Rate", g)->AddComponent<eng::Text>()->Self<eng::Text>();
        eng::GameObject* mark = eng::CreateObject("InUse", g);
        mark->SetActive(false);
        item->gInUse = mark->Self();
        return item;
    }
    static bool Flag(BoostType type) {
        LevelController& l = *LevelController::ins.Get();
        return type == BoostType::Health ? l.isBoostHealth : type == BoostType::SpeedDown ? l.isBoostSpeedDown : l.isBoostSpeedUp;
    }
    static void Click(BoostItem* item) { item->gameObject().GetComponent<eng::Button>()->Press(); }

    RewardAdverts adverts;
    test_support::RecordedAnalytics analytics;
    PlaySession s = Session();
};

TEST_F(Boosts, LabelsShowEachRate) {
    BoostItem* health = Item(BoostType::Health);
    BoostItem* down = Item(BoostType::SpeedDown);
    BoostItem* up = Item(BoostType::SpeedUp);
    s.Frame();
    EXPECT_EQ(health->txtInfo->text, "x2");
    EXPECT_EQ(down->txtInfo->text, "x0.8");
    EXPECT_EQ(up->txtInfo->text, "x2");
    GameConstants::BOOST_HEALTH_RATE = 1.5f;
    EXPECT_EQ(BoostLabel(BoostType::Health), "x1.5");
}

TEST_F(Boosts, ARewardSetsTheFlagMarksItAndReportsTheSong) {
    for (BoostType type : {BoostType::Health, BoostType::SpeedDown, BoostType::SpeedUp}) {
        SCOPED_TRACE(std::string(BoostName(type)));
        // The flags sit in the shared LevelController, not in the item, so each pass starts by
        // clearing them.
        LevelController::ins->ResetBoostEffect();
        BoostItem* item = Item(type);
        s.Frame();
        Click(item);
        EXPECT_TRUE(Flag(type));
        EXPECT_TRUE(item->gInUse->activeSelf());
        ASSERT_FALSE(analytics.events().empty());
        EXPECT_EQ(analytics.events().back(),
                  eng::DesignEvent("BoostItem:" + std::string(BoostName(type)) + ":nova-reyes_first-light"));
    }
}

TEST_F(Boosts, AFailedOrSkippedAdvertLeavesTheFlagAndTheMarkFollowsIt) {
    for (auto outcome : {RewardAdverts::Outcome::Fail, RewardAdverts::Outcome::Skip}) {
        adverts.outcome = outcome;
        LevelController::ins->ResetBoostEffect();
        BoostItem* item = Item(BoostType::SpeedUp);
        s.Frame();
        Click(item);
        EXPECT_FALSE(Flag(BoostType::SpeedUp));
        EXPECT_FALSE(item->gInUse->activeSelf());
    }
}

TEST_F(Boosts, AnActiveBoostAsksNoAdvertAndShowsOnItemsMadeLaterUntilCleared) {
    BoostItem* first = Item(BoostType::Health);
    s.Frame();
    Click(first);
    ASSERT_EQ(adverts.rewardedAsked, 1);
    Click(first);
    EXPECT_EQ(adverts.rewardedAsked, 1) << "nothing to buy while the boost is on";

    // This item is never clicked: its mark comes from the shared flag alone.
    BoostItem* later = Item(BoostType::Health);
    s.Frame();
    EXPECT_TRUE(later->gInUse->activeSelf());
    LevelController::ins->ResetBoostEffect();  // the song ended
    s.Frame();
    EXPECT_FALSE(first->gInUse->activeSelf());
    EXPECT_FALSE(later->gInUse->activeSelf());

    // A second click while the first advert is still on its way asks nothing more.
    adverts.outcome = RewardAdverts::Outcome::Pending;
    // The flag is still off after the first click, so something other than the flag has to stop
    // the second. The count goes from 1 to 2, not to 3.
    Click(first);
    Click(first);
    EXPECT_EQ(adverts.rewardedAsked, 2);
    adverts.pendingSuccess();
    EXPECT_TRUE(Flag(BoostType::Health));
}

TEST(HudRevivalAdvert, ARewardAddsThePlaysScoreAndPlaysAgainAnythingElseEndsTheGame) {
    RewardAdverts adverts;
    // The provider holds adverts by reference, so it is unset at the end, before adverts goes.
    // Each pass makes its own session, since a revival or a game over finishes the play.
    eng::SetAdvertServiceProvider([&] { return &adverts; });
    for (auto outcome : {RewardAdverts::Outcome::Success, RewardAdverts::Outcome::Fail, RewardAdverts::Outcome::Skip}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        adverts.outcome = outcome;
        PlaySession s = Session();
        ASSERT_TRUE(s.RunUntilPlaying());
        s.gc().judge().score = 321;
        // Points from before this play: 1000 + 321 = 1321, whatever the advert's outcome.
        LevelController::ins->currentScore = 1000;
        s.gc().gameUI->ShowAdsRewardToRevival();
        const bool rewarded = outcome == RewardAdverts::Outcome::Success;
        EXPECT_EQ(LevelController::ins->currentScore, 1321) << "the play's points count once either way";
        EXPECT_EQ(s.gc().session().leaving(), rewarded) << "the scene is loaded again";
        EXPECT_EQ(s.gc().session().finalGameOver(), !rewarded);
    }
    eng::SetAdvertServiceProvider(nullptr);
}

TEST(BoostEffects, ABoostEarnedBeforeAPlayScalesItsHealthAndNoteSpeed) {
    // Runs a whole session and returns plain values, because the session ends with the lambda. The
    // flags are written for false as well, so a boost left set earlier cannot slip into the
    // unboosted play.
    auto play = [](bool boosted) {
        PlaySession s({.songId = "nova-reyes_first-light",
                       .timeMoving = 1.25f,
                       .stageChart = ChartText({{2.0f, 0}}),
                       .stageClipSeconds = 30.0f,
                       .beforeStart = [boosted](GameController&) {
                           LevelController::ins->isBoostHealth = boosted;
                           LevelController::ins->isBoostSpeedDown = boosted;
                       }});
        s.Frames(2);
        return std::pair{s.gc().healthBar->maxHealth(), s.gc().motion().GetSpeedRate()};
    };
    const auto [health, speed] = play(false);
    const auto [boostedHealth, boostedSpeed] = play(true);
    EXPECT_EQ(boostedHealth, 2 * health);
    EXPECT_FLOAT_EQ(boostedSpeed, 0.8f * speed);
}

TEST(ResultBoosts, TheResultScreenOffersTheThreeBoostsForTheNextSong) {
    PlaySession s = Session();
    GameUI& ui = *s.gc().gameUI.Get();
    ui.ShowResultScreen();
    s.Frame();
    std::vector<std::string> labels;
    for (BoostItem* item : ui.gGameResult->GetComponentsInChildren<BoostItem>()) labels.push_back(item->txtInfo->text);
    EXPECT_THAT(labels, ::testing::ElementsAre("x2", "x0.8", "x2"));
}

TEST(ResultStars, TheStarsAreTheStarScoresReachedAndLightAsTheScoreCountsUp) {
    // Reaching a star score exactly earns the star: 99 gives none, 100 gives one, 300 all three.
    // Star scores of 0 earn nothing, even for 5000 points.
    const struct {
        int score;
        std::array<int, 3> starScores;
        int stars;
    } cases[] = {{0, {100, 200, 300}, 0},   {99, {100, 200, 300}, 0}, {100, {100, 200, 300}, 1},
                 {250, {100, 200, 300}, 2}, {300, {100, 200, 300}, 3}, {5000, {100, 200, 300}, 3},
                 {5000, {0, 0, 0}, 0}};
    for (const auto& c : cases) EXPECT_EQ(StarsEarned(c.score, c.starScores), c.stars) << c.score;

    ResultInputs in{.singer = "S", .songName = "N", .score = 3000, .starScores = {1000, 2000, 2900}};
    // The rules take their inputs through this callback, which may also give nothing; here Open
    // comes before any text or stars are asked for.
    ResultRules rules({.inputs = [&] { return std::optional<ResultInputs>(in); }});
    ASSERT_TRUE(rules.Open());
    EXPECT_EQ(rules.stars(), 3);
    EXPECT_THAT(rules.TextAt(0), ::testing::HasSubstr("Score:0 -"));
    EXPECT_EQ(rules.StarsAt(0), 0);
    EXPECT_EQ(rules.TextAt(ResultRules::kCountUpSeconds), rules.text());
    EXPECT_EQ(rules.StarsAt(ResultRules::kCountUpSeconds), 3);
    // Up all the way: the score shown never falls, and the stars light in turn.
    int lastStars = 0;
    // Adding 0.05 again and again can step past the end without landing on it, so the end itself
    // is checked above.
    for (float t = 0; t <= ResultRules::kCountUpSeconds; t += 0.05f) {
        const int stars = rules.StarsAt(t);
        EXPECT_GE(stars, lastStars) << t;
        lastStars = stars;
    }
}

}  // namespace
