// The play session's state machine on its own: which transitions each state allows, what each
// announces, and that the play's points reach the totals at the moments that keep them (the
// result, the final game over, a revival, next and previous) and nowhere else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "play/session/play_session.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Exit = PlaySession::Exit;

// A session whose commits and announcements are written down.
struct Watched {
    PlaySession s;
    int points = 0;
    std::vector<int> commits;
    std::vector<std::string> heard;
    // Declared last, so destroyed first: the subscription handles go before the signals inside s
    // and before the vectors their callbacks write to.
    std::vector<eng::Subscription> subs;

    // The callbacks capture this, so a Watched has to stay where it was built; in a copy they
    // would still write to the first object.
    Watched() {
        s.points = [this] { return points; };
        s.commit = [this](int p) { commits.push_back(p); };
        subs.push_back(s.countingIn.Subscribe([this](bool resume) { heard.push_back(resume ? "count resume" : "count"); }));
        subs.push_back(s.reviveOffered.Subscribe([this] { heard.push_back("offer"); }));
        subs.push_back(s.revived.Subscribe([this] { heard.push_back("revived"); }));
        subs.push_back(s.gameOver.Subscribe([this] { heard.push_back("gameOver"); }));
        subs.push_back(s.finished.Subscribe([this] { heard.push_back("finished"); }));
    }
};

TEST(PlaySessionStates, EachTransitionHappensOnlyFromTheStatesThatAllowIt) {
    using G = GameState;
    struct Case {
        const char* what;
        std::function<bool(PlaySession&)> step;
        // The full list of starting states: from a state that is not in it the step must return
        // false and leave the state as it was.
        std::vector<G> allowedFrom;
        G to;
    } cases[] = {
        {"pause", [](PlaySession& s) { return s.Pause(false); }, {G::PLAYING}, G::PAUSE},
        {"resume", [](PlaySession& s) { return s.Resume(); }, {G::PAUSE}, G::PREPARING},
        {"tutorial pause", [](PlaySession& s) { return s.PauseForTutorial(); }, {G::PLAYING}, G::PAUSE_TUTORIAL},
        {"tutorial resume", [](PlaySession& s) { return s.ResumeFromTutorial(); }, {G::PAUSE_TUTORIAL}, G::PLAYING},
        {"lose", [](PlaySession& s) { return s.Lose(); }, {G::PLAYING, G::PAUSE_TUTORIAL}, G::GAME_OVER},
        {"revive", [](PlaySession& s) { return s.Revive(); }, {G::GAME_OVER}, G::PREPARING},
        {"play", [](PlaySession& s) { return s.Play(); },
         {G::PREPARING, G::PLAYING, G::GAME_OVER, G::PRE_GAME_OVER}, G::PLAYING},
    };
    // Written out by hand, so a state added to GameState is checked only once it is added here
    // too.
    const G all[] = {G::PREPARING, G::PLAYING, G::PAUSE, G::GAME_OVER, G::PRE_GAME_OVER, G::PAUSE_TUTORIAL};
    for (const Case& c : cases)
        for (G from : all) {
            PlaySession s;
            // A fresh session put straight into the starting state, so no flag left by an earlier
            // step can decide this one.
            s.SetState(from);
            const bool allowed = std::find(c.allowedFrom.begin(), c.allowedFrom.end(), from) != c.allowedFrom.end();
            // Play from PLAYING is allowed but ends in the state it began in, so there only the
            // returned bool tells it from a refusal.
            EXPECT_EQ(c.step(s), allowed) << c.what << " from " << static_cast<int>(from);
            EXPECT_EQ(s.state(), allowed ? c.to : from) << c.what << " from " << static_cast<int>(from);
        }
}

TEST(PlaySessionStates, ACountdownPausesLikePlay) {
    PlaySession s;
    EXPECT_FALSE(s.Pause(false)) << "waiting, no countdown";
    // The argument says whether a countdown runs: the same state that has just refused false
    // accepts true.
    EXPECT_TRUE(s.Pause(true));
    EXPECT_EQ(s.state(), GameState::PAUSE);
    EXPECT_FALSE(s.Play()) << "a countdown that ends under a pause does not start play";
}

