/*
 * Exercises the logic behind one row of the free-play song list without an engine, a window or a
 * real advert. SongCellRules talks to the outside through SongCellPorts, and FakePorts turns those
 * calls into strings that the tests compare. Progress such as adverts watched, unlocks and
 * favourites lives in PlayerData, so a row built later for the same song picks up what an earlier
 * one stored. Nothing finishes by itself: an advert ends when a test calls one of the stored
 * callbacks, and the start routine advances through Update followed by FixedStep.
 */
#include "frontend/free_play/song_cell_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_constants.h"
#include "core/player_data.h"
#include "support/recording_settings.h"

namespace {

// Writes down every call as one word (and its argument).
class FakePorts final : public SongCellPorts {
public:
    std::vector<std::string> calls;
    // The endings of the latest advert request. They stay empty until ShowRewardedAd is called,
    // and a test ends the advert by calling one of them.
    std::function<void()> rewarded, failed, skipped;
    bool packDone = false, packHeld = false, testMode = false;

    void StopMusic() override { calls.push_back("stop-music"); }
    void PlayMenuMusic() override { calls.push_back("menu-music"); }
    void PlaySound(std::string_view n) override { calls.push_back("sound " + std::string(n)); }
    void StartLoading() override { calls.push_back("start-loading"); }
    void EndLoading() override { calls.push_back("end-loading"); }
    void ShowLoadingText(std::string_view t) override { calls.push_back("text " + std::string(t)); }
    void Toast(std::string_view t) override { calls.push_back("toast " + std::string(t)); }
    void Log(std::string_view t) override { calls.push_back("log " + std::string(t)); }
    void LogError(std::string_view t) override { calls.push_back("error " + std::string(t)); }
    void SendDesignEvent(std::string n) override { calls.push_back("event " + n); }
    void ShowRewardedAd(std::function<void()> r, std::function<void()> f,
                        std::function<void()> s) override {
        calls.push_back("rewarded-ad");
        rewarded = std::move(r);
        failed = std::move(f);
        skipped = std::move(s);
    }
    void StartFreePlayGame(std::string_view id, DifficultMode d, bool swap) override {
        calls.push_back("start-game " + std::string(id) + " " + std::string(DifficultModeName(d)) +
                        (swap ? " swapped" : ""));
    }
    void LoadPack(const Song& s) override { calls.push_back("load-pack " + s.weekId); }
    // The queries from here to TestMode leave no entry in calls, so a test that compares the whole
    // list sees commands only, however often the rules poll.
    bool PackDone() override { return packDone; }
    bool PackHeld() override { return packHeld; }
    std::string PackStatus() override { return "Downloading data...45%"; }
    void PassGate(std::string scene) override { calls.push_back("gate " + scene); }
    void ReloadList() override { calls.push_back("reload-list"); }
    bool TestMode() override { return testMode; }
    // Kept in its own list, so these notices never disturb the exact comparisons of calls.
    void SongChanged(std::string_view id) override { changed.emplace_back(id); }
    std::vector<std::string> changed;

    // Matches the whole entry, argument included: "start-game s hard" would not find "start-game s
    // hard swapped".
    bool Saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Keeps the recorded order and drops the six characters of "event ", so "event
    // FreePlay:PlaySong:s" comes back as "FreePlay:PlaySong:s".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("event ", 0) == 0) out.push_back(c.substr(6));
        return out;
    }
};

std::shared_ptr<Song> MakeSong(std::string id, bool inBuild = true) {
    auto song = std::make_shared<Song>(id, id, "Title", "Singer", false, false, true, true);
    song->isIncludeInBuild = inBuild;
    // A fixed pack name, so LoadPack is recorded as "load-pack week-pack" whichever song is used.
    song->weekId = "week-pack";
    return song;
}

class SongCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before each test. Most tests share the song id "s", so an unlock or advert count
        // left by another test would change their results.
        test_support::InstallRecordingSettings();
        GameConstants::ResetToDefaults();
    }
    // A row for the song as the list fills it: locked, costing `cost`.
    std::unique_ptr<SongCellRules> Row(const std::shared_ptr<Song>& song, int cost) {
        auto rules = std::make_unique<SongCellRules>(ports);
        rules->difficulty = [] { return DifficultMode::hard; };
        rules->swapSides = [] { return true; };
        // The adverts left come from the stored count: a cost of 3 with 1 watched gives 2. With
        // more watched than the cost, the number goes below zero.
        const int left = cost - PlayerData::getNumberAdsOfSong(song->id);
        rules->SetInfo("7", song, 0, left, false, PlayerData::isSongUnlock(song->id), cost);
        return rules;
    }
    FakePorts ports;
};

