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
#include "online/backend/backend_settings.h"

struct BannerData {
    std::string gameId;    // the application the entry is for ("<id>.Android" for ours)
    std::string adsId;     // slot or purpose
    std::string url;       // opened on a tap
    std::string imageUrl;  // banner picture
    std::string bgUrl;     // background picture
    std::string text;      // caption
    std::string week;      // a promoted week's name; empty for ordinary banners
    friend bool operator==(const BannerData&, const BannerData&) = default;
};

struct BannerDataList {
    std::optional<std::vector<BannerData>> list;  // absent when the reply has no "list" array
};

// Bounds on what a banner reply may hold.
inline constexpr std::size_t kMaxBannerReplyBytes = 1u << 20;
inline constexpr std::size_t kMaxBannerEntries = 500;

// Not empty and without "No have function"; for the banner list also not exactly "{}".
bool IsValidReply(std::string_view reply, bool bannerList);

// The banner list of a reply; nothing when the text is not a JSON object. Entries that are
// not objects are skipped, absent or non-text fields read as "", and entries past
// kMaxBannerEntries are dropped.
std::optional<BannerDataList> ParseBannerList(std::string_view reply);
// One entry as a JSON object, for the log.
std::string BannerDataJson(const BannerData& entry);

// A song-catalogue reply: "new_version" (0 when absent or not an int), and the records of
// "list_songs" whose "song_id" is a safe name, each with its whole JSON text.
struct SongCatalogueReply {
    int newVersion = 0;
    std::size_t listLength = 0;  // elements of "list_songs", records or not
    std::vector<std::pair<std::string, std::string>> records;  // song id, record text
};
std::optional<SongCatalogueReply> ParseSongCatalogue(std::string_view reply);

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
    // Stores each record under "song_info_" + id and the reply's "new_version", then reports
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

// The compact JSON text of a body (invalid UTF-8 replaced, never thrown on).
std::string CompactJson(const nlohmann::ordered_json& body);
