// The remote configuration's life cycle over a scripted remote source and a recording cache:
// the offline first run, cached values at creation, the one refresh when the values arrive,
// refused values, a second instance, long keys, and the key table itself.
#include "online/remote_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/base/log.h"
#include "fake_remote_values.h"
#include "support/recording_settings.h"
#include "support/scratch_folder.h"
#include "engine/store/files.h"

namespace {

// Each test scripts two sources, the recording settings as the cache of an earlier run and the
// fake remote values, then creates a RemoteConfig and runs frames. The usual order is to fill the
// cache, call Create, which loads from it, and then call BecomeReady for the second load. The
// loads counter tells the tests how often subscribers were notified.
class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { GameConstants::ResetToDefaults(); }
    void TearDown() override {
        // The fake and the settings are installed globally, so both are taken out again for the
        // next test.
        SetRemoteValues(nullptr);
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
    RemoteConfig* Create() {
        return eng::CreateObject("RemoteConfig")->AddComponent<RemoteConfig>();
    }
    // Writes a previous run's cache without counting it as this run's writes.
    void Cache(std::string_view key, std::string_view value) {
        store.SetString(key, value);
        // Leaves the stored value in place and empties only the record, so tests can expect writes
        // to be empty until the code under test writes.
        store.writes.clear();
    }

    eng::Engine engine;
    test_support::RecordingSettings& store = test_support::InstallRecordingSettings();
    FakeRemoteValues& remote = FakeRemoteValues::Install();
    int loads = 0;
    // Subscribed while the fixture is built, before any Create, so the load at creation is counted
    // too. It is declared after loads, so it ends before the counter it changes.
    eng::Subscription counting = RemoteConfig::onRemoteConfigLoad().Subscribe([this] { ++loads; });
};

TEST_F(RemoteConfigTest, AnOfflineFirstRunKeepsEveryDefaultAndCachesNothing) {
    RemoteConfig* config = Create();
    engine.RunFrames(10);
    // Subscribers hear of the load at creation even with nothing cached and nothing remote; ten
    // more frames add no second one.
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(config->isRemoteLoaded);
    EXPECT_TRUE(store.writes.empty());
    for (const RemoteConfig::Key& k : RemoteConfig::Keys()) EXPECT_FALSE(store.HasKey(k.key)) << k.key;
    EXPECT_EQ(GameConstants::DBSPEED, 8.0f);
    EXPECT_EQ(GameConstants::NATUSONG, 3);
    EXPECT_EQ(GameConstants::maColor, game_constants_defaults::kMaColor);
    EXPECT_EQ(GameConstants::brColor, game_constants_defaults::kBrColor);
}

// Good and bad values sit in the cache side by side, so one refused key must not stop the others
// from applying. A refused one leaves its constant at the default.
TEST_F(RemoteConfigTest, CachedValuesApplyAtCreationAndBadOnesAreRefused) {
    Cache("DBSPEED", "9.5");
    Cache("NATUSONG", "5");
    Cache("maColor", "#FF0000");
    Cache("MAXHEL", "0");        // below the constant's range
    Cache("MAXHLNC", "2.5");     // not an int
    Cache("DTCDEF", "abc");
    // Well formed, but beyond the largest float, about 3.4e38.
    Cache("LINEPOSY", "1e39");
    Cache("buColor", "nocolour");  // not a colour name
    Create();
    EXPECT_EQ(GameConstants::DBSPEED, 9.5f);
    EXPECT_EQ(GameConstants::NATUSONG, 5);
    EXPECT_EQ(GameConstants::maColor, (eng::Color{1, 0, 0, 1}));
    // From here on, each expected value is the constant's default.
    EXPECT_EQ(GameConstants::MAXHEL, 30);
    EXPECT_EQ(GameConstants::MAXHLNC, 3);
    EXPECT_EQ(GameConstants::DTCDEF, 0.175f);
    EXPECT_EQ(GameConstants::LINEPOSY, -2.9f);
    EXPECT_EQ(GameConstants::buColor, game_constants_defaults::kBuColor);
    EXPECT_TRUE(store.writes.empty());  // before the values arrive the cache is only read
}

// Follows one key through each stage: MAXHEL is 40 from the cache at creation, stays 40 while the
// source is not ready, and becomes 50 after BecomeReady.
TEST_F(RemoteConfigTest, ArrivingValuesRefreshOnceAndSubscribersHearTwice) {
    Cache("NATUSONG", "5");
    Cache("MAXHEL", "40");
    remote.values = {{"MAXHEL", "50"}, {"DBSPEED", "9"}};  // NATUSONG is no longer served
    RemoteConfig* config = Create();
    engine.RunFrames(3);
    // The fake already holds 50 but is not ready yet, so the cached 40 still counts.
    EXPECT_EQ(GameConstants::MAXHEL, 40);
    EXPECT_EQ(loads, 1);

    eng::LogCapture log;
    remote.BecomeReady();
    engine.RunFrames(10);
    // One more load in ten frames: the refresh does not repeat every frame.
    EXPECT_EQ(loads, 2);
    EXPECT_TRUE(config->isRemoteLoaded);
    EXPECT_EQ(GameConstants::MAXHEL, 50);
    EXPECT_EQ(GameConstants::DBSPEED, 9.0f);
    EXPECT_EQ(GameConstants::NATUSONG, 5);  // kept from the start-up load
    EXPECT_EQ(store.GetString("MAXHEL", "?"), "50");
    // A key that is no longer served is cached as an empty string, while the running constant
    // keeps its 5. The "?" fallback tells a stored empty string from a missing key.
    EXPECT_EQ(store.GetString("NATUSONG", "?"), "");
    EXPECT_TRUE(log.Contains("DBSPEED = 9"));

    // One transaction a load: the first only read the cache; the second wrote every key.
    ASSERT_EQ(store.transactions.size(), 2u);
    EXPECT_TRUE(store.transactions[0].empty());
    EXPECT_EQ(store.transactions[1].size(), RemoteConfig::Keys().size());
    // Equal totals mean that no key was written outside the transaction.
    EXPECT_EQ(store.writes.size(), store.transactions[1].size());
}

TEST_F(RemoteConfigTest, ArrivingValuesThatAreRefusedAreNotCachedAndEachIsToldOnce) {
    Cache("DTCDEF", "0.2");
    // Five values are refused for different reasons: not a number, nan, too large for a float, a
    // whole number outside the constant's range, and a colour with two digits. MINTCF is good and
    // shows that the rest of the load still goes through.
    remote.values = {{"DTCDEF", "abc"}, {"MAXHEL", "nan"}, {"DBSPEED", "1e308"},
                     {"NATUSONG", "99999"}, {"buColor", "#12"}, {"MINTCF", "0.5"}};
    Create();
    eng::LogCapture log;
    remote.BecomeReady();
    engine.RunFrames(3);
    RemoteConfig::LoadNewConfig();  // read again: nothing more is told
    EXPECT_EQ(store.GetString("DTCDEF", "?"), "0.2") << "the cached value stays";
    // These had no cached value before, and a refused one must not create an entry.
    for (const char* key : {"MAXHEL", "DBSPEED", "NATUSONG", "buColor"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    EXPECT_EQ(store.GetString("MINTCF", "?"), "0.5");
    EXPECT_EQ(GameConstants::DTCDEF, 0.2f);
    EXPECT_EQ(GameConstants::MINTCF, 0.5f);
    for (const char* key : {"DTCDEF", "MAXHEL", "DBSPEED", "NATUSONG", "buColor"}) {
        int told = 0;
        // Adds one for each matching warning. The space after the key keeps a longer key with the
        // same beginning from being counted. Two loads have run by now, so 1 means the second
        // stayed silent.
        for (const auto& [level, line] : log.Lines())
            told += level == eng::LogLevel::Warning &&
                    line.find("Remote value " + std::string(key) + " ") != std::string::npos;
        EXPECT_EQ(told, 1) << key;
    }
}

TEST_F(RemoteConfigTest, ASecondInstanceRemovesItselfWithoutLoading) {
    RemoteConfig* first = Create();
    // Cached only after the first instance has loaded. If the second one loaded as well, NATUSONG
    // would become 7 instead of staying 3.
    Cache("NATUSONG", "7");
    // Held through Self because the component is destroyed within the next frames; the handle then
    // tests false, where a raw pointer would dangle.
    auto second = Create()->Self<RemoteConfig>();
    engine.RunFrames(2);
    EXPECT_FALSE(second);
    EXPECT_EQ(RemoteConfig::ins.Get(), first);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GameConstants::NATUSONG, 3);
}

// The two keys have 13 and 12 characters, one on each side of the limit. No RemoteConfig is
// created, as GetRemoteString is static and works without one.
TEST_F(RemoteConfigTest, AKeyLongerThanTwelveIsLoggedAndStillLookedUp) {
    remote.values = {{"ABCDEFGHIJKLM", "long"}, {"ABCDEFGHIJKL", "twelve"}};
    remote.BecomeReady();
    eng::LogCapture log;
    EXPECT_EQ(RemoteConfig::GetRemoteString("ABCDEFGHIJKL"), "twelve");
    // Checked before the longer key is looked up, so an error here could only come from the
    // 12-character one.
    EXPECT_FALSE(log.Contains("ERROR : KEY IS NOT ALLOW THAN 12"));
    EXPECT_EQ(RemoteConfig::GetRemoteString("ABCDEFGHIJKLM"), "long");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ERROR : KEY IS NOT ALLOW THAN 12"));
    // The lookup also stores the value in the settings, even for a key that was logged as too
    // long.
    EXPECT_EQ(store.GetString("ABCDEFGHIJKLM"), "long");
}

TEST_F(RemoteConfigTest, TheKeysAreTheRemoteConstantsInOrder) {
    std::vector<std::pair<std::string_view, ConstantType>> remoteConstants, keys;
    for (const ConstantInfo& info : GameConstants::Table())
        if (info.remote) remoteConstants.emplace_back(info.key, info.type);
    for (const RemoteConfig::Key& k : RemoteConfig::Keys()) keys.emplace_back(k.key, k.type);
    // A fixed count, to be changed together with the table whenever a remote constant is added or
    // removed.
    EXPECT_EQ(keys.size(), 37u);
    // Compares order and type as well as names, so a key moved within either list fails here.
    EXPECT_EQ(keys, remoteConstants);
    for (const RemoteConfig::Key& k : RemoteConfig::Keys())
        EXPECT_LE(k.key.size(), RemoteConfig::kMaxKeyLength) << k.key;
}

// Reads each file twice with a fresh FileRemoteValues. Only a JSON object makes it ready, and the
// second read must not raise the notice again.
TEST(FileRemoteValuesTest, ReadyOnlyOnceAJsonObjectWasRead) {
    struct Case {
        const char* name;
        std::optional<std::string> content;  // none: no file
        bool ready;
        const char* told;  // the fault named in the log
    };
    const Case cases[] = {
        {"no file", std::nullopt, false, "no remote-config.json"},
        {"not JSON", "{\"DBSPEED\": ", false, "is not a JSON object"},
        {"not an object", "[\"DBSPEED\", \"9\"]", false, "is not a JSON object"},
        {"too large", std::string(FileRemoteValues::kMaxFileBytes + 1, ' '), false,
         "bytes, over the 262144-byte limit"},
        {"object", R"({"DBSPEED": "9.5", "MAXHEL": 50, "FLAG": true, "NESTED": {"a": 1}})", true, ""},
    };
    for (const Case& c : cases) {
        test_support::ScratchFolder folder;
        const auto file = folder / FileRemoteValues::kFileName;
        if (c.content) {
            ASSERT_TRUE(eng::WriteFileAtomic(file, *c.content));
        }
        FileRemoteValues values;
        int notices = 0;
        // Subscribed before the first read, which is the one that raises the notice.
        auto sub = values.ReadyNotice().Subscribe([&] { ++notices; });
        eng::LogCapture log;
        values.Read(file);
        // Looked for after the first read, so the fault must be logged right then.
        EXPECT_TRUE(log.Contains(c.told)) << c.name;
        values.Read(file);
        EXPECT_EQ(values.Ready(), c.ready) << c.name;
        EXPECT_EQ(notices, c.ready ? 1 : 0) << c.name;
        // While nothing is ready, a lookup returns the caller's fallback.
        EXPECT_EQ(values.Value("DBSPEED", "-"), c.ready ? "9.5" : "-") << c.name;
        if (c.ready) {
            // Numbers and booleans are handed out as text. A nested object has no such form, so
            // NESTED gives the fallback although the key is in the file.
            EXPECT_EQ(values.Value("MAXHEL", "-"), "50");
            EXPECT_EQ(values.Value("FLAG", "-"), "true");
            EXPECT_EQ(values.Value("NESTED", "-"), "-");
        }
    }
}

}  // namespace
