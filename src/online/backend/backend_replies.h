#pragma once
// The backend's replies read as data: the validity rule, the banner list and the song
// catalogue. Replies are outside input: nesting, sizes and ids are bounded before use.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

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

// The reply to a single-chart request is stored only when this holds: a 2xx status, a valid
// text, and a chart the loader takes from the data folder (one with segments).
bool IsChartReply(long status, std::string_view reply, std::string_view songId);

// The compact JSON text of a body (invalid UTF-8 replaced, never thrown on).
std::string CompactJson(const nlohmann::ordered_json& body);
