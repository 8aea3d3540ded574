/*
 * Drives the week loader with a scripted client, then checks the folder client against real files.
 * In the first half a test sets the fields of a request by hand and calls Frame so that the loader
 * takes them in, while the client notes the calls it gets in order. In the second half a fixture
 * writes a pack and its manifest, steps a request to its end and looks up a resource to see
 * whether the pack was mounted.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/asset_packs.h"
#include "engine/resources/resources.h"
#include "online/week_pack_loader.h"

namespace {

// A request whose progress, status and outcome the test sets.
struct ScriptedRequest : eng::AssetPackRequest {
    bool done = false;
    float progress = 0;
    eng::AssetPackStatus state = eng::AssetPackStatus::Downloading;
    int code = 0;
    bool isDone() const override { return done; }
    float downloadProgress() const override { return progress; }
    eng::AssetPackStatus status() const override { return state; }
    int error() const override { return code; }
};

struct ScriptedClient : eng::AssetPackClient {
    std::vector<std::string> did;
    // Requests stay here after the loader has dropped them, so a test can still finish an old one
    // and check that nothing comes of it.
    std::vector<std::shared_ptr<ScriptedRequest>> requests;
    std::function<void(bool)> answer;  // the open mobile-data question
    std::shared_ptr<eng::AssetPackRequest> RetrieveAssetBundle(std::string pack) override {
        did.push_back("retrieve " + pack);
        requests.push_back(std::make_shared<ScriptedRequest>());
        return requests.back();
    }
    void ShowConfirmationDialog(std::function<void(bool)> a) override {
        did.push_back("ask");
        // Only kept, not called: the question stays open until the test calls answer itself.
        answer = std::move(a);
    }
    void Release(std::string_view pack) override { did.push_back("release " + std::string(pack)); }
};

struct LoaderFixture : ::testing::Test {
    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
    // Must stay below client, which it is built from.
    WeekPackLoader loader{client};
    int successes = 0, failures = 0;
    void Load(const std::string& week) {
        loader.LoadPack(week, [this] { ++successes; }, [this] { ++failures; });
    }
    // Needs at least one retrieved pack. After a refused name the list is empty and back() would
    // be undefined.
    ScriptedRequest& Last() { return *client->requests.back(); }
};

// 0.4567 is 45.67 percent and shows as 45. Truncating keeps 0.999 at 99, so 100 does not appear
// before the end. Values outside 0 to 1 are clamped: -1 shows 0 and 7 shows 100.
TEST(WeekPackStatusTest, ProgressInWholePercentTruncated) {
    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {{0.0f, "Downloading data...0%"},   {0.4567f, "Downloading data...45%"},
                          {1.0f, "Downloading data...100%"}, {0.999f, "Downloading data...99%"},
                          {-1.0f, "Downloading data...0%"},  {7.0f, "Downloading data...100%"}};
    for (const Case& c : cases) EXPECT_EQ(WeekPackLoader::StatusText(c.progress), c.text) << c.progress;
}

TEST_F(LoaderFixture, ALoadShowsItsProgressThenHoldsThePack) {
    Load("week7");
    EXPECT_FALSE(loader.isDone());
    // The week's name appears only once its pack is held, not while it loads.
    EXPECT_EQ(loader.weekId(), "");
    Last().progress = 0.4567f;
    loader.Frame();
    EXPECT_EQ(loader.statusText(), "Downloading data...45%");
    EXPECT_FALSE(loader.hasAsset());
    // The scripted status still says Downloading and the error is still 0: the loader takes
    // success from isDone and the error code.
    Last().done = true;
    loader.Frame();
    EXPECT_TRUE(loader.isDone());
    EXPECT_TRUE(loader.hasAsset());
    EXPECT_EQ(loader.weekId(), "week7");
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
}

TEST_F(LoaderFixture, TheHeldPackIsReleasedBeforeTheNextLoadEvenIfThatFails) {
    Load("week6");
    Last().done = true;
    loader.Frame();
    ASSERT_TRUE(loader.hasAsset());
    Load("week7");
    // Checked before any further frame, so both the release and the new retrieve happen inside the
    // Load call, in that order.
    EXPECT_EQ(client->did, (std::vector<std::string>{"retrieve week6", "release week6", "retrieve week7"}));
    EXPECT_FALSE(loader.hasAsset());
    EXPECT_EQ(loader.weekId(), "");
    Last().done = true;
    // Done with a code other than 0 is a failure. The old pack is already gone by then, so the
    // loader ends up holding nothing.
    Last().code = 3;
    loader.Frame();
    EXPECT_TRUE(loader.isDone());
    EXPECT_FALSE(loader.hasAsset());
    EXPECT_EQ(loader.weekId(), "");
    EXPECT_EQ(failures, 1);
}

TEST_F(LoaderFixture, ASecondLoadWhileOneRunsDropsTheFirst) {
    Load("week6");
    auto first = client->requests.back();
    Load("week7");
    first->done = true;  // the older one finishing changes nothing
    Last().done = true;
    loader.Frame();
    EXPECT_EQ(loader.weekId(), "week7");
    EXPECT_EQ(successes, 1);
    // No release between the two: week6 was never held, only on its way.
    EXPECT_EQ(client->did, (std::vector<std::string>{"retrieve week6", "retrieve week7"}));
}

TEST_F(LoaderFixture, WaitingForWifiAsksAgainWhileItWaitsAndADeclineFails) {
    Load("week7");
    Last().state = eng::AssetPackStatus::WaitingForWifi;
    loader.Frame();
    ASSERT_EQ(client->did.back(), "ask");
    loader.Frame();  // nothing happens while the question is open
    EXPECT_EQ(client->did.size(), 2u);
    // The answer is acted on inside this call, without a frame, so the second "ask" is there at
    // once.
    client->answer(true);  // still waiting: asked again at once
    EXPECT_EQ(client->did, (std::vector<std::string>{"retrieve week7", "ask", "ask"}));
    // The status has to change before the answer is given, because the loader looks at it when the
    // answer arrives.
    Last().state = eng::AssetPackStatus::Downloading;
    client->answer(true);  // no longer waiting: the load goes on
    Last().progress = 0.5f;
    loader.Frame();
    EXPECT_EQ(loader.statusText(), "Downloading data...50%");

    Last().state = eng::AssetPackStatus::WaitingForWifi;
    loader.Frame();
    // A decline ends the load at once, again without a frame.
    client->answer(false);
    EXPECT_TRUE(loader.isDone());
    EXPECT_FALSE(loader.hasAsset());
    EXPECT_EQ(failures, 1);
}

TEST_F(LoaderFixture, APackNameMustBeAPlainFileName) {
    // Stricter than the names of the file store, which may contain a space.
    for (const char* bad : {"", "../week7", "week7/maps", "a b", "..", "/etc"}) {
        Load(bad);
        EXPECT_TRUE(loader.isDone()) << bad;
        EXPECT_FALSE(loader.hasAsset()) << bad;
    }
    // One failure for each of the six names, reported from within Load, as no frame is run here.
    EXPECT_EQ(failures, 6);
    EXPECT_TRUE(client->did.empty());
}

// ---- The folder client ----

std::string Fnv(const std::string& bytes) {
    unsigned long long h = 0xcbf29ce484222325ull;
    // Read as unsigned char so that bytes from 0x80 up are not sign-extended before the XOR. XOR
    // first and multiply second is what makes this FNV-1a, and the product wraps as unsigned
    // arithmetic does. No bytes at all give "cbf29ce484222325".
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen hex digits and the closing zero. The zero padding keeps the text at a fixed width
    // for small hashes too.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", h);
    return buf;
}

struct FolderFixture : ::testing::Test {
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("packs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The folder name can be the same from run to run, so leftovers of a run that was cut short
    // are cleared first.
    void SetUp() override { std::filesystem::remove_all(root); }
    void TearDown() override {
        // A mount is not tied to this fixture and would stay visible to later tests, so it is
        // undone before its files are deleted.
        eng::UnmountPack("week7");
        std::filesystem::remove_all(root);
    }
    // A pack of these files, the manifest listing `listed` in place of a file's real bytes.
    void Write(const std::vector<std::pair<std::string, std::string>>& files,
               const std::string& damage = "") {
        // The manifest is put together as plain text: a path with a quote or a backslash would
        // break it. At least one file is needed, because the pack's folder is created inside the
        // loop.
        std::string manifest = "{\"files\": [";
        for (size_t i = 0; i < files.size(); ++i) {
            const auto& [path, bytes] = files[i];
            std::filesystem::create_directories((root / "week7" / path).parent_path());
            // The damaged file gets one more byte while the manifest keeps the size and hash of
            // the real content: "{}" is listed with 2 bytes and stored with 3.
            std::ofstream(root / "week7" / path, std::ios::binary) << (path == damage ? bytes + "!" : bytes);
            manifest += (i ? "," : "") + std::string("{\"path\":\"") + path + "\",\"size\":" +
                        std::to_string(bytes.size()) + ",\"fnv1a\":\"" + Fnv(bytes) + "\"}";
        }
        std::ofstream(root / "week7" / "pack.json") << manifest << "]}";
    }
    std::shared_ptr<eng::AssetPackRequest> RunToEnd(size_t perStep, std::vector<float>* progress) {
        auto client = eng::MakeFolderPackClient(root, perStep);
        auto req = client->RetrieveAssetBundle("week7");
        // The limit of 1000 steps turns a request that never ends into a failed isDone check
        // instead of a hanging test.
        for (int i = 0; i < 1000 && !req->isDone(); ++i) {
            req->Step();
            if (progress) progress->push_back(req->downloadProgress());
        }
        return req;
    }
};

TEST_F(FolderFixture, APackIsCheckedInStepsThenMounted) {
    // 4000 bytes in steps of 1000 make four steps, with progress 0.25, 0.5, 0.75 and 1. The second
    // file is larger than one step, so progress has to move within a file as well.
    Write({{"maps/song-a.json", std::string(1000, 'a')}, {"Art/stages/back.png", std::string(3000, 'b')}});
    std::vector<float> progress;
    auto req = RunToEnd(1000, &progress);
    ASSERT_TRUE(req->isDone());
    EXPECT_EQ(req->error(), 0);
    EXPECT_EQ(req->status(), eng::AssetPackStatus::Completed);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_FLOAT_EQ(progress[0], 0.25f);
    EXPECT_FLOAT_EQ(progress[1], 0.5f);
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(eng::LoadText("maps/song-a").status, eng::ResourceStatus::Ok);
    // A different client does the release, so unmounting goes by the pack's name and not by the
    // client that mounted it.
    eng::MakeFolderPackClient(root)->Release("week7");
    EXPECT_EQ(eng::LoadText("maps/song-a").status, eng::ResourceStatus::Missing);
}

TEST_F(FolderFixture, AMissingDamagedOrUnsafePackFailsAndMountsNothing) {
    struct Case {
        const char* what;
        std::function<void(FolderFixture&)> make;
        int error;
    };
    const Case cases[] = {
        {"no pack", [](FolderFixture&) {}, eng::kPackNotFound},
        {"damaged file", [](FolderFixture& f) { f.Write({{"maps/song-a.json", "{}"}}, "maps/song-a.json"); },
         eng::kPackFileBad},
        {"missing file",
         [](FolderFixture& f) {
             f.Write({{"maps/song-a.json", "{}"}});
             // Removed after the manifest was written, so the file is still listed but not there.
             std::filesystem::remove(f.root / "week7/maps/song-a.json");
         },
         eng::kPackFileBad},
        {"path out of the pack",
         [](FolderFixture& f) {
             std::filesystem::create_directories(f.root / "week7");
             // A path that climbs out of the pack counts as a bad manifest, not as a bad file.
             std::ofstream(f.root / "week7/pack.json")
                 << R"({"files":[{"path":"../secret","size":1,"fnv1a":"0000000000000000"}]})";
         },
         eng::kPackManifestBad},
        {"not a manifest",
         [](FolderFixture& f) {
             std::filesystem::create_directories(f.root / "week7");
             std::ofstream(f.root / "week7/pack.json") << "[1,2";
         },
         eng::kPackManifestBad},
    };
    for (const Case& c : cases) {
        // The rows use the same folder, and what one leaves behind would change the next one's
        // error.
        std::filesystem::remove_all(root);
        c.make(*this);
        auto req = RunToEnd(64, nullptr);
        EXPECT_TRUE(req->isDone()) << c.what;
        EXPECT_EQ(req->error(), c.error) << c.what;
        EXPECT_EQ(eng::LoadText("maps/song-a").status, eng::ResourceStatus::Missing) << c.what;
    }
}

}  // namespace
