// Downloads into the file store from our loopback server: what is stored, kept or replaced,
// what is reported, and that no fault leaves anything half-written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "online/image_downloader.h"
#include "store_fixture.h"
#include "support/loopback_server.h"
#include "support/job_frames.h"

using test_support::Fault;
using test_support::LoopbackServer;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// The base class is built first and destroyed last, so the data folder already points at the
// scratch folder when the engine comes up, and is put back only after the server and the engine
// are gone.
class DownloadTest : public StoreFixture {
protected:
    // Runs frames until the request ended, and a few more for the routine that saves it.
    void Finish(const std::shared_ptr<eng::net::WebRequest>& request) {
        // A failed ASSERT returns from Finish only. The calling test goes on with its own checks.
        ASSERT_NE(request, nullptr);
        ASSERT_TRUE(test_support::StepFrames(engine, [&] { return request->isDone(); }, 3));
        engine.RunFrames(3);
    }
    eng::Engine engine;
    LoopbackServer server;
};

// Each row takes its address and its stored name from its own name, so the rows share one folder
// without touching each other's files.
TEST_F(DownloadTest, StoresKeepsReplacesOrRefusesAsTheReplyAndTypeSay) {
    const std::string png = Png(4, 3), jpeg = Jpeg(8, 6);
    struct Case {
        const char* name;
        std::string reply;  // served with status 200 unless status/fault say otherwise
        int status;
        Fault fault;
        const char* type;
        bool withCallback;
        std::optional<std::string> before;  // the stored file before the download
        std::optional<std::string> after;   // the stored file after; "PNG 8x6" checks a picture
        // Means that success was reported: the callback adds its bool to the count, so a call with
        // false would add 0.
        bool calledBack;
        const char* logged;
    };
    // "kept" and "overwritten" differ only in the callback: without one a stored file stays, with
    // one it is replaced. "banner" is served as a JPEG and must come out as a PNG of the same
    // size. "unknown" reports success yet stores nothing. Of the eleven rows, seven end with a
    // file, which is what the final listing expects.
    const std::vector<Case> cases = {
        {"kept", "new", 200, Fault::None, "json", false, "old", "old", false, "File exists :: "},
        {"fresh", "new", 200, Fault::None, "json", false, {}, "new", false, "Downloaded finish"},
        {"overwritten", "new", 200, Fault::None, "json", true, "old", "new", true, "Downloaded finish"},
        {"banner", jpeg, 200, Fault::None, "image", true, {}, "PNG 8x6", true, "Downloaded finish"},
        {"png", png, 200, Fault::None, "image", false, {}, "PNG 4x3", false, "Downloaded finish"},
        {"unknown", "new", 200, Fault::None, "zip", true, {}, {}, true, "Downloaded finish"},
        {"missing", "gone", 404, Fault::None, "json", true, {}, {}, false, "HTTP status 404"},
        {"broken", "oops", 500, Fault::None, "json", false, "old", "old", false, "HTTP status 500"},
        {"dropped", "", 200, Fault::AcceptThenClose, "json", true, {}, {}, false, "Download failed"},
        {"cut", "", 200, Fault::ResetMidBody, "image", true, "old", "old", false, "Download failed"},
        {"not-a-picture", "<html>", 200, Fault::None, "image", true, {}, {}, false, "not a picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/files/") + c.name;
        // A row with a fault never uses its reply or status, since ServeFault takes only the path
        // and the fault.
        if (c.fault == Fault::None)
            server.Serve(path, c.reply, c.status);
        else
            server.ServeFault(path, c.fault);
        const std::string name = std::string("/") + c.name;
        if (c.before) {
            ASSERT_TRUE(ImageDownloader::writeText(name, *c.before));
        }

        // Opened after the seeding write, so a line logged by that write cannot satisfy the check
        // on the download's messages.
        eng::LogCapture log;
        int calls = 0;
        auto request = c.withCallback
            ? ImageDownloader::download(server.Url(path), name, c.type, [&](bool ok) { calls += ok; })
            : ImageDownloader::download(server.Url(path), name, c.type);
        Finish(request);

        EXPECT_EQ(calls, c.calledBack ? 1 : 0);
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
        // Read straight from the folder, not through the class under test. The plain name is
        // joined here because a name with a leading "/" would replace the folder in the path
        // instead of extending it.
        const auto stored = eng::ReadFile(folder / c.name);
        if (!c.after) {
            EXPECT_FALSE(stored.has_value());
        } else if (c.after->starts_with("PNG ")) {
            ASSERT_TRUE(stored.has_value());
            // These are the eight signature bytes of a PNG file. The JPEG row passes only if the
            // picture was converted before it was stored.
            EXPECT_TRUE(stored->starts_with("\x89PNG\r\n\x1a\n"));
            const auto sprite = ImageDownloader::loadSprite(name);
            ASSERT_NE(sprite, nullptr);
            // For "PNG 8x6", substr(4) leaves "8x6", compared with the loaded sprite's size.
            EXPECT_EQ(std::to_string(sprite->width) + "x" + std::to_string(sprite->height),
                      c.after->substr(4));
        } else {
            // Both sides are optionals, so a file that is absent fails here too.
            EXPECT_EQ(stored, c.after);
        }
    }
    // Exactly the stored files, under their own names: no extension added, no temporary left.
    EXPECT_THAT(Listing(), ElementsAre("banner", "broken", "cut", "fresh", "kept", "overwritten",
                                       "png"));
}

