/*
 * Builds backend requests, sends them through a coroutine and turns the replies into banner lists,
 * stored song records or chart files. The three RQ methods share one path: check the remote gate,
 * build the body, find the live client, start the exchange and pass the outcome to the caller
 * through a deliver lambda that tolerates an empty callback. The client survives scene loads and
 * is found through its static Instance. When no client is alive, the call creates one and reports
 * failure without sending, so the caller has to ask again.
 */
#include "online/backend/gs_rest_api.h"

#include <climits>

#include <nlohmann/json.hpp>

#include "catalogue/chart_data.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/player_data.h"
#include "engine/base/log.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "online/image_downloader.h"

namespace {

constexpr std::string_view kAdsBackupObject = "ads_master.json";

bool Gate() { return GameConstants::ISCLLAPI >= 1; }

// The client requests go through: the live one, or a new one made for the next request.
GSRestAPI* LiveClient() {
    // The null result below tells the caller that nothing can be sent on this call, even though a
    // client has just been created.
    if (GSRestAPI* client = GSRestAPI::Instance.Get()) return client;
    eng::CreateObject("GSRestAPI")->AddComponent<GSRestAPI>();
    return nullptr;
}

// The file base the chart loader uses for this song: its fileId in the catalogue, else its id.
std::string ChartBase(std::string_view songId) {
    // The catalogue may not be loaded yet, or may not list the song; both cases fall back to the
    // id itself.
    if (const LevelController* level = LevelController::ins.Get(); level && level->songData)
        for (const auto& song : level->songData->listSong)
            if (song && song->id == songId) return song->GetFileName();
    return std::string(songId);
}

}  // namespace






std::string CallbackAddress(const BackendSettings& s) {
    const std::string key = s.api_key;
    return "https://" + key + "." + std::string(StageName(s.stage)) + "." + s.domain + "/callback/" +
           key + "/" + s.credential + "/" + s.credential_secret;
}

eng::net::Request BackendRequest(const BackendSettings& s, bool useBackup, std::string json,
                                 std::string_view backupObject) {
    eng::net::Request r;
    r.method = eng::net::Method::Post;
    r.url = CallbackAddress(s);
    r.logAs = "backend callback";
    // Both conditions matter: the song requests pass an empty object name, so they go to the
    // callback address even while the client's backup flag is set.
    if (useBackup && !backupObject.empty()) {
        r.method = eng::net::Method::Get;
        r.url = s.backupServerUrl + "/" + std::string(backupObject);
        r.logAs = "stored copy " + std::string(backupObject);
    }
    r.body = std::move(json);
    r.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    // The callback address spells out these values, so they are handed over for redaction along
    // with the request.
    r.redact = {s.api_key, s.credential_secret, s.domain};
    return r;
}

// The parameters are taken by value because the coroutine goes on after its caller has returned;
// references to the caller's arguments could dangle once it waits.
eng::Routine SendBackendRequest(std::optional<BackendSettings> settings, bool useBackup,
                                std::string json, BackendSuccess success, BackendFail fail,
                                std::string backupObject, std::size_t maxReplyBytes) {
    // A missing storage host matters only when the stored copy is wanted. With useBackup set and
    // an empty backupObject the request goes on as a POST.
    if (!settings || (useBackup && !backupObject.empty() && settings->backupServerUrl.empty())) {
        eng::LogWarning(std::string("Error While Sending: ") +
                        (settings ? "no storage host is configured" : "the backend is not configured"));
        if (fail) fail();
        co_return;
    }
    eng::net::Request request = BackendRequest(*settings, useBackup, std::move(json), backupObject);
    request.maxReplyBytes = maxReplyBytes;
    auto exchange = eng::net::Send(std::move(request));
    co_await exchange;
    // Refers into the exchange, which this coroutine keeps alive until both callbacks are done
    // with the body.
    const eng::net::Reply& reply = exchange->reply();
    if (!reply.replied) {
        eng::LogWarning("Error While Sending: " + reply.error);
        if (fail) fail();
        co_return;
    }
    if (success) success(reply.body, reply.status);
}

void GSRestAPI::OnEnable() {
    // Only the first enabling registers the client; disabling and enabling it again does not take
    // Instance back from a newer one.
    if (kept_) return;
    kept_ = true;
    eng::DontDestroyOnLoad(&gameObject());
    Instance = Self<GSRestAPI>();
}

void GSRestAPI::GetRequest(std::string json, BackendSuccess success, BackendFail fail,
                           std::string backupObject, std::size_t maxReplyBytes) {
    // The settings and the backup flag are copied into the routine, so changing them afterwards
    // affects later requests only.
    StartRoutine(SendBackendRequest(settings, isUseBackupServer, std::move(json), std::move(success),
                                    std::move(fail), std::move(backupObject), maxReplyBytes));
}

// An ordered object keeps keys as they were inserted, where the plain json type would sort them.
// The order of the assignments in the body builders is therefore the order sent.
nlohmann::ordered_json GSHelper::GetRequestBaseData() { return nlohmann::ordered_json::object(); }

