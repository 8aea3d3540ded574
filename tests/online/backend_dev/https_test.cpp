// The backend client against backend-dev over HTTPS on 127.0.0.1, with certificates made for
// the test: a trusted one serves every request, an untrusted or mismatched one serves none.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>

#include "core/game_constants.h"
#include "dev_backend.h"
#include "dev_cert.h"
#include "engine/engine.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "online/backend/banner_ads.h"
#include "online/backend/gs_rest_api.h"
#include "support/dev_backend_account.h"
#include "support/job_frames.h"
#include "support/scratch_folder.h"

namespace {

using test_support::kDevKey;
using test_support::kDevSecret;
constexpr const char* kKey = kDevKey;
constexpr const char* kSecret = kDevSecret;
// Both test certificates made for the real hosts carry this name and kStorageHost, so one
// certificate covers the callback requests and the stored copies alike.
const std::string kBackendHost = test_support::DevBackendHost("backend.example");
const std::string kStorageHost = "storage.example";

// The constructor prepares what the tests share: the served files, three certificates and a live
// GSRestAPI. A test then calls Serve to start a server and point the client at it, and AskBanners
// to send one request and wait for its answer. Serve has to come first, as it supplies the port
// and the trusted certificate.
class HttpsTest : public ::testing::Test {
protected:
    HttpsTest() {
        GameConstants::ResetToDefaults();
        // Set after the reset, which would otherwise undo it.
        GameConstants::ISCLLAPI = 1;
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        // Kept before the folder is replaced, so the destructor can put it back.
        previousFolder_ = eng::DataFolder();
        eng::SetDataFolder(data.path());
        std::filesystem::create_directories(served / "songs");
        // The entry's adsId is the "home" that AskBanners asks for, and its text is what the first
        // test compares.
        eng::WriteFileAtomic(served / "ads_master.json",
                             R"({"list":[{"gameId":"Android","adsId":"home","text":"over TLS"}]})");
        // The first test compares the downloaded chart with this text byte for byte, so the two
        // literals must change together.
        eng::WriteFileAtomic(served / "songs" / "s1.json", R"({"g1":[{"b1":0,"o1":[[{"p1":1,"h1":0,"f1":true,"b1":2.0,"o1":[{"b1":2.0,"h1":0}]}]]}],"e1":1,"bpm":100})");
        std::string error;
        EXPECT_TRUE(MakeDevCertificate({kBackendHost, kStorageHost}, tls / "cert.pem", tls / "key.pem", &error))
            << error;
        // Same host names as cert.pem but a separate certificate and key. When the client trusts
        // this one and the server shows cert.pem, the names match and only the signature can be
        // the reason to refuse.
        EXPECT_TRUE(MakeDevCertificate({kBackendHost, kStorageHost}, tls / "other.pem", tls / "other-key.pem", &error))
            << error;
        // The mismatch case trusts this very certificate, which leaves the host name as the only
        // thing wrong with it.
        EXPECT_TRUE(MakeDevCertificate({"elsewhere.example"}, tls / "wrong-name.pem", tls / "wrong-key.pem", &error))
            << error;
        // Serve and the credentials test dereference GSRestAPI::Instance, so the component must
        // exist before either runs.
        eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
        engine.Frame(1.0f / 60);
    }
    // Undoes the process-wide state the constructor and Serve changed. The body runs before the
    // members are destroyed, so the data folder is pointed elsewhere while the scratch folder
    // still exists.
    ~HttpsTest() override {
        SetBackendSettings(std::nullopt);
        eng::SetDataFolder(previousFolder_);
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    // backend-dev with the certificate, and the client told to trust caFile.
    void Serve(const std::string& cert, const std::string& key, const std::string& caFile) {
        backend = std::make_unique<DevBackend>(
            DevBackendOptions{served, {}, kKey, "GC", kSecret, tls / cert, tls / key});
        std::string error;
        // Port 0 lets the system pick a free port. The one returned goes into the client's account
        // below; zero or less means the server did not start.
        const int port = backend->StartHttps(0, &error);
        ASSERT_GT(port, 0) << error;
        // An empty caFile is passed on as it is, because tls / "" would give the folder's own path
        // instead of no file.
        const BackendSettings s = test_support::DevBackendAccount(
            "backend.example", kStorageHost, port, caFile.empty() ? "" : (tls / caFile).string());
        // The GSRestAPI was created in the constructor, before these settings existed, so its own
        // copy is set as well as the global one.
        SetBackendSettings(s);
        GSRestAPI::Instance.Get()->settings = s;
    }
    // Runs up to 60 frames until the callback has been called. An empty result means the callback
    // brought no list; a callback that never comes also fails the expectation here, so the two can
    // be told apart.
    std::optional<BannerDataList> AskBanners() {
        int calls = 0;
        std::optional<BannerDataList> got;
        GSHelper::Instance().RQGetAdsData("g", "home", [&](std::optional<BannerDataList> r) {
            ++calls;
            got = std::move(r);
        });
        EXPECT_TRUE(test_support::StepFrames(engine, [&] { return calls == 1; }, 60));
        return got;
    }

    // Members are destroyed in reverse order, so the backend stops before the folders it serves
    // are removed, and the engine goes last.
    eng::Engine engine;
    test_support::ScratchFolder data, tlsFolder, servedFolder;
    // Initialised from the folders declared just above, so these must stay below them.
    const std::filesystem::path tls = tlsFolder.path(), served = servedFolder.path();
    std::unique_ptr<DevBackend> backend;

private:
    std::filesystem::path previousFolder_;
};

// Takes the three kinds of request in turn over one server, then checks the server's own record of
// them, whose order is the order of the calls here.
TEST_F(HttpsTest, ATrustedCertificateServesTheCallbackTheStoredCopyAndTheCharts) {
    Serve("cert.pem", "key.pem", "cert.pem");
    const auto list = AskBanners();
    ASSERT_TRUE(list && list->list);
    ASSERT_EQ(list->list->size(), 1u);
    EXPECT_EQ(list->list->front().text, "over TLS");

    // The same RQGetAdsData call now fetches ads_master.json with a GET instead of posting to the
    // callback, as the recorded requests show.
    GameConstants::ISUSEBSER = 1;  // the stored copy, from the storage host
    const auto copy = AskBanners();
    ASSERT_TRUE(copy && copy->list);
    EXPECT_EQ(copy->list->size(), 1u);

    bool written = false;
    int calls = 0;
    GSHelper::Instance().RQGetSongData("s1", [&](bool ok) {
        written = ok;
        ++calls;
    });
    ASSERT_TRUE(test_support::StepFrames(engine, [&] { return calls == 1; }, 60));
    EXPECT_TRUE(written);
    // The chart lands in the data folder under its song id, unchanged.
    EXPECT_EQ(eng::ReadFile(data / "s1.json"), R"({"g1":[{"b1":0,"o1":[[{"p1":1,"h1":0,"f1":true,"b1":2.0,"o1":[{"b1":2.0,"h1":0}]}]]}],"e1":1,"bpm":100})");

    const auto requests = backend->Requests();
    // Exactly three: one request for each call, with no repeats.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    // The key and the secret are part of the path, which is why the refusal test searches the log
    // for them.
    EXPECT_EQ(requests[0].path, std::string("/callback/") + kKey + "/GC/" + kSecret);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].path, "/ads_master.json");
    EXPECT_EQ(requests[2].method, "POST");
}

