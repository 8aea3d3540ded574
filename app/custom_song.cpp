#include "custom_song.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "frontend/dialog.h"
#include "frontend/ui_components.h"
#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/analysis/audio_analysis.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "frontend/custom_song_screen.h"
#include "autoplay.h"
#include "play/session/custom_song_play.h"
#include "desktop_play.h"
#include "play/session/play_scene.h"
#include "play/stage/play_view.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kDefaultHeadlessFrames = 180;

// Analyses on a worker while this thread keeps a progress line on standard error.
eng::AudioAnalysisResult AnalyzeWithProgressLine(const std::filesystem::path& file) {
    std::atomic<float> progress{0.0f};
    std::atomic<bool> done{false};
    eng::AudioAnalysisResult result;
    std::thread worker([&] {
        result = eng::AnalyzeAudioFile(file, 0, &progress);
        done = true;
    });
    const std::string name = file.filename().string();
    int shown = -1;
    while (!done) {
        const int percent = static_cast<int>(progress.load() * 100.0f);
        if (percent != shown) {
            std::fprintf(stderr, "\rAnalysing %s: %3d %%", name.c_str(), percent);
            std::fflush(stderr);
            shown = percent;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    worker.join();
    std::fprintf(stderr, "\rAnalysing %s: %s\n", name.c_str(), result.ok ? "100 %" : "failed");
    return result;
}

}  // namespace

int RunCustomSongHeadless(const CustomSongOptions& o) {
    const eng::AudioAnalysisResult analysis = AnalyzeWithProgressLine(o.file);
    if (!analysis.ok) {
        std::fprintf(stderr, "%s\n", analysis.error.c_str());
        return 2;
    }
    if (const std::string why = CustomSongRefusal(analysis); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", o.file.c_str(), why.c_str());
        return 2;
    }
    if (o.autoplay) {
        const std::string stage = DefaultSongId();
        if (stage.empty()) {
            std::fprintf(stderr, "The song catalogue cannot be read\n");
            return 2;
        }
        AutoplayOutcome outcome = RunAutoplay(
            stage, o.difficulty, [&](LevelController& levels) { HandOverCustomSong(levels, analysis); });
        if (!outcome.ok) {
            std::fprintf(stderr, "%s\n", outcome.error.c_str());
            return 2;
        }
        outcome.result.song = o.file.filename().string();
        outcome.result.onsets = static_cast<int>(analysis.rhythm->onsets().size());
        std::printf("%s\n", AutoplayJson(outcome.result).c_str());
        std::fflush(stdout);
        return 0;
    }
    eng::Engine engine(eng::EngineConfig{.headless = true});
    RegisterPlayScene();
    RegisterDialogReaders();
    RegisterFrontendUiComponents();  // the play panels' entrance motion
    std::string error;
    if (!StartCustomSongPlay(analysis, o.difficulty, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int frames = o.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame(kFrameTime);
    engine.Quit();
    return 0;
}

void StartCustomSongWindow(const CustomSongOptions& o) {
    RegisterPlaySceneWithView();
    RegisterDialogReaders();
    RegisterFrontendUiComponents();  // the play panels' entrance motion
    ShowCustomSongScreen(o.file, o.difficulty);
}