TEST_F(SongCellTest, ALockedRowShowsTheAdvertsLeftAndAnOpenOneItsPlayButton) {
    auto rules = Row(MakeSong("s"), 3);
    EXPECT_TRUE(rules->view().unlock);
    EXPECT_FALSE(rules->view().play);
    EXPECT_TRUE(rules->view().lockedBackground);
    EXPECT_EQ(rules->view().adsRemainText, "x3");
    EXPECT_EQ(rules->view().guildText, "Difficult");
    EXPECT_TRUE(rules->view().difficultyPicker);
    // The same row opens in place, without a second SetInfo.
    rules->SetLockState(true, 0);
    EXPECT_TRUE(rules->view().play);
    EXPECT_TRUE(rules->view().header);
    EXPECT_FALSE(rules->view().unlock);
}

TEST_F(SongCellTest, ThreeAdvertsOpenASongCostingThreeAndEachStartsIt) {
    auto song = MakeSong("s");
    struct Step {
        std::string remain;
        bool opened;
    };
    // Each pass builds a new row, so the count has to survive in PlayerData: 3 left becomes "x2",
    // 2 left becomes "x1", and the third reward opens the song. The song starts on all three
    // passes, even while it is still locked afterwards.
    for (const Step& step : {Step{"x2", false}, Step{"x1", false}, Step{"", true}}) {
        SCOPED_TRACE(step.remain);
        ports.calls.clear();
        auto rules = Row(song, 3);
        rules->viewAdsToUnlock();
        ASSERT_TRUE(ports.rewarded);
        ports.rewarded();
        // The text is compared only while adverts remain; on the last pass the empty string is
        // just the trace label.
        if (!step.opened) EXPECT_EQ(rules->view().adsRemainText, step.remain);
        EXPECT_EQ(rules->view().play, step.opened);
        EXPECT_EQ(PlayerData::isSongUnlock("s"), step.opened);
        EXPECT_EQ(ports.Saw("toast Unlock song success!"), step.opened);
        EXPECT_TRUE(ports.Saw("start-game s hard swapped"));
        EXPECT_EQ(ports.Events(),
                  (std::vector<std::string>{"FreePlay:PlaySong:s", "FreePlay:WatchAds:s"}));
    }
    EXPECT_EQ(PlayerData::getListLastSongsUnlock(), (std::vector<std::string>{"s"}));
}

TEST_F(SongCellTest, AnAdvertForAnAlreadyPaidSongOpensIt) {
    auto song = MakeSong("s");
    // Five watched against a cost of 3 gives SetInfo -2 left while the song is still locked. The
    // next reward must open it although the count is already past the cost.
    PlayerData::setNumberAdsOfSong("s", 5);
    auto rules = Row(song, 3);
    rules->viewAdsToUnlock();
    ports.rewarded();
    EXPECT_TRUE(PlayerData::isSongUnlock("s"));
}

TEST_F(SongCellTest, NoAdvertSaysSoAndASkipChangesNothing) {
    auto rules = Row(MakeSong("s"), 3);
    rules->viewAdsToUnlock();
    ports.failed();
    EXPECT_TRUE(ports.Saw("log No ads avaiable now"));
    EXPECT_TRUE(ports.Saw("toast No ads! Please try again later!"));
    rules->viewAdsToUnlock();
    ports.skipped();
    EXPECT_EQ(PlayerData::getNumberAdsOfSong("s"), 0);
    // Covers both attempts, since calls was not cleared between the failed and the skipped advert.
    EXPECT_FALSE(ports.Saw("start-loading"));
}

TEST_F(SongCellTest, TwoQuickUnlockTapsAskForOneAdvert) {
    auto rules = Row(MakeSong("s"), 3);
    rules->viewAdsToUnlock();
    // No callback has run yet, so the first request is still open when the second tap comes.
    rules->viewAdsToUnlock();
    EXPECT_EQ(std::count(ports.calls.begin(), ports.calls.end(), "rewarded-ad"), 1);
}

TEST_F(SongCellTest, InTestModeNoAdvertIsShown) {
    ports.testMode = true;
    auto song = MakeSong("s");
    auto rules = Row(song, 2);
    // With no advert to wait for, the tap itself counts as one watched: a cost of 2 drops to "x1"
    // at once.
    rules->viewAdsToUnlock();
    EXPECT_EQ(rules->view().adsRemainText, "x1");
    EXPECT_TRUE(ports.Saw("start-game s hard swapped"));
    EXPECT_FALSE(ports.Saw("rewarded-ad"));

    // The first tap started the song. Its calls must go, or they would mix with those of the tap
    // that opens the song, which reloads the list and does not start loading.
    ports.calls.clear();
    rules = Row(song, 2);
    rules->viewAdsToUnlock();
    EXPECT_TRUE(PlayerData::isSongUnlock("s"));
    EXPECT_TRUE(rules->view().play);
    EXPECT_TRUE(ports.Saw("reload-list"));
    EXPECT_FALSE(ports.Saw("start-loading"));
}