TEST_F(HttpsTest, AnUntrustedOrMismatchedCertificateServesNothing) {
    struct Case {
        const char* name;
        const char* cert;
        const char* key;
        const char* trusted;  // "" for the system's authorities
    };
    // Each case leaves one reason to refuse: the wrong signer, no named signer at all, or a
    // trusted certificate for the wrong host.
    const Case cases[] = {
        {"signed by another key", "cert.pem", "key.pem", "other.pem"},
        {"only the system's authorities", "cert.pem", "key.pem", ""},
        {"made for another host", "wrong-name.pem", "wrong-key.pem", "wrong-name.pem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.cert, c.key, c.trusted);
        // Opened after Serve, so it holds the lines of this case's request.
        eng::LogCapture log;
        EXPECT_FALSE(AskBanners());
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Error While Sending: "));
        // A failed request must not print its address with the credentials in it.
        for (const auto& [level, line] : log.Lines()) {
            EXPECT_EQ(line.find(kKey), std::string::npos) << line;
            EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        }
        EXPECT_TRUE(backend->Requests().empty());  // no request got past the handshake
        // Stops this case's server before the next one starts.
        backend.reset();
    }
}

// Here the handshake succeeds and the server itself refuses, so one request is recorded, where the
// certificate cases record none.
TEST_F(HttpsTest, WrongCredentialsAreRefusedByTheServer) {
    Serve("cert.pem", "key.pem", "cert.pem");
    // A copy with only the secret changed goes back into the live instance. The global settings
    // keep the right secret, so the refusal shows that requests use the instance's own.
    BackendSettings s = *GSRestAPI::Instance.Get()->settings;
    s.credential_secret = std::string(32, 'x');
    GSRestAPI::Instance.Get()->settings = s;
    EXPECT_FALSE(AskBanners());
    ASSERT_EQ(backend->Requests().size(), 1u);
}

TEST(BackendDevProgramTest, HelpListsEveryFlag) {
    FILE* out = ::popen((std::string(BACKEND_DEV_EXECUTABLE) + " --help").c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, out)) text.append(buf, n);
    // pclose gives the program's exit status, so help must end with 0. The output has been read to
    // its end by then.
    EXPECT_EQ(::pclose(out), 0);
    for (const char* flag : {"--folder", "--pictures", "--http-port", "--https-port", "--cert", "--key",
                             "--make-cert", "--api-key", "--credential", "--secret", "--domain",
                             "--storage-host", "--game-data"})
        EXPECT_THAT(text, ::testing::HasSubstr(flag));
}

}  // namespace