std::string GSHelper::AdsBody(std::string_view gameId, std::string_view adsId) {
    auto body = GetRequestBaseData();
    body["get_banner_ads"] = true;
    body["gameId"] = gameId;
    body["adsId"] = adsId;
    return CompactJson(body);
}

std::string GSHelper::AllSongBody(int version, int id) {
    auto body = GetRequestBaseData();
    body["get_all_song_data"] = true;
    body["version"] = version;
    body["id"] = id;
    return CompactJson(body);
}

std::string GSHelper::SongBody(std::string_view songID) {
    auto body = GetRequestBaseData();
    body["get_song_data"] = true;
    body["song_id"] = songID;
    return CompactJson(body);
}

void GSHelper::RQGetAdsData(std::string_view gameId, std::string_view adsId,
                            std::function<void(std::optional<BannerDataList>)> callback) {
    // With the gate closed the method returns without calling back at all, unlike a missing client
    // or a failed exchange, which deliver an empty result.
    if (!Gate()) return;
    std::string body = AdsBody(gameId, adsId);
    auto deliver = [callback](std::optional<BannerDataList> list) {
        if (callback) callback(std::move(list));
    };
    GSRestAPI* client = LiveClient();
    if (!client) return deliver(std::nullopt);
    // Set on the shared client at each banner request, so a changed remote value takes effect with
    // the next one.
    client->isUseBackupServer = GameConstants::ISUSEBSER > 0;
    // Owns its text, since the views passed in may be gone by the time the reply is logged.
    const std::string label = std::string(gameId) + " - " + std::string(adsId);
    client->GetRequest(
        std::move(body),
        [deliver, label](const std::string& reply, long) {
            eng::LogInfo("Banner + " + label + " : " + reply);
            deliver(IsValidReply(reply, true) ? ParseBannerList(reply) : std::nullopt);
        },
        [deliver] { deliver(std::nullopt); }, std::string(kAdsBackupObject), kMaxBannerReplyBytes);
}

int GSHelper::StoredSongDataVersion() {
    return PlayerData::GetSongDataVersion();
}

void GSHelper::RQGetAllSongData(int id, std::function<void(bool)> callback) {
    RQGetAllSongData(StoredSongDataVersion(), id, std::move(callback));
}

void GSHelper::RQGetAllSongData(int version, int id, std::function<void(bool)> callback) {
    if (!Gate()) return;
    std::string body = AllSongBody(version, id);
    auto deliver = [callback](bool ok) {
        if (callback) callback(ok);
    };
    GSRestAPI* client = LiveClient();
    if (!client) return deliver(false);
    // The body is passed as a copy because the success lambda captures it too. Arguments are
    // evaluated in no fixed order, so a move could empty it before the capture.
    client->GetRequest(
        body,
        [deliver, body](const std::string& reply, long) {
            eng::LogInfo("ALL SONG DATA DOWNLOAD parrams : " + body);
            eng::LogInfo("ALL SONG DATA DOWNLOAD respons : " + reply);
            const auto catalogue = IsValidReply(reply, false) ? ParseSongCatalogue(reply) : std::nullopt;
            if (!catalogue) return deliver(false);
            eng::LogInfo("ALL SONG DATA DOWNLOAD new song count  : " +
                         std::to_string(catalogue->listLength) + " new version " +
                         std::to_string(catalogue->newVersion));
            // All records and the version land together, before the caller hears of them.
            eng::Settings().Transaction([&] {
                for (const auto& [songId, record] : catalogue->records)
                    PlayerData::setSongInfo(songId, record);
                // The next request asks from this version, so it must not be stored without the
                // records that belong to it.
                PlayerData::SetSongDataVersion(catalogue->newVersion);
            });
            // Saved before the caller is told, so that a true result means the save has already
            // been asked for.
            eng::Settings().Save();
            deliver(true);
        },
        [deliver] { deliver(false); }, "");
}

void GSHelper::RQGetSongData(std::string_view songID, std::function<void(bool)> callback,
                             DifficultMode difficulty) {
    if (!Gate()) return;
    auto deliver = [callback](bool ok) {
        if (callback) callback(ok);
    };
    // The id can end up in a file name through ChartBase's fallback, so it is checked before a
    // client is looked up or anything is sent.
    if (!eng::IsSafeName(songID)) {
        eng::LogError("Song data: refused the song id");
        return deliver(false);
    }
    std::string body = SongBody(songID);
    GSRestAPI* client = LiveClient();
    if (!client) return deliver(false);
    const std::string songId(songID);
    // Worked out when the request is made; a catalogue that changes while the reply is on its way
    // does not move the target file.
    const std::string file = "/" + ChartFileName(ChartBase(songId), difficulty) + ".json";
    client->GetRequest(
        std::move(body),
        [deliver, songId, file](const std::string& reply, long status) {
            // A refused reply writes nothing, so a chart file stored earlier stays as it was.
            if (!IsChartReply(status, reply, songId)) return deliver(false);
            deliver(ImageDownloader::writeText(file, reply));
        },
        [deliver] { deliver(false); }, "", kMaxChartTextBytes);
}
