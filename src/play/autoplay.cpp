#include "play/autoplay.h"

#include <cmath>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "catalogue/chart_data.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/store/files.h"
#include "play/desktop_play.h"
#include "play/game_controller.h"
#include "play/play_scene.h"

std::vector<std::string> CatalogueSongIds() {
    std::vector<std::string> ids;
    if (auto data = LoadSongData(kMainCatalogue))
        for (const auto& song : data->listSong)
            if (song) ids.push_back(song->id);
    return ids;
}

std::optional<DifficultMode> ParseDifficulty(std::string_view name) {
    for (DifficultMode m : {DifficultMode::easy, DifficultMode::normal, DifficultMode::hard})
        if (DifficultModeName(m) == name) return m;
    return std::nullopt;
}

namespace {
// Hundredths as the HUD shows them; through double so the JSON shows 66.66, not 66.66000366.
double Hundredths(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

std::string AutoplayJson(const AutoplayResult& r) {
    nlohmann::ordered_json j;
    j["song"] = r.song;
    j["difficulty"] = std::string(DifficultModeName(r.difficulty));
    j["score"] = r.score;
    j["misses"] = r.misses;
    j["perfectCount"] = r.perfectCount;
    j["judgedCount"] = r.judgedCount;
    j["accuracy"] = Hundredths(r.accuracy);
    j["perfectShare"] = Hundredths(r.perfectShare);
    j["health"] = r.health;
    j["won"] = r.won;
    // The song id came from outside: replace rather than throw on bad UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
constexpr float kFrameTime = 1.0f / 60;
// Longer than any song: a play that has not ended by then is reported as not won.
constexpr int kMaxFrames = 60 * 60 * 20;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The play itself, on a fresh engine; the song and its chart are known to be good. Nothing
// when the play scene cannot be started.
std::optional<AutoplayResult> Play(std::shared_ptr<SongData> catalogue, const std::string& songId,
                                   DifficultMode difficulty) {
    AutoplayResult r;
    r.song = songId;
    r.difficulty = difficulty;

    eng::Engine engine;
    RegisterPlayScene();
    if (StartSongPlay(std::move(catalogue), songId, difficulty) != SongPlayStart::Started)
        return std::nullopt;

    auto ended = [] {
        GameController* c = GameController::THIS.Get();
        return c && (c->gameState == GameState::PRE_GAME_OVER || c->gameState == GameState::GAME_OVER);
    };
    // The manual clock outruns real decoding: wait for the song's audio at each frame, so a busy
    // machine cannot let the frame budget run out before the song has even loaded.
    for (int frame = 0; frame < kMaxFrames && !ended(); ++frame) {
        eng::detail::WaitForDecodeWorkers();
        engine.Frame(kFrameTime);
    }

    if (GameController* c = GameController::THIS.Get()) {
        r.score = c->score();
        r.misses = c->missCount();
        r.perfectCount = c->perfectCount();
        r.judgedCount = c->judgedCount();
        r.accuracy = c->GetAccuracy();
        r.perfectShare = c->GetPerfectPercent();
        r.health = c->health().health;
        r.won = c->gameState == GameState::PRE_GAME_OVER;
    }
    engine.Quit();
    return r;
}
}  // namespace

AutoplayOutcome RunAutoplay(std::string_view songId, DifficultMode difficulty) {
    AutoplayOutcome out;
    // The id becomes part of a file name below: only plain ids can name a song.
    if (!eng::IsSafeName(songId)) {
        out.error = "Unknown song " + Quoted(songId) + " (game --list-songs lists the songs)";
        return out;
    }
    auto catalogue = LoadSongData(kMainCatalogue);
    if (!catalogue) {
        out.error = "The song catalogue cannot be read";
        return out;
    }
    const std::shared_ptr<Song> song = FindCatalogueSong(*catalogue, songId);
    if (!song) {
        out.error = "Unknown song " + Quoted(songId) + " (game --list-songs lists the songs)";
        return out;
    }
    const ChartLoadResult chart =
        LoadChart(song->id, ChartFileName(song->GetFileName(), difficulty), difficulty);
    if (!chart.ok) {
        out.error = "The " + std::string(DifficultModeName(difficulty)) + " chart of " +
                    Quoted(song->id) + " does not load: " + chart.error;
        return out;
    }

    const bool testMode = GameConstants::TEST_MODE;
    GameConstants::TEST_MODE = true;
    const auto played = Play(std::make_shared<SongData>(std::move(*catalogue)), song->id, difficulty);
    GameConstants::TEST_MODE = testMode;
    if (!played) {
        out.error = "The play of " + Quoted(song->id) + " could not be started";
        return out;
    }
    out.result = *played;
    out.ok = true;
    return out;
}
