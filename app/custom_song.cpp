#include "custom_song.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "catalogue/level_controller.h"
#include "catalogue/rhythm_data.h"
#include "engine/analysis/audio_analysis.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/platform/desktop.h"
#include "engine/platform/log.h"
#include "frontend/ui_build.h"
#include "play/autoplay.h"
#include "play/desktop_play.h"
#include "play/play_scene.h"
#include "play/play_view.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr int kDefaultHeadlessFrames = 180;

void HandOver(LevelController& levels, const eng::AudioAnalysisResult& analysis) {
    levels.customSongData = std::make_shared<RhythmData>(*analysis.rhythm);
    levels.customAudioClip = analysis.clip;
    eng::LogInfo("Onset count " + std::to_string(analysis.rhythm->onsets().size()));
}

// A free play of the default stage's song carrying the custom song; false when the catalogue
// or the play scene is missing.
bool StartCustomPlay(const eng::AudioAnalysisResult& analysis, DifficultMode difficulty,
                     std::string* error) {
    const std::string stage = DefaultSongId();
    auto catalogue = LoadSongData(kMainCatalogue);
    if (stage.empty() || !catalogue) {
        *error = "The song catalogue cannot be read";
        return false;
    }
    if (StartSongPlay(std::make_shared<SongData>(std::move(*catalogue)), stage, difficulty) !=
            SongPlayStart::Started ||
        !LevelController::ins.Get()) {
        *error = "The play of the custom song could not be started";
        return false;
    }
    HandOver(*LevelController::ins.Get(), analysis);
    return true;
}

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

// The analysing screen of the window: the file's name, a plain bar and its percentage; then
// the play, or the file's fault in place of the bar.
class CustomSongScreen : public eng::Component {
public:
    std::filesystem::path file;
    DifficultMode difficulty = DifficultMode::normal;
    eng::Ref<eng::RectTransform> fill;
    eng::Ref<eng::Text> text;

    static constexpr float kBarWidth = 440.0f;

    void Start() override { analysis_ = eng::AnalyzeAudioFileAsync(file); }

    void Update() override {
        if (!analysis_ || finished_) return;
        eng::Text* t = text.Get();
        if (!analysis_->isDone()) {
            if (eng::RectTransform* f = fill.Get()) f->SetSize(0, kBarWidth * analysis_->progress());
            if (t) t->text = "Analysing " + file.filename().string() + "  " +
                             std::to_string(static_cast<int>(analysis_->progress() * 100.0f)) + " %";
            return;
        }
        finished_ = true;
        std::string error = analysis_->result().error;
        if (analysis_->result().ok && StartCustomPlay(analysis_->result(), difficulty, &error)) return;
        eng::LogError(error);
        if (eng::RectTransform* f = fill.Get()) f->SetSize(0, 0.0f);
        if (t) {
            t->text = error;
            t->color = {1.0f, 0.45f, 0.4f, 1.0f};
        }
    }

    static void Build(const CustomSongOptions& o) {
        using eng::ui::Box;
        using eng::ui::Element;
        eng::GameObject* root = eng::CreateObject("CustomSong");
        frontend_ui::ScreenCanvas(root, 0);
        eng::ui::AddImage(Element(root, "Background", Box::Fill()), {0.07f, 0.05f, 0.16f, 1});
        eng::GameObject* track = Element(root, "Track", Box::Centre({0, 0}, {kBarWidth + 16, 36}));
        eng::ui::AddImage(track, {0.02f, 0.02f, 0.05f, 1});
        eng::GameObject* bar = Element(track, "Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {0, 22}});
        auto* fillRect = bar->GetComponent<eng::RectTransform>();
        eng::ui::AddImage(bar, {0.25f, 0.85f, 0.4f, 1});
        eng::GameObject* label = Element(root, "Text", Box::Centre({0, -70}, {520, 120}));
        auto* text = frontend_ui::Label(label, 22, {1, 1, 1, 1});
        auto* screen = root->AddComponent<CustomSongScreen>();
        screen->file = o.file;
        screen->difficulty = o.difficulty;
        screen->fill = fillRect->Self<eng::RectTransform>();
        screen->text = text->Self<eng::Text>();
    }

private:
    std::shared_ptr<eng::AudioAnalysisOperation> analysis_;
    bool finished_ = false;
};

}  // namespace

int RunCustomSongHeadless(const CustomSongOptions& o) {
    const eng::AudioAnalysisResult analysis = AnalyzeWithProgressLine(o.file);
    if (!analysis.ok) {
        std::fprintf(stderr, "%s\n", analysis.error.c_str());
        return 2;
    }
    if (o.autoplay) {
        const std::string stage = DefaultSongId();
        if (stage.empty()) {
            std::fprintf(stderr, "The song catalogue cannot be read\n");
            return 2;
        }
        AutoplayOutcome outcome = RunAutoplay(
            stage, o.difficulty, [&](LevelController& levels) { HandOver(levels, analysis); });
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
    std::string error;
    if (!StartCustomPlay(analysis, o.difficulty, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    const int frames = o.frames.value_or(kDefaultHeadlessFrames);
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) engine.Frame(kFrameTime);
    engine.Quit();
    return 0;
}

int RunCustomSongDesktop(const CustomSongOptions& o) {
    eng::Engine engine(eng::EngineConfig{.headless = false});
    std::string error;
    auto desktop = eng::Desktop::Open({.title = "Four Lanes"}, &error);
    if (!desktop) {
        eng::LogError("Cannot open the game window: " + error);
        return 1;
    }
    RegisterPlaySceneWithView();
    CustomSongScreen::Build(o);
    for (long long i = 0; !engine.quitRequested() && (!o.frames || i < *o.frames); ++i)
        engine.Frame(desktop->NextFrameTime());
    engine.Quit();
    return 0;
}