TEST(PlaySessionPoints, AWonSongCommitsAtItsResultAndNextKeepsWhatCameSince) {
    Watched w;
    w.s.SetState(GameState::PLAYING);
    w.points = 500;
    w.s.End();
    EXPECT_EQ(w.s.state(), GameState::PRE_GAME_OVER);
    EXPECT_THAT(w.commits, IsEmpty()) << "not while the end sequence runs";
    w.s.Finish();
    EXPECT_THAT(w.commits, ElementsAre(500));
    EXPECT_TRUE(w.s.Leave(Exit::Next));
    EXPECT_FALSE(w.s.Leave(Exit::Home)) << "once";
    // A commit carries the play's total, not what was added since the last one. The points stay at
    // 500 between the result and Next, so the same 500 is handed over twice and does not mean
    // 1000.
    EXPECT_THAT(w.commits, ElementsAre(500, 500));
    EXPECT_THAT(w.heard, ElementsAre("finished"));
}

TEST(PlaySessionPoints, OnlyTheWaysOutThatKeepThePlayCommitIt) {
    struct Case {
        Exit way;
        bool commits;
        // Separate from commits: a replay ends the play but drops its points, while home and
        // reload do neither.
        bool endsPlay;
    } cases[] = {{Exit::Next, true, true},     {Exit::Previous, true, true}, {Exit::Replay, false, true},
                 {Exit::Home, false, false},   {Exit::Reload, false, false}};
    for (const Case& c : cases) {
        Watched w;
        w.s.SetState(GameState::PLAYING);
        w.points = 70;
        EXPECT_TRUE(w.s.Leave(c.way));
        EXPECT_TRUE(w.s.leaving());
        EXPECT_EQ(w.commits.size(), c.commits ? 1u : 0u) << static_cast<int>(c.way);
        EXPECT_EQ(w.s.state(), c.endsPlay ? GameState::PRE_GAME_OVER : GameState::PLAYING);
        // The first Leave is still under way here, and it would refuse another way out such as
        // Home. The commits were counted above, before this second call.
        EXPECT_EQ(w.s.Leave(Exit::Reload), true) << "a reload always goes";
        w.s.Stay();
        EXPECT_FALSE(w.s.leaving());
    }
}

TEST(PlaySessionPoints, ALostPlayCommitsWhenRevivedAndAtTheFinalGameOverOnce) {
    Watched w;
    w.s.SetState(GameState::PLAYING);
    w.points = 100;
    ASSERT_TRUE(w.s.Lose());
    w.s.OfferRevival();
    ASSERT_TRUE(w.s.Revive());
    EXPECT_EQ(w.s.state(), GameState::PREPARING);
    // Revive only goes back to PREPARING; the countdown is announced by this separate call, which
    // is why "count resume" is heard after "revived" and not with it.
    w.s.CountIn(true);
    ASSERT_TRUE(w.s.Play());
    w.points = 160;
    ASSERT_TRUE(w.s.Lose());
    w.s.OfferRevival();
    EXPECT_TRUE(w.s.GameOver());
    EXPECT_FALSE(w.s.GameOver()) << "a late advert outcome changes nothing";
    EXPECT_FALSE(w.s.Revive()) << "no revival after the final game over";
    // The state is GAME_OVER before and after the final game over, and GAME_OVER normally allows a
    // revival. This flag is what tells the two apart.
    EXPECT_TRUE(w.s.finalGameOver());
    EXPECT_EQ(w.s.state(), GameState::GAME_OVER);
    EXPECT_THAT(w.commits, ElementsAre(100, 160));
    EXPECT_THAT(w.heard, ElementsAre("offer", "revived", "count resume", "offer", "gameOver"));
}

TEST(PlaySessionPoints, APlayBeingLeftIsNeitherRevivedNorEndedByTheOffer) {
    Watched w;
    w.s.SetState(GameState::PLAYING);
    ASSERT_TRUE(w.s.Lose());
    ASSERT_TRUE(w.s.Leave(Exit::Home));
    EXPECT_FALSE(w.s.Revive());
    EXPECT_FALSE(w.s.GameOver());
    // Home commits nothing itself, so an empty list also shows that the two refused calls did not
    // hand over the lost play's points.
    EXPECT_THAT(w.commits, IsEmpty());
}

TEST(PlaySessionSignals, EscapeGoesToWhoeverShowsThePausePanel) {
    PlaySession s;
    EXPECT_FALSE(s.AskPauseToggle()) << "nobody listens: the controller toggles itself";
    int asked = 0;
    eng::Subscription sub = s.pauseToggleAsked.Subscribe([&] { ++asked; });
    // The result tells the caller whether anyone was listening, so that it toggles the pause
    // itself only when nobody was.
    EXPECT_TRUE(s.AskPauseToggle());
    EXPECT_EQ(asked, 1);
}

}  // namespace
