#include "autoplay.h"

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "frontend/dialog.h"
#include "frontend/ui_components.h"
#include "catalogue/chart_data.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/audio/audio_decode.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/store/files.h"
#include "engine/time/jobs.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/session/play_scene.h"
#include "play/cutscenes/tutorial_controller.h"

std::vector<std::string> CatalogueSongIds(std::string* error) {
    std::vector<std::string> ids;
    SongCatalogueLoad catalogue = LoadSongCatalogue(kMainCatalogue);
    if (!catalogue.data) {
        if (error) *error = catalogue.error;
        return ids;
    }
    for (const auto& song : catalogue.data->listSong)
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
    if (r.onsets) j["onsets"] = *r.onsets;
    // The song id came from outside: replace rather than throw on bad UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

namespace {
constexpr float kFrameTime = 1.0f / 60;
// Longer than any song: a play that has not ended by then is reported as not won.
constexpr int kMaxFrames = 60 * 60 * 20;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::function<void()>& EngineSetUp() {
    static std::function<void()> setUp;
    return setUp;
}

// The play itself, on a fresh engine; the song is known to be in the catalogue. Ends with
// the play's result, or with why it could not be played (its chart or audio, or no scene).
AutoplayOutcome Play(std::shared_ptr<SongData> catalogue, const std::string& songId,
                     DifficultMode difficulty,
                     const std::function<void(LevelController&)>& prepare) {
    AutoplayOutcome out;
    AutoplayResult& r = out.result;
    r.song = songId;
    r.difficulty = difficulty;

    eng::Engine engine;
    if (EngineSetUp()) EngineSetUp()();
    eng::Ref<GameController> play;
    const eng::Subscription built =
        PlayBuilt().Subscribe([&play](GameController& gc) { play = gc.Self<GameController>(); });
    RegisterPlayScene();
    RegisterDialogReaders();
    RegisterFrontendUiComponents();  // the play panels' entrance motion
    if (StartSongPlay(std::move(catalogue), songId, difficulty) != SongPlayStart::Started) {
        out.error = "The play of " + Quoted(songId) + " could not be started";
        return out;
    }
    if (prepare && LevelController::ins.Get()) prepare(*LevelController::ins.Get());

    // A won song ends once its end cut-scenes are over and the result is up: its score is
    // stored then.
    auto ended = [&play] {
        GameController* c = play.Get();
        return c && ((c->gameState() == GameState::PRE_GAME_OVER && c->isReady) ||
                     c->gameState() == GameState::GAME_OVER);
    };
    // The manual clock outruns real decoding: wait for the song's audio at each frame, so a busy
    // machine cannot let the frame budget run out before the song has even loaded.
    for (int frame = 0; frame < kMaxFrames && !ended(); ++frame) {
        eng::JoinJobs();
        // Cut-scene dialogue is read line by line, as a player taps through it.
        if (GameController* c = play.Get()) c->cutScenes().AnswerCutScenes();
        engine.Frame(kFrameTime);
        // The tutorial waits for its player: every third of a second a tap reads its box on, or
        // taps the notes under its hands.
        if (GameController* c = play.Get())
            if (TutorialController* t = c->tutorial.Get(); t && frame % 20 == 0) t->Answer();
        if (std::optional<std::string> failure = SongPlayFailure(play.Get())) {
            out.error = std::move(*failure);
            engine.Quit();
            return out;
        }
    }

    if (GameController* c = play.Get()) {
        r.score = c->judge().score;
        r.misses = c->judge().missCount;
        r.perfectCount = c->judge().perfectCount;
        r.judgedCount = c->judge().judgedCount;
        r.accuracy = c->judge().GetAccuracy();
        r.perfectShare = c->judge().GetPerfectPercent();
        r.health = c->health().health;
        r.won = c->gameState() == GameState::PRE_GAME_OVER;
    }
    engine.Quit();
    out.ok = true;
    return out;
}
}  // namespace

void SetAutoplayEngineSetUp(std::function<void()> setUp) { EngineSetUp() = std::move(setUp); }

AutoplayOutcome RunAutoplay(std::string_view songId, DifficultMode difficulty,
                            const std::function<void(LevelController&)>& prepare) {
    AutoplayOutcome out;
    SongCatalogueLoad catalogue = LoadSongCatalogue(kMainCatalogue);
    if (!catalogue.data) {
        out.error = catalogue.error;
        return out;
    }
    // The id becomes part of a file name: only plain ids can name a song.
    const std::shared_ptr<Song> song =
        eng::IsSafeName(songId) ? FindCatalogueSong(*catalogue.data, songId) : nullptr;
    if (!song) {
        out.error = "Unknown song " + Quoted(songId) + " (game --list-songs lists the songs)";
        return out;
    }
    const bool testMode = GameConstants::TEST_MODE;
    GameConstants::TEST_MODE = true;
    out = Play(std::make_shared<SongData>(std::move(*catalogue.data)), song->id, difficulty, prepare);
    GameConstants::TEST_MODE = testMode;
    return out;
}