TEST_F(SongCellTest, ARewardForARecycledRowCountsForTheSongItWasAskedFor) {
    auto asked = MakeSong("asked");
    auto rules = Row(asked, 1);
    rules->viewAdsToUnlock();
    // The same row object is given another song while the advert is open, as happens when a list
    // reuses its cells. The reward must therefore go by the song remembered at the request, not by
    // the one the row holds now.
    rules->SetInfo("8", MakeSong("other"), 0, 1, false, false, 1);
    ports.rewarded();
    EXPECT_TRUE(PlayerData::isSongUnlock("asked"));
    EXPECT_FALSE(PlayerData::isSongUnlock("other"));
    EXPECT_TRUE(rules->view().unlock);  // the row shows "other", still locked
    EXPECT_TRUE(ports.Saw("start-game asked hard swapped"));
}

TEST_F(SongCellTest, ThePlayRoutine) {
    struct Case {
        const char* name;
        bool inBuild, packDone, packHeld;
        std::vector<std::string> after;  // calls after the 1 s wait and a fixed step
    };
    // PackHeld matters once PackDone is true: done and held passes the gate, done but not held is
    // a failed load. A built-in song goes to the gate without touching the loader.
    const std::vector<Case> cases = {
        {"built in: the gate", true, false, false, {"gate Game"}},
        {"pack loading: its progress", false, false, false,
         {"log This song is load from server", "load-pack week-pack",
          "text Downloading data...45%"}},
        {"pack failed: back to the menu", false, true, false,
         {"log This song is load from server", "load-pack week-pack",
          "toast Load asset fail, please try again!", "end-loading", "menu-music"}},
        {"pack held: the gate", false, true, true,
         {"log This song is load from server", "load-pack week-pack", "gate Game"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigns into the same object, so each case starts with no calls and default flags, and a
        // row can keep referring to ports.
        ports = FakePorts();
        ports.packDone = c.packDone;
        ports.packHeld = c.packHeld;
        auto rules = Row(MakeSong("s", c.inBuild), 0);
        rules->SetLockState(true, 0);
        rules->Play();
        EXPECT_EQ(ports.calls,
                  (std::vector<std::string>{"start-game s hard swapped", "stop-music",
                                            "sound confirmMenu", "start-loading",
                                            "event FreePlay:PlaySong:s"}));
        ports.calls.clear();
        // Half a second is not enough even with a fixed step after it. The second 0.5 brings the
        // wait to exactly 1, and the fixed step that follows does the work.
        rules->Update(0.5f);
        rules->FixedStep();
        EXPECT_TRUE(ports.calls.empty());  // still waiting out the second
        rules->Update(0.5f);
        rules->FixedStep();
        EXPECT_EQ(ports.calls, c.after);
    }
}

TEST_F(SongCellTest, ASecondTapWhileStartingStartsNothing) {
    auto rules = Row(MakeSong("s"), 0);
    rules->Play();
    rules->Play();
    EXPECT_EQ(std::count(ports.calls.begin(), ports.calls.end(), "start-loading"), 1);
}

TEST_F(SongCellTest, ARowWithoutASongLogsAndStartsNothing) {
    SongCellRules rules(ports);
    rules.OnEnable();  // before any SetInfo
    rules.Play();
    // The whole list is compared, so OnEnable and Play together may record this one error and
    // nothing else.
    EXPECT_EQ(ports.calls, (std::vector<std::string>{"error Song ::  undefined!!!"}));
}

TEST_F(SongCellTest, TheFavouriteMarkTogglesAndSaysSo) {
    auto rules = Row(MakeSong("s"), 0);
    rules->toggleLikeSong();
    EXPECT_TRUE(rules->view().favourite);
    EXPECT_TRUE(PlayerData::isFavoriteSong("s"));
    rules->toggleLikeSong();
    EXPECT_FALSE(PlayerData::isFavoriteSong("s"));
    EXPECT_EQ(ports.calls,
              (std::vector<std::string>{"toast Thêm bài hát vào yêu thích thành công !",
                                        "toast Xoá khỏi yêu thích!"}));
}

TEST_F(SongCellTest, EnablingACellShowsItsStoredStars) {
    auto rules = Row(MakeSong("s"), 0);
    // Saved after Row has called SetInfo, so the stars can reach the view only if OnEnable reads
    // them again.
    PlayerData::saveHighScoreStar("s", 2);
    rules->OnEnable();
    EXPECT_EQ(rules->view().stars, 2);
}

}  // namespace
