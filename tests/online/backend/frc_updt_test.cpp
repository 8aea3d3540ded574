// The forced-update notice: at most two requests (the second to the storage host), the panel
// only for this build's entry, one notice at a time, and a tap that opens the link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/widgets.h"

using test_support::Fault;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

std::string ListWith(const std::string& gameId, const std::string& adsId) {
    return R"({"list":[{"gameId":"Android","adsId":"home"},{"gameId":")" + gameId + R"(","adsId":")" +
           adsId + R"(","url":"https://example.org/new"}]})";
}

class FrcUpdtTest : public BackendTest {
protected:
    // A notice on a new object; runs until its requests are over.
    FrcUpdt* Notice() {
        FrcUpdt* notice = FrcUpdt::Create();
        EXPECT_TRUE(Until([&] { return !notice->requesting(); }));
        engine.RunFrames(2);
        return notice;
    }
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (const auto& r : server.Requests()) out.push_back(r.method + " " + r.target);
        return out;
    }
};

TEST_F(FrcUpdtTest, AFailedOrInvalidAnswerIsAskedOnceMoreOfTheStorageHost) {
    const std::string own = OwnGameId();
    const std::string post = "POST " + kCallbackPath, get = "GET " + kBackupPath;
    struct Answer {
        std::string body;
        int status = 200;
        Fault fault = Fault::None;
    };
    struct Case {
        const char* name;
        Answer backend, storage;
        std::vector<std::string> sent;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"this app's entry", {ListWith(own, "FrcUpdt")}, {}, {post}, true},
        {"failure then backup", {"", 200, Fault::AcceptThenClose}, {ListWith(own, "FrcUpdt")}, {post, get}, true},
        {"invalid then retry", {"{}"}, {ListWith(own, "FrcUpdt")}, {post, get}, true},
        {"not a list then retry", {"<html>"}, {ListWith(own, "FrcUpdt")}, {post, get}, true},
        {"failure twice", {"", 200, Fault::AcceptThenClose}, {"", 200, Fault::ResetMidBody}, {post, get}, false},
        {"invalid twice", {"No have function"}, {""}, {post, get}, false},
        {"no entry", {ListWith(own, "home")}, {}, {post}, false},
        {"another app's entry", {ListWith("other.game.Android", "FrcUpdt")}, {}, {post}, false},
        {"plain android entry", {ListWith("Android", "FrcUpdt")}, {}, {post}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::LoopbackServer fresh;
        eng::net::SetTestOrigin(fresh.Origin());
        for (const auto& [path, a] : {std::pair{kCallbackPath, c.backend}, std::pair{kBackupPath, c.storage}}) {
            if (a.fault != Fault::None)
                fresh.ServeFault(path, a.fault);
            else
                fresh.Serve(path, a.body, a.status);
        }
        FrcUpdt::ResetRun();
        FrcUpdt* notice = Notice();
        std::vector<std::string> sent;
        for (const auto& r : fresh.Requests()) {
            sent.push_back(r.method + " " + r.target);
            EXPECT_EQ(r.body, R"({"get_banner_ads":true,"gameId":")" + own + R"(","adsId":"FrcUpdt"})");
        }
        EXPECT_THAT(sent, ElementsAreArray(c.sent));
        EXPECT_EQ(notice->Panel() != nullptr, c.shown);
        eng::Destroy(&notice->gameObject());
        engine.Frame(1.0f / 60);
    }
}

TEST_F(FrcUpdtTest, ThePanelCoversEverythingAndATapOpensTheLinkWithoutClosingIt) {
    server.Serve(kCallbackPath, ListWith(OwnGameId(), "FrcUpdt"));
    FrcUpdt* notice = Notice();
    eng::GameObject* panel = notice->Panel();
    ASSERT_NE(panel, nullptr);
    const auto* canvas = notice->gameObject().GetComponent<eng::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, FrcUpdt::kSortingOrder);
    const auto* words = panel->GetComponentInChildren<eng::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, "Please download new version!!!");
    EXPECT_FALSE(words->raycastTarget);
    EXPECT_LE(eng::MeasureText(*words).x, 500.0f);

    panel->GetComponent<eng::Button>()->Press();
    EXPECT_THAT(opened, ElementsAre("https://example.org/new"));
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0], eng::DesignEvent("BannerAds:Click-FrcUpdt"));
    engine.RunFrames(3);
    EXPECT_EQ(notice->Panel(), panel);
    EXPECT_TRUE(panel->activeInHierarchy());
}

TEST_F(FrcUpdtTest, OneNoticeAtATimeAndNoneWithBackendCallsOff) {
    server.Serve(kCallbackPath, ListWith(OwnGameId(), "FrcUpdt"));
    FrcUpdt* first = FrcUpdt::Create();
    FrcUpdt* second = FrcUpdt::Create();
    EXPECT_FALSE(second->requesting());
    ASSERT_TRUE(Until([&] { return first->Panel() != nullptr; }));
    engine.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(second->Panel(), nullptr);

    // Once the first is gone, the next screen's notice asks again, unless calls are off.
    eng::Destroy(&first->gameObject());
    eng::Destroy(&second->gameObject());
    engine.Frame(1.0f / 60);
    GameConstants::ISCLLAPI = 0;
    FrcUpdt* quiet = FrcUpdt::Create();
    EXPECT_FALSE(quiet->requesting());
    GameConstants::ISCLLAPI = 1;
    FrcUpdt* third = Notice();
    EXPECT_NE(third->Panel(), nullptr);
    EXPECT_EQ(quiet->Panel(), nullptr);
    EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(FrcUpdtTest, WithoutConfigurationTheNoticeSendsNothing) {
    SetBackendSettings(std::nullopt);
    FrcUpdt* notice = Notice();
    EXPECT_EQ(notice->Panel(), nullptr);
    EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
