#pragma once
// Week asset packs, on two sides. What the game asks of its week-pack loader (WeekPackService:
// load one week's pack, hold it, tell how far it got), reached through a provider so that play
// and the menus need not know the loader. And what the loader drives: the platform's pack
// client. On the desktop that client is a folder of packs, one folder a pack, each with the
// manifest "pack.json" the build writes; a verified pack is mounted as a resource root.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// A pack name is a plain file name: [A-Za-z0-9_.-]+, at most 64 bytes, no "..".
bool IsPackName(std::string_view name);

// ---- The loader, as the game's callers see it ----

class WeekPackService {
public:
    virtual ~WeekPackService() = default;
    // Releases the held pack and loads the pack of this week id.
    virtual void LoadPack(std::string weekId, std::function<void()> success,
                          std::function<void()> fail) = 0;
    virtual bool isDone() const = 0;
    virtual bool hasAsset() const = 0;              // a pack is held
    virtual const std::string& weekId() const = 0;  // the held pack's week; "" otherwise
    virtual const std::string& statusText() const = 0;
};

// The loader, made on demand by the installed provider; null when none is installed.
WeekPackService* CurrentWeekPacks();
void SetWeekPackProvider(std::function<WeekPackService*()> provider);
// The held pack's week id, "" when none is held or there is no loader.
std::string HeldWeekPack();

// ---- The platform's pack client ----

enum class AssetPackStatus { Pending, Downloading, WaitingForWifi, Completed, Failed };

// One retrieval of a pack's content.
class AssetPackRequest {
public:
    virtual ~AssetPackRequest() = default;
    // The loader's frame: a client that works in steps does one here; others ignore it.
    virtual void Step() {}
    virtual bool isDone() const = 0;
    virtual float downloadProgress() const = 0;  // 0..1
    virtual AssetPackStatus status() const = 0;
    virtual int error() const = 0;  // 0 when none
};

class AssetPackClient {
public:
    virtual ~AssetPackClient() = default;
    virtual std::shared_ptr<AssetPackRequest> RetrieveAssetBundle(std::string pack) = 0;
    // Asks the player to allow a download over the mobile network.
    virtual void ShowConfirmationDialog(std::function<void(bool accepted)> answered) = 0;
    // Gives up the pack's content and everything loaded from it.
    virtual void Release(std::string_view pack) = 0;
};

// Error codes of the folder client.
enum PackFolderError { kPackNotFound = 1, kPackManifestBad = 2, kPackFileBad = 3, kPackNameBad = 4 };

// Packs under `root` ("<root>/<name>/pack.json" plus the files it lists). A retrieval reads and
// checks at most bytesPerStep bytes of the pack's files per step, so its progress is the share
// of bytes checked; a complete pack is mounted under its name. Nothing waits for Wi-Fi here.
std::shared_ptr<AssetPackClient> MakeFolderPackClient(std::filesystem::path root,
                                                      std::size_t bytesPerStep = 256 * 1024);

}  // namespace eng