TEST_F(DownloadTest, ADownloadOutlivesTheSceneThatStartedIt) {
    eng::SceneManager::RegisterScene("Next", [](eng::Scene&) {});
    server.Serve("/chart.json", "{}");
    bool stored = false;
    auto request = ImageDownloader::download(server.Url("/chart.json"), "/chart.json", "json",
                                             [&](bool ok) { stored = ok; });
    // The change of scene is asked for before any frame has run, yet the callback must still come
    // and the text must still reach the store.
    ASSERT_TRUE(eng::SceneManager::LoadScene("Next"));
    Finish(request);
    EXPECT_TRUE(stored);
    EXPECT_EQ(ImageDownloader::loadText("/chart.json"), "{}");
}

TEST_F(DownloadTest, APictureFromAnAddressIsHandedOverWithoutStoring) {
    server.Serve("/pic", Png(4, 3));
    server.Serve("/text", "not a picture");
    std::shared_ptr<const eng::Sprite> got;
    int calls = 0;
    ImageDownloader::LoadImgFromURL(server.Url("/pic"), [&](auto s) { got = s, ++calls; });
    ImageDownloader::LoadImgFromURL(server.Url("/text"), [&](auto) { ++calls; });
    ImageDownloader::LoadImgFromURL(server.Url("/absent"), [&](auto) { ++calls; });
    // Waits for the good picture only. Being an ASSERT, it also guards the use of got further
    // down.
    ASSERT_TRUE(test_support::StepFrames(engine, [&] { return got != nullptr; }, 10));
    // All three have ended by now: the other two had their frames to call back in.
    test_support::StepFrames(engine, [] { return false; }, 5);
    // Three requests at the server show that the bad picture and the absent page were really asked
    // for, so a count of one callback means that those two failures were not reported through it.
    EXPECT_EQ(server.RequestCount(), 3u);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got->width, 4);
    EXPECT_TRUE(Listing().empty());
}

TEST_F(DownloadTest, ARefusedNameStartsNoRequest) {
    eng::LogCapture log;
    EXPECT_EQ(ImageDownloader::download(server.Url("/x"), "../x.json", "json"), nullptr);
    EXPECT_EQ(ImageDownloader::download(server.Url("/x"), "a/x.json", "json", [](bool) {}), nullptr);
    // Gives a request that was started in spite of the refusal some frames to reach the server
    // before the count is read.
    engine.RunFrames(3);
    EXPECT_EQ(server.RequestCount(), 0u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused"));
}

}  // namespace
