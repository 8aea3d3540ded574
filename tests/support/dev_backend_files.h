#pragma once
// backend-dev serving one of its sample folders over HTTPS on 127.0.0.1, with a certificate
// made in `tls`, and the game's data folder told about it as backend-dev's --game-data tells
// it: backend.json pointing there, and remote-config.json switching backend calls on. Only
// for test folders that hold a BACKEND_DEV file.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "dev_backend.h"
#include "dev_cert.h"
#include "engine/store/files.h"
#include "support/dev_backend_account.h"

namespace test_support {

// tools/backend_dev/<name>, beside the test fixtures in the source tree.
inline std::filesystem::path BackendDevFolder(const char* name) {
    return std::filesystem::path(GAME_TEST_FIXTURES_DIR).parent_path().parent_path() / "tools" /
           "backend_dev" / name;
}

inline constexpr const char* kDevDomain = "backend.test";
inline constexpr const char* kDevStorage = "storage.backend.test";

// The server; null (and *error says why) when it cannot be started. *account gets the settings.
inline std::unique_ptr<DevBackend> ServeSample(const char* folder, const std::filesystem::path& tls,
                                               BackendSettings* account, std::string* error) {
    if (!MakeDevCertificate({DevBackendHost(kDevDomain), kDevStorage}, tls / "cert.pem", tls / "key.pem", error))
        return nullptr;
    auto backend = std::make_unique<DevBackend>(DevBackendOptions{
        BackendDevFolder(folder), std::filesystem::path(GAME_BINARY_DIR) / "content" / "Art" / "backend-dev",
        kDevKey, "GC", kDevSecret, tls / "cert.pem", tls / "key.pem"});
    const int port = backend->StartHttps(0, error);
    if (port <= 0) return nullptr;
    *account = DevBackendAccount(kDevDomain, kDevStorage, port, (tls / "cert.pem").string());
    return backend;
}

inline std::unique_ptr<DevBackend> ServeIntoDataFolder(const char* folder, const std::filesystem::path& tls,
                                                       const std::filesystem::path& data, std::string* error) {
    BackendSettings a;
    auto backend = ServeSample(folder, tls, &a, error);
    if (!backend) return nullptr;
    nlohmann::json routes = nlohmann::json::object();
    for (const auto& [name, address] : a.connectTo) routes[name] = address;
    const nlohmann::json config = {{"api_key", a.api_key}, {"credential", a.credential},
                                   {"credential_secret", a.credential_secret}, {"domain", a.domain},
                                   {"backup_server_url", a.backupServerUrl}, {"connect_to", routes},
                                   {"ca_file", a.caFile}};
    if (!eng::WriteFileAtomic(data / "backend.json", config.dump(), error) ||
        !eng::WriteFileAtomic(data / "remote-config.json", R"({"ISCLLAPI": "1"})", error))
        return nullptr;
    return backend;
}

}  // namespace test_support
