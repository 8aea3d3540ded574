// The backend client over our loopback server: the bytes of each request, where it goes,
// which replies count, the switch that keeps it quiet, and what a reply leaves behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "catalogue/level_controller.h"
#include "core/player_data.h"
#include "core/player_keys.h"
#include "engine/base/log.h"
#include "online/image_downloader.h"

using test_support::Fault;
using test_support::LoopbackServer;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr const char* kJsonHeader = "application/json;charset=utf-8";

// What a banner callback was given.
struct BannerOutcome {
    int calls = 0;
    std::optional<BannerDataList> reply;
    std::function<void(std::optional<BannerDataList>)> Callback() {
        return [this](std::optional<BannerDataList> r) {
            ++calls;
            reply = std::move(r);
        };
    }
};
struct BoolOutcome {
    int calls = 0;
    bool value = false;
    std::function<void(bool)> Callback() {
        return [this](bool v) {
            ++calls;
            value = v;
        };
    }
};

class GSRestAPITest : public BackendTest {};

TEST(BackendReplyTest, ValidityOfARepliedText) {
    struct Case {
        const char* reply;
        bool banner, song;
    };
    const Case cases[] = {
        {"", false, false},
        {"{}", false, true},
        {"No have function", false, false},
        {"{\"error\":\"No have function get_banner_ads\"}", false, false},
        {"{ }", true, true},
        {"{\"list\":[]}", true, true},
        {"not json at all", true, true},  // valid: it is the parse that refuses it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(IsValidReply(c.reply, true), c.banner);
        EXPECT_EQ(IsValidReply(c.reply, false), c.song);
    }
}

TEST_F(GSRestAPITest, EachRequestPostsItsCompactBodyToTheCallbackAddress) {
    MakeClient();
    server.Serve(kCallbackPath, "{\"list\":[]}");
    BannerOutcome ads;
    BoolOutcome all, one;
    GSHelper::Instance().RQGetAdsData("my\"game\\id é", "slot\n1", ads.Callback());
    ASSERT_TRUE(Until([&] { return ads.calls == 1; }));
    GSHelper::Instance().RQGetAllSongData(5, 0, all.Callback());
    ASSERT_TRUE(Until([&] { return all.calls == 1; }));
    GSHelper::Instance().RQGetSongData("nova-reyes_first-light", one.Callback());
    ASSERT_TRUE(Until([&] { return one.calls == 1; }));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::string bodies[] = {
        R"({"get_banner_ads":true,"gameId":"my\"game\\id é","adsId":"slot\n1"})",
        R"({"get_all_song_data":true,"version":5,"id":0})",
        R"({"get_song_data":true,"song_id":"nova-reyes_first-light"})",
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(bodies[i]);
        EXPECT_EQ(requests[i].method, "POST");
        EXPECT_EQ(requests[i].target, kCallbackPath);
        EXPECT_EQ(requests[i].headers.at("content-type"), kJsonHeader);
        EXPECT_EQ(requests[i].body, bodies[i]);
    }
}

TEST(BackendAddressTest, TheCallbackAddressJoinsKeyStageDomainAndCredentials) {
    BackendSettings s = TestAccount();
    EXPECT_EQ(CallbackAddress(s), std::string("https://") + kKey + ".LIVE.backend.example" + kCallbackPath);
    s.stage = BackendStage::PREVIEW;
    EXPECT_EQ(CallbackAddress(s), std::string("https://") + kKey + ".PREVIEW.backend.example" + kCallbackPath);
}

