/*
 * Turns reply text into plain structures and decides which replies count as usable. The list
 * parsers share one guarded JSON step that answers malformed or deeply nested text with nothing
 * instead of an exception; after that, bad elements are passed over one by one so the rest of a
 * reply survives. Records and log entries go back to text through CompactJson.
 */
#include "online/backend/backend_replies.h"

#include <climits>

#include "catalogue/chart_data.h"
#include "engine/store/files.h"

namespace {

// Deeper replies than this are refused before they are walked.
constexpr int kMaxReplyDepth = 32;

// Parses an object reply, refusing deep nesting; nothing when it is not a JSON object.
template <class Json = nlohmann::json>
std::optional<Json> ParseObject(std::string_view text) {
    bool tooDeep = false;
    // The final false makes malformed text give a discarded value instead of throwing; that value
    // is not an object, so the check below turns it into nothing.
    Json root = Json::parse(
        text,
        [&](int d, typename Json::parse_event_t event, Json&) {
            // The outermost object starts at depth 0, so a container at depth 32 is accepted and
            // one at depth 33 sets the flag.
            if (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start)
                tooDeep |= d > kMaxReplyDepth;
            return !tooDeep;
        },
        false);
    // The flag needs its own test: the callback's false drops values from the tree, and what
    // remains could still be an object.
    if (tooDeep || !root.is_object()) return std::nullopt;
    return root;
}

template <class Json>
std::string TextField(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->template get<std::string>() : std::string();
}

}  // namespace

bool IsValidReply(std::string_view reply, bool bannerList) {
    if (reply.empty() || reply.find("No have function") != std::string_view::npos) return false;
    return !(bannerList && reply == "{}");
}

std::optional<BannerDataList> ParseBannerList(std::string_view reply) {
    // Checked before parsing, so an oversized reply costs no parse.
    if (reply.size() > kMaxBannerReplyBytes) return std::nullopt;
    const auto root = ParseObject(reply);
    if (!root) return std::nullopt;
    BannerDataList out;
    const auto it = root->find("list");
    // Here list stays unset, which differs from the empty list made below for "list": [].
    // BannerAds keeps its earlier list in the first case and replaces it in the second.
    if (it == root->end() || !it->is_array()) return out;
    out.list.emplace();
    for (const auto& e : *it) {
        if (!e.is_object()) continue;
        // Tested after the object check, so skipped elements do not use up the limit.
        if (out.list->size() == kMaxBannerEntries) break;
        out.list->push_back({TextField(e, "gameId"), TextField(e, "adsId"), TextField(e, "url"),
                             TextField(e, "imageUrl"), TextField(e, "bgUrl"), TextField(e, "text"),
                             TextField(e, "week")});
    }
    return out;
}

std::string BannerDataJson(const BannerData& e) {
    nlohmann::ordered_json j = {{"gameId", e.gameId}, {"adsId", e.adsId}, {"url", e.url},
                                {"imageUrl", e.imageUrl}, {"bgUrl", e.bgUrl}, {"text", e.text},
                                {"week", e.week}};
    return CompactJson(j);
}

std::optional<SongCatalogueReply> ParseSongCatalogue(std::string_view reply) {
    // Ordered, so each record is stored as the backend wrote it.
    using Json = nlohmann::ordered_json;
    const auto root = ParseObject<Json>(reply);
    if (!root) return std::nullopt;
    SongCatalogueReply out;
    if (const auto v = root->find("new_version"); v != root->end() && v->is_number_integer()) {
        const auto n = v->get<long long>();
        // Clamped rather than wrapped: 3000000000 becomes INT_MAX, 2147483647.
        out.newVersion = n < INT_MIN ? INT_MIN : n > INT_MAX ? INT_MAX : static_cast<int>(n);
    }
    const auto list = root->find("list_songs");
    if (list == root->end() || !list->is_array()) return out;
    // Counted before filtering: ten elements with two refused give a listLength of 10 and 8
    // records.
    out.listLength = list->size();
    for (const Json& e : *list) {
        if (!e.is_object()) continue;
        const auto id = e.find("song_id");
        std::string songId;
        // A numeric id is taken as its decimal text, so 42 and "42" name the same song. Other
        // types leave songId empty.
        if (id != e.end() && id->is_string()) songId = id->get<std::string>();
        else if (id != e.end() && id->is_number_integer()) songId = id->dump();
        // The id must pass as a safe name before a record carries it to the callers.
        if (!eng::IsSafeName(songId)) continue;
        out.records.emplace_back(std::move(songId), CompactJson(e));
    }
    return out;
}

std::string CompactJson(const nlohmann::ordered_json& body) {
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool IsChartReply(long status, std::string_view reply, std::string_view songId) {
    // Status and text are checked first, so an error reply is turned down without being parsed as
    // a chart.
    if (status < 200 || status > 299 || !IsValidReply(reply, false)) return false;
    // The loader passes over a downloaded chart without segments, so it is not stored either.
    const ChartLoadResult chart = ParseChart(reply, songId);
    return chart.ok && !chart.chart.segments.empty();
}
