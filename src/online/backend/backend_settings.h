#pragma once
// The backend account and addresses, read from a configuration file of the player's (never
// built in): "backend.json" in the data folder, or a file named on the command line. One
// configuration serves the backend client and the forced-update notice.
//
//   {"stage": "LIVE", "api_key": "abcdef123456", "credential": "GC",
//    "credential_secret": "<32 letters and digits>", "domain": "backend.example",
//    "backup_server_url": "https://storage.example/game",
//    "connect_to": {"abcdef123456.LIVE.backend.example": "127.0.0.1:8443"},
//    "ca_file": "dev-ca.pem"}
//
// "backup_server_url", "connect_to" and "ca_file" may be left out; the last two are for a
// development backend. Nothing read here is ever logged but the file's name.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The application identifier; the backend's entries for this game name it with ".Android".
inline constexpr std::string_view kApplicationId = "game.fourlane.rhythm";
std::string OwnGameId();

inline constexpr std::string_view kBackendConfigFile = "backend.json";

enum class BackendStage { LIVE = 0, PREVIEW = 1 };
// "LIVE" or "PREVIEW", as the address uses it.
std::string_view StageName(BackendStage stage);

struct BackendSettings {
    BackendStage stage = BackendStage::LIVE;
    std::string api_key;            // 12 letters and digits
    std::string credential;         // 2 capital letters
    std::string credential_secret;  // 32 letters and digits
    std::string domain;             // a host name
    std::string backupServerUrl;    // https://host[/path], no trailing "/"; may be empty
    // Development: host names reached at another address, trusting caFile (absolute, or
    // empty for the system's authorities). Installed in the web layer with the settings.
    std::vector<std::pair<std::string, std::string>> connectTo;  // host, "address:port"
    std::string caFile;
};

// The settings in a configuration text; nothing (and *error says which field is wrong, never
// its value) when a field is missing, of the wrong type or not of its form. A relative
// "ca_file" is taken from `folder`.
std::optional<BackendSettings> ParseBackendSettings(std::string_view text,
                                                    const std::filesystem::path& folder,
                                                    std::string* error);

// The settings in force for this run: nothing until LoadBackendSettings found a good file.
const std::optional<BackendSettings>& CurrentBackendSettings();
void SetBackendSettings(std::optional<BackendSettings> settings);
// Reads the file (the data folder's "backend.json" when `file` is empty) and makes its
// settings current. A missing default file is quiet; any other problem is logged and leaves
// the backend unconfigured. True when settings were loaded.
bool LoadBackendSettings(const std::filesystem::path& file = {});
