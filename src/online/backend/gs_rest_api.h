#pragma once
// The backend client: every request is a POST of a compact JSON object to the account's
// callback address; the banner list may instead come as a stored copy from the storage host
// (a GET, still carrying the body). GSHelper builds the three requests and reads their
// replies. Nothing is sent unless the remote value ISCLLAPI is at least 1.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "catalogue/song.h"
#include "core/plain_singleton.h"
#include "engine/net/web.h"
#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "online/backend/backend_replies.h"
#include "online/backend/backend_settings.h"

// A reply arrived: its body and HTTP status.
using BackendSuccess = std::function<void(const std::string& reply, long status)>;
using BackendFail = std::function<void()>;

// "https://<key>.<stage>.<domain>/callback/<key>/<credential>/<secret>".
std::string CallbackAddress(const BackendSettings& settings);
// The web request of one backend exchange: the POST to the callback address or, when
// useBackup and backupObject are both set, the GET of the stored copy; the body and the JSON
// header either way. Logs name it without the address.
eng::net::Request BackendRequest(const BackendSettings& settings, bool useBackup,
                                 std::string json, std::string_view backupObject);
// The request routine: sends, waits, and calls success with any reply (an HTTP error status
// counts as one) or fail when nothing came back ("Error While Sending: " logged). Without
// settings nothing is sent and fail is called.
eng::Routine SendBackendRequest(std::optional<BackendSettings> settings, bool useBackup,
                                std::string json, BackendSuccess success, BackendFail fail,
                                std::string backupObject, std::size_t maxReplyBytes);

class GSRestAPI : public eng::Component {
public:
    // The last client enabled; absent once it is destroyed.
    static inline eng::Ref<GSRestAPI> Instance;

    // The account and addresses, from the configuration when the client is made.
    std::optional<BackendSettings> settings = CurrentBackendSettings();
    bool isUseBackupServer = false;

    void OnEnable() override;
    // Starts the exchange on this client and returns at once; either callback may be empty.
    void GetRequest(std::string json, BackendSuccess success, BackendFail fail,
                    std::string backupObject, std::size_t maxReplyBytes = eng::net::kDefaultMaxReplyBytes);

private:
    bool kept_ = false;
};

class GSHelper : public PlainSingleton<GSHelper> {
public:
    // An empty ordered object; every body starts from it.
    static nlohmann::ordered_json GetRequestBaseData();

    void RQGetAdsData(std::string_view gameId, std::string_view adsId,
                      std::function<void(std::optional<BannerDataList>)> callback);
    // Stores each record under player_keys::kSongInfo(id) and the reply's "new_version", then reports
    // true; false when the reply is invalid or not a catalogue.
    void RQGetAllSongData(int version, int id, std::function<void(bool)> callback);
    // The same, asking from the version stored by the last catalogue reply.
    void RQGetAllSongData(int id, std::function<void(bool)> callback);
    static int StoredSongDataVersion();
    // Writes a 2xx reply that parses as a chart to the data-folder file the chart loader
    // reads for this song at this difficulty; false otherwise, also for an unsafe song id.
    void RQGetSongData(std::string_view songID, std::function<void(bool)> callback,
                       DifficultMode difficulty = DifficultMode::normal);

    // The compact body of each request, keys in the order the backend reads them.
    static std::string AdsBody(std::string_view gameId, std::string_view adsId);
    static std::string AllSongBody(int version, int id);
    static std::string SongBody(std::string_view songID);

private:
    friend class PlainSingleton<GSHelper>;
    GSHelper() = default;
};