TEST_F(GSRestAPITest, WithTheStorageHostOnTheBannerListIsAGetOfItsStoredCopyWithTheBody) {
    MakeClient();
    GameConstants::ISUSEBSER = 1;
    server.Serve(kBackupPath, R"({"list":[{"gameId":"g","adsId":"a"}]})");
    server.Serve(kCallbackPath, "{}");
    BannerOutcome ads;
    BoolOutcome song;
    GSHelper::Instance().RQGetAdsData("g", "a", ads.Callback());
    ASSERT_TRUE(Until([&] { return ads.calls == 1; }));
    GSHelper::Instance().RQGetSongData("s1", song.Callback());
    ASSERT_TRUE(Until([&] { return song.calls == 1; }));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, kBackupPath);
    EXPECT_EQ(requests[0].body, R"({"get_banner_ads":true,"gameId":"g","adsId":"a"})");
    EXPECT_EQ(requests[0].headers.at("content-type"), kJsonHeader);
    ASSERT_TRUE(ads.reply && ads.reply->list);
    EXPECT_EQ(ads.reply->list->size(), 1u);
    // The song requests name no stored copy: still the backend.
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, kCallbackPath);
}

TEST_F(GSRestAPITest, TheBannerCallbackGetsAListOnlyForAValidListReply) {
    MakeClient();
    struct Case {
        const char* name;
        std::string body;
        int status;
        Fault fault;
        bool refused;
        int entries;  // -2: nothing; -1: a reply without its list; else the list's length
        const char* logged;
    };
    const Case cases[] = {
        {"empty", "", 200, Fault::None, false, -2, "Banner + "},
        {"braces", "{}", 200, Fault::None, false, -2, "Banner + "},
        {"no function", "{\"msg\":\"No have function\"}", 200, Fault::None, false, -2, "Banner + "},
        {"no list", "{\"banners\":[{\"adsId\":\"a\"}]}", 200, Fault::None, false, -1, "Banner + "},
        {"list not array", "{\"list\":{\"adsId\":\"a\"}}", 200, Fault::None, false, -1, "Banner + "},
        {"not json", "<html>busy</html>", 200, Fault::None, false, -2, "Banner + "},
        {"error status", "{}", 500, Fault::None, false, -2, "Banner + "},
        {"error status with list", "{\"list\":[{}]}", 503, Fault::None, false, 1, "Banner + "},
        {"list", R"({"list":[{"gameId":"g","adsId":"a","week":"W"},7,{"text":5}]})", 200, Fault::None,
         false, 2, "Banner + "},
        {"reset", "", 200, Fault::ResetMidBody, false, -2, "Error While Sending: "},
        {"refused", "", 200, Fault::None, true, -2, "Error While Sending: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault != Fault::None)
            server.ServeFault(kCallbackPath, c.fault);
        else
            server.Serve(kCallbackPath, c.body, c.status);
        eng::net::SetTestOrigin(c.refused ? LoopbackServer::RefusedUrl("") : server.Origin());
        eng::LogCapture log;
        BannerOutcome ads;
        GSHelper::Instance().RQGetAdsData("g", "a", ads.Callback());
        ASSERT_TRUE(Until([&] { return ads.calls > 0; }));
        engine.RunFrames(2);
        EXPECT_EQ(ads.calls, 1);
        const int got = !ads.reply ? -2 : !ads.reply->list ? -1 : static_cast<int>(ads.reply->list->size());
        EXPECT_EQ(got, c.entries);
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

TEST(BannerParseTest, FieldsReadAsTextAndAbsentOnesEmpty) {
    const auto parsed = ParseBannerList(
        R"({"list":[{"gameId":"g.Android","adsId":"a","url":"https://x/y","imageUrl":"i","bgUrl":"b",)"
        R"("text":"Hi","week":"W","extra":1},{"adsId":3,"week":null}]})");
    ASSERT_TRUE(parsed && parsed->list);
    EXPECT_THAT(*parsed->list,
                ElementsAre(BannerData{"g.Android", "a", "https://x/y", "i", "b", "Hi", "W"}, BannerData{}));
    // Nesting deeper than a reply ever needs is refused before it is walked.
    EXPECT_FALSE(ParseBannerList(std::string(5000, '[') + std::string(5000, ']')));
    EXPECT_FALSE(ParseBannerList("{\"list\":" + std::string(100, '[') + std::string(100, ']') + "}"));
}

TEST_F(GSRestAPITest, WithBackendCallsOffNothingIsSentAndNoCallbackRuns) {
    MakeClient();
    server.Serve(kCallbackPath, "{\"list\":[]}");
    GameConstants::ISCLLAPI = 0;
    BannerOutcome ads;
    BoolOutcome all, one;
    GSHelper::Instance().RQGetAdsData("g", "a", ads.Callback());
    GSHelper::Instance().RQGetAllSongData(1, 0, all.Callback());
    GSHelper::Instance().RQGetSongData("s1", one.Callback());
    GameConstants::ISCLLAPI = 1;
    BannerOutcome sentinel;
    GSHelper::Instance().RQGetAdsData("after", "a", sentinel.Callback());
    ASSERT_TRUE(Until([&] { return sentinel.calls == 1; }));
    engine.RunFrames(3);
    EXPECT_EQ(ads.calls + all.calls + one.calls, 0);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(requests[0].body, ::testing::HasSubstr("\"after\""));
}

TEST_F(GSRestAPITest, WithoutAClientARequestFailsAtOnceAndTheNextUsesTheClientMadeThen) {
    server.Serve(kCallbackPath, "{\"list\":[]}");
    ASSERT_EQ(GSRestAPI::Instance.Get(), nullptr);
    BannerOutcome ads;
    BoolOutcome all, one;
    GSHelper::Instance().RQGetAdsData("g", "a", ads.Callback());
    EXPECT_EQ(ads.calls, 1);
    EXPECT_FALSE(ads.reply);
    engine.Frame(1.0f / 60);
    ASSERT_NE(GSRestAPI::Instance.Get(), nullptr);
    GSRestAPI::Instance.Get()->settings = std::nullopt;  // a client made without configuration
    GSHelper::Instance().RQGetAllSongData(1, 0, all.Callback());
    ASSERT_TRUE(Until([&] { return all.calls == 1; }));
    EXPECT_FALSE(all.value);
    GSRestAPI::Instance.Get()->settings = TestAccount();
    GSHelper::Instance().RQGetSongData("s1", one.Callback());
    ASSERT_TRUE(Until([&] { return one.calls == 1; }));
    EXPECT_EQ(server.RequestCount(), 1u);  // the unconfigured client sent nothing
}

TEST_F(GSRestAPITest, TheCatalogueReplyStoresItsSafeRecordsAndVersionBeforeReportingSuccess) {
    MakeClient();
    server.Serve(kCallbackPath,
                 R"({"new_version":7,"list_songs":[{"song_id":"kip-lumen_new","songName":"N"},)"
                 R"({"song_id":"../../etc"},3,{"song_id":12,"x":true},{"name":"no id"}]})");
    bool storedWhenCalled = false;
    BoolOutcome all;
    GSHelper::Instance().RQGetAllSongData(5, 0, [&](bool ok) {
        storedWhenCalled = PlayerData::getSongInfo("kip-lumen_new").has_value();
        all.Callback()(ok);
    });
    ASSERT_TRUE(Until([&] { return all.calls == 1; }));
    EXPECT_TRUE(all.value);
    EXPECT_TRUE(storedWhenCalled);
    EXPECT_EQ(player_keys::kSongInfo("kip-lumen_new").Get(*settings),
              R"({"song_id":"kip-lumen_new","songName":"N"})");
    EXPECT_EQ(player_keys::kSongInfo("12").Get(*settings), R"({"song_id":12,"x":true})");
    EXPECT_FALSE(player_keys::kSongInfo("../../etc").Exists(*settings));
    ASSERT_EQ(settings->transactions.size(), 1u);
    EXPECT_EQ(settings->transactions[0].size(), 3u);  // two records and the version, together
    EXPECT_EQ(GSHelper::StoredSongDataVersion(), 7);

    // The next catalogue request asks from the stored version.
    BoolOutcome next;
    GSHelper::Instance().RQGetAllSongData(0, next.Callback());
    ASSERT_TRUE(Until([&] { return next.calls == 1; }));
    EXPECT_EQ(server.Requests().back().body, R"({"get_all_song_data":true,"version":7,"id":0})");
}

TEST_F(GSRestAPITest, ACatalogueReplyThatIsNotOneReportsFailureAndStoresNothing) {
    MakeClient();
    for (const char* reply : {"", "No have function", "[1,2]", "oops"}) {
        SCOPED_TRACE(reply);
        server.Serve(kCallbackPath, reply);
        BoolOutcome all;
        GSHelper::Instance().RQGetAllSongData(5, 0, all.Callback());
        ASSERT_TRUE(Until([&] { return all.calls == 1; }));
        EXPECT_FALSE(all.value);
    }
    EXPECT_THAT(settings->writes, IsEmpty());
}

TEST_F(GSRestAPITest, AChartReplyIsWrittenUnderTheLoadersNameOnlyWhenItIsAChart) {
    auto catalogue = std::make_shared<SongData>();
    catalogue->AddSong("Song", "s1-file", "Singer", "s1");
    eng::CreateObject("LevelController")->AddComponent<LevelController>(catalogue);
    MakeClient();
    const std::string chart = R"({"g1":[{"b1":0,"o1":[[{"p1":1,"h1":0,"f1":true,"b1":2.0,"o1":[{"b1":2.0,"h1":0}]}]]}],"e1":1,"bpm":100})";
    struct Case {
        const char* name;
        std::string body;
        int status;
        DifficultMode difficulty;
        const char* file;
        bool ok;
    };
    const Case cases[] = {
        {"chart", chart, 200, DifficultMode::normal, "s1-file.json", true},
        {"hard chart", chart, 201, DifficultMode::hard, "s1-file-hard.json", true},
        {"server error", chart, 500, DifficultMode::easy, "s1-file-easy.json", false},
        {"not a chart", "<html>", 200, DifficultMode::easy, "s1-file-easy.json", false},
        {"a chart without segments", R"({"g1":[],"e1":3,"bpm":120})", 200, DifficultMode::easy,
         "s1-file-easy.json", false},
        {"no function", "No have function", 200, DifficultMode::easy, "s1-file-easy.json", false},
        {"empty", "", 200, DifficultMode::easy, "s1-file-easy.json", false},
    };
    ASSERT_TRUE(ImageDownloader::writeText("/s1-file-easy.json", "old"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.Serve(kCallbackPath, c.body, c.status);
        BoolOutcome song;
        GSHelper::Instance().RQGetSongData("s1", song.Callback(), c.difficulty);
        ASSERT_TRUE(Until([&] { return song.calls == 1; }));
        EXPECT_EQ(song.value, c.ok);
        const auto stored = eng::ReadFile(folder / c.file);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(*stored, c.ok ? c.body : "old");
    }
    // No temporary file is left beside the charts.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
        EXPECT_FALSE(eng::IsAtomicTempName(e.path().filename().string())) << e.path();
}

TEST_F(GSRestAPITest, AnUnsafeSongIdIsRefusedBeforeAnythingIsSent) {
    MakeClient();
    for (const char* id : {"../settings", "a/b", "", ".."}) {
        SCOPED_TRACE(id);
        BoolOutcome song;
        GSHelper::Instance().RQGetSongData(id, song.Callback());
        EXPECT_EQ(song.calls, 1);
        EXPECT_FALSE(song.value);
    }
    engine.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
}

TEST_F(GSRestAPITest, NeitherTheKeyNorTheSecretNorTheAddressReachesALog) {
    MakeClient();
    eng::LogCapture log;
    server.Serve(kCallbackPath, "{}", 500);
    BannerOutcome first, second;
    GSHelper::Instance().RQGetAdsData("g", "a", first.Callback());
    ASSERT_TRUE(Until([&] { return first.calls == 1; }));
    // Without the test origin the client names its real host, which does not resolve here.
    eng::net::SetTestOrigin("");
    eng::net::SetHostRoutes({{std::string(kKey) + ".LIVE.backend.example",
                              LoopbackServer::RefusedUrl("").substr(7), ""}});
    GSHelper::Instance().RQGetAdsData("g", "a", second.Callback());
    ASSERT_TRUE(Until([&] { return second.calls == 1; }));
    eng::net::SetHostRoutes({});
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Error While Sending: "));
    for (const auto& [level, line] : log.Lines()) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find("backend.example"), std::string::npos) << line;
    }
}

}  // namespace
