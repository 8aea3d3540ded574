/*
 * Sets up the global state that the backend code reads, namely the constants, settings store, data
 * folder, web origin and account, and takes it down again after each test. The members are built
 * before the constructor's body, which needs the server's origin and the scratch folder's path.
 * Tests then make a client, step frames until something has happened, and look at the server, the
 * settings, the opened links or the analytics.
 */
#pragma once
// A backend account over our loopback server: every address the client builds goes to the
// server (keeping its path), in a fresh data folder and settings store, with backend calls on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/net/web.h"
#include "engine/platform/links.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "online/backend/banner_ads.h"
#include "online/backend/frc_updt.h"
#include "online/backend/gs_rest_api.h"
#include "support/loopback_server.h"
#include "support/job_frames.h"
#include "support/recording_analytics.h"
#include "support/recording_settings.h"
#include "support/scratch_folder.h"

inline constexpr const char* kKey = "abcDEF123456";
inline constexpr const char* kSecret = "0123456789abcdefABCDEF0123456789";
// Key, credential and secret follow each other in the path, with the same values as in
// TestAccount; change them together.
inline const std::string kCallbackPath = std::string("/callback/") + kKey + "/GC/" + kSecret;
// The folder is the path of TestAccount's backup address, which the loopback server keeps.
inline const std::string kBackupPath = "/copies/ads_master.json";

inline BackendSettings TestAccount() {
    BackendSettings s;
    s.api_key = kKey;
    s.credential = "GC";
    s.credential_secret = kSecret;
    s.domain = "backend.example";
    s.backupServerUrl = "https://storage.example/copies";
    return s;
}

class BackendTest : public ::testing::Test {
protected:
    BackendTest() {
        GameConstants::ResetToDefaults();
        // Has to come after the reset, which would undo it.
        GameConstants::ISCLLAPI = 1;
        auto store = std::make_unique<test_support::RecordingSettings>();
        // Borrowed from the store that is moved away below; it is valid until the destructor
        // replaces the settings.
        settings = store.get();
        eng::SetSettings(std::move(store));
        previousFolder_ = eng::DataFolder();
        eng::SetDataFolder(folder.path());
        eng::net::SetTestOrigin(server.Origin());
        SetBackendSettings(TestAccount());
        BannerAds::ResetRun();
        FrcUpdt::ResetRun();
        // The opener captures this fixture, so the destructor must clear it before the list goes.
        eng::SetUrlOpener([this](std::string_view url) { opened.emplace_back(url); });
    }
    ~BackendTest() override {
        eng::SetUrlOpener(nullptr);
        eng::net::SetTestOrigin("");
        SetBackendSettings(std::nullopt);
        eng::SetDataFolder(previousFolder_);
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
        BannerAds::ResetRun();
        FrcUpdt::ResetRun();
    }

    // A live client for GSHelper, as the boot scene makes it.
    GSRestAPI* MakeClient() {
        auto* client = eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
        engine.Frame(1.0f / 60);
        return client;
    }
    bool Until(const std::function<bool()>& done) { return test_support::StepFrames(engine, done, 60); }

    eng::Engine engine;
    test_support::ScratchFolder folder;
    test_support::LoopbackServer server;
    test_support::RecordingSettings* settings = nullptr;
    std::vector<std::string> opened;
    test_support::RecordedAnalytics analytics;

private:
    std::filesystem::path previousFolder_;
};
