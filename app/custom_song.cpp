/*
 * Takes a player's audio file through RhythmDataConverter, either without a window or by handing
 * it to the "your song" screen. The headless path drives the converter frame by frame until it is
 * no longer busy, with HeadlessPorts recording whether it asked for the game scene or reported a
 * fault. A plain run then plays on in the same engine. Autoplay instead carries the stage id,
 * rhythm data and clip out of that engine and replays them in the one RunAutoplay makes.
 */
#include "custom_song.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "autoplay.h"
#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/base/log.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/analytics.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/your_song/rhythm_data_converter.h"
#include "frontend/your_song/your_song_screen.h"
#include "scenes.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kDefaultHeadlessFrames = 180;

// The flow's ports without a screen: a progress line on standard error for the overlay, the
// fault kept for the exit message, and the game scene loaded (or, for autoplay, only asked for).
class HeadlessPorts final : public ConverterPorts {
public:
    explicit HeadlessPorts(bool holdGame) : holdGame_(holdGame) {}
    std::string fault;
    bool gameAsked = false;

    void PlaySound(std::string_view) override {}
    void StartLoading() override {}
    // The carriage return makes each progress text overwrite the last on one terminal line. shown_
    // remembers that this line is still open, so that EndLine can close it before other output.
    void ShowProgress(float, std::string_view text) override {
        std::fprintf(stderr, "\r%s", std::string(text).c_str());
        std::fflush(stderr);
        shown_ = true;
    }
    void EndLoading() override {}
    void Toast(std::string_view) override {}
    void Log(std::string_view text) override {
        EndLine();
        eng::LogInfo(text);
    }
    void LogError(std::string_view text) override {
        EndLine();
        eng::LogError(text);
    }
    void SendDesignEvent(std::string name) override { eng::SendAnalytics(eng::DesignEvent(std::move(name))); }
    void OpenChooser(std::function<void()>) override {}
    // The request is recorded even when the scene is held back, because the caller takes gameAsked
    // as the sign that the analysis succeeded.
    void LoadScene(std::string scene) override {
        EndLine();
        gameAsked = true;
        if (!holdGame_) LoadMenuScene(scene);
    }
    void ShowFault(std::string message) override {
        EndLine();
        fault = std::move(message);
    }

private:
    void EndLine() {
        if (shown_) std::fprintf(stderr, "\n");
        shown_ = false;
    }
    bool holdGame_;
    bool shown_ = false;
};

}  // namespace

int RunCustomSongHeadless(const CustomSongOptions& o) {
    std::string stage;
    std::shared_ptr<RhythmData> rhythm;
    // These outlive the block below, whose end destroys the first engine. That has to happen
    // before RunAutoplay, which needs to create its own.
    eng::AudioClipPtr clip;
    {
        eng::Engine engine(eng::EngineConfig{.headless = true});
        RegisterGameScenes();
        EnsureGameServices();
        LevelController* levels = LevelController::ins.Get();
        if (!levels || !levels->songData) {
            std::fprintf(stderr, "The song catalogue cannot be read\n");
            return 2;
        }
        levels->gameMode = GameMode::FreePlay;
        levels->gameDifficultMode = o.difficulty;
        levels->UpdateListSong();
        // The ports and the analyzer are declared before the converter that uses them, so they are
        // destroyed after it.
        HeadlessPorts ports(/*holdGame=*/o.autoplay);
        std::unique_ptr<ClipAnalyzer> analyzer = MakeFileAnalyzer();
        RhythmDataConverter flow(ports, *analyzer, *levels, nullptr);
        flow.handsFree = true;
        // A file that yields no clip ends up in ports.fault too, so one test after the loop covers
        // both load and analysis failures.
        flow.LoadAudioClipRoutine(o.file.string(), [&](std::optional<PlayerClip> picked) {
            if (picked) flow.AnalyzeClip(std::move(*picked));
            else ports.fault = flow.loadError();
        });
        // The analysis runs on a worker: frames go on at about the real pace meanwhile.
        while (flow.busy()) {
            engine.Frame(kFrameTime);
            flow.Update(kFrameTime);
            // Only the analysis phase is slowed, by 16 ms a frame against a frame time of about
            // 16.7 ms; the other phases run as fast as they can.
            if (flow.phase() == RhythmDataConverter::Phase::Analysing)
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        // An empty fault alone does not mean success: the converter may stop without asking for
        // the game, and then the general message is printed.
        if (!ports.fault.empty() || !ports.gameAsked) {
            std::fprintf(stderr, "%s\n", ports.fault.empty() ? "The custom song could not be started" : ports.fault.c_str());
            return 2;
        }
        if (!o.autoplay) {
            // The default of 180 frames at 1/60 s is three seconds of game time; --frames 0 runs
            // none.
            const int frames = o.frames.value_or(kDefaultHeadlessFrames);
            for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame(kFrameTime);
            engine.Quit();
            return 0;
        }
        if (auto song = levels->GetCurrentSong()) stage = song->id;
        rhythm = levels->customSongData;
        clip = levels->customAudioClip;
        engine.Quit();
    }
    // The callback receives the second engine's level controller, which knows nothing of the
    // analysis until these two are set; it runs before that engine's first frame.
    AutoplayOutcome outcome = RunAutoplay(stage, o.difficulty, [&](LevelController& levels) {
        levels.customSongData = rhythm;
        levels.customAudioClip = clip;
    });
    if (!outcome.ok) {
        std::fprintf(stderr, "%s\n", outcome.error.c_str());
        return 2;
    }
    // RunAutoplay reported the stage's id; the player's file name replaces it, so /music/tune.ogg
    // is shown as tune.ogg.
    outcome.result.song = o.file.filename().string();
    outcome.result.onsets = static_cast<int>(rhythm->onsets().size());
    std::printf("%s\n", AutoplayJson(outcome.result).c_str());
    std::fflush(stdout);
    return 0;
}

void StartCustomSongWindow(const CustomSongOptions& o) {
    EnsureGameServices();
    if (LevelController* levels = LevelController::ins.Get()) {
        levels->gameMode = GameMode::FreePlay;
        levels->gameDifficultMode = o.difficulty;
        levels->UpdateListSong();
    }
    // The file is left for the screen before its scene is requested, so it is already waiting when
    // the screen comes up.
    SetPendingSongFile(o.file, /*handsFree=*/true);
    LoadMenuScene(kYourSongScene);
}
