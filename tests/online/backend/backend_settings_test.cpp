// The backend configuration file: its fields and their forms, and what a bad one does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/web.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "online/backend/backend_settings.h"
#include "support/scratch_folder.h"

namespace {

// The smallest file that is accepted, without the optional connect_to and ca_file. Each call
// builds a new object, so a test can spoil one field without touching the others.
nlohmann::json Good() {
    return {{"stage", "PREVIEW"},
            {"api_key", "abcDEF123456"},
            {"credential", "GC"},
            {"credential_secret", "0123456789abcdefABCDEF0123456789"},
            {"domain", "backend.example"},
            {"backup_server_url", "https://storage.example/copies/"}};
}

TEST(BackendSettingsTest, AGoodFileGivesEveryField) {
    test_support::ScratchFolder folder;
    // The certificate file has to exist before parsing: ca_file is looked up in the folder that is
    // passed in, and a missing file is refused.
    ASSERT_TRUE(eng::WriteFileAtomic(folder / "dev-ca.pem", "pem"));
    nlohmann::json j = Good();
    // An object from host to address and port; it is read into a list of pairs, whose second part
    // is checked below.
    j["connect_to"] = {{"abcDEF123456.PREVIEW.backend.example", "127.0.0.1:8443"}};
    j["ca_file"] = "dev-ca.pem";
    std::string error;
    const auto s = ParseBackendSettings(j.dump(), folder.path(), &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->stage, BackendStage::PREVIEW);
    EXPECT_EQ(s->api_key, "abcDEF123456");
    EXPECT_EQ(s->credential, "GC");
    EXPECT_EQ(s->credential_secret, "0123456789abcdefABCDEF0123456789");
    EXPECT_EQ(s->domain, "backend.example");
    EXPECT_EQ(s->backupServerUrl, "https://storage.example/copies");  // without its last "/"
    ASSERT_EQ(s->connectTo.size(), 1u);
    EXPECT_EQ(s->connectTo[0].second, "127.0.0.1:8443");
    EXPECT_EQ(s->caFile, (folder / "dev-ca.pem").string());
}

// Each case starts from a good file and spoils a single field, so the error can only be about that
// one, and it must name it. The error may not repeat the value, since the same rule covers the
// secret and an address with a password in it.
TEST(BackendSettingsTest, EachFieldOutOfItsFormIsRefusedWithoutShowingItsValue) {
    struct Case {
        const char* key;
        // A json value rather than a string, so that a case can also give the wrong type, such as
        // a number for the secret or plain text for connect_to.
        nlohmann::json value;  // null: the key is left out
        const char* named;     // in the error
    };
    const Case cases[] = {
        {"stage", "live", "\"stage\""},
        {"api_key", nullptr, "\"api_key\""},
        {"api_key", "abcDEF12345", "\"api_key\""},            // 11
        {"api_key", "abcDEF123456/", "\"api_key\""},
        {"api_key", "abc/EF123456", "\"api_key\""},           // would change the path
        {"credential", "gc", "\"credential\""},
        {"credential", "GCX", "\"credential\""},
        {"credential_secret", "0123456789abcdefABCDEF012345678?", "\"credential_secret\""},
        {"credential_secret", 12345, "\"credential_secret\""},
        {"domain", "backend.example/evil", "\"domain\""},
        {"domain", "", "\"domain\""},
        {"domain", "a..b", "\"domain\""},
        {"backup_server_url", "http://storage.example", "\"backup_server_url\""},
        {"backup_server_url", "https://user:pw@storage.example", "\"backup_server_url\""},
        {"backup_server_url", "https://storage.example/?key=1", "\"backup_server_url\""},
        {"connect_to", {{"host.example", "127.0.0.1"}}, "\"connect_to\""},
        {"connect_to", {{"host/x", "127.0.0.1:1"}}, "\"connect_to\""},
        {"connect_to", "127.0.0.1:1", "\"connect_to\""},
        {"ca_file", "missing.pem", "\"ca_file\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        nlohmann::json j = Good();
        if (c.value.is_null())
            j.erase(c.key);
        else
            j[c.key] = c.value;
        std::string error;
        EXPECT_FALSE(ParseBackendSettings(j.dump(), "/nonexistent", &error));
        EXPECT_THAT(error, ::testing::HasSubstr(c.named));
        // Only text can be searched for as it stands. The empty domain is left out because an
        // empty string is found at the start of any error, which would fail the check for no
        // reason.
        if (c.value.is_string() && !c.value.get<std::string>().empty())
            EXPECT_EQ(error.find(c.value.get<std::string>()), std::string::npos);
    }
    std::string error;
    // An array is valid JSON but not an object, and a lone brace is not JSON at all; both must be
    // refused by the return value and not by an exception.
    EXPECT_FALSE(ParseBackendSettings("[1]", "", &error));
    EXPECT_FALSE(ParseBackendSettings("{", "", &error));
}

// The steps build on each other: no file, then a good one, then a bad one, then a missing one that
// is asked for by name. Each log capture has its own block, so it sees only the lines of its step.
TEST(BackendSettingsTest, LoadingMakesTheSettingsCurrentOrLeavesTheBackendOff) {
    test_support::ScratchFolder folder;
    const auto previous = eng::DataFolder();
    eng::SetDataFolder(folder.path());
    {
        eng::LogCapture log;
        EXPECT_FALSE(LoadBackendSettings());  // no file in the data folder: quiet
        EXPECT_FALSE(CurrentBackendSettings());
        EXPECT_TRUE(log.Lines().empty());
    }
    // Loading without a path looks for this name in the data folder.
    ASSERT_TRUE(eng::WriteFileAtomic(folder / "backend.json", Good().dump()));
    EXPECT_TRUE(LoadBackendSettings());
    ASSERT_TRUE(CurrentBackendSettings());
    EXPECT_EQ(CurrentBackendSettings()->domain, "backend.example");

    nlohmann::json bad = Good();
    bad["credential"] = "G1";
    ASSERT_TRUE(eng::WriteFileAtomic(folder / "other.json", bad.dump()));
    {
        eng::LogCapture log;
        EXPECT_FALSE(LoadBackendSettings(folder / "other.json"));
        // The good settings from the step before must be gone: a bad file turns the backend off
        // and does not leave the old account in use.
        EXPECT_FALSE(CurrentBackendSettings());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "\"credential\""));
        // The bad file still holds a well-formed secret, so this looks through the lines of every
        // level, not only the error.
        for (const auto& [level, line] : log.Lines())
            EXPECT_EQ(line.find("0123456789abcdefABCDEF0123456789"), std::string::npos) << line;
    }
    {
        eng::LogCapture log;
        EXPECT_FALSE(LoadBackendSettings(folder / "missing.json"));  // named, so missing is an error
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot be read"));
    }
    // The data folder is shared by the whole process and must not go on pointing at the scratch
    // folder once the test is over.
    eng::SetDataFolder(previous);
}

}  // namespace
