/*
 * Shows a bar while an audio file is analysed, then starts the play or shows why it cannot. Build
 * makes the objects and hands the component its file, difficulty and widgets; Start launches the
 * analysis, and Update polls the shared operation each frame until it is done. The result is
 * handled once, after which Update does nothing more.
 */
#include "frontend/custom_song_screen.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/analysis/audio_analysis.h"
#include "engine/base/log.h"
#include "frontend/ui_build.h"
#include "play/session/custom_song_play.h"

namespace {

// Lines of at most `width` characters, broken at spaces (a longer word keeps its own line).
std::string Wrapped(const std::string& text, size_t width) {
    std::string out, line;
    size_t at = 0;
    while (at < text.size()) {
        // The last word has no space after it: find gives npos, which min cuts to the text's size,
        // and the step past it ends the loop.
        const size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        // The 1 is the joining space. At width 5, "aa bb cc" keeps "aa bb" (2 + 1 + 2 = 5), then
        // "cc" would make 8 and starts a new line. An empty line takes its word at any length.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    return out + line;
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

    // Needs file to be set already; Build does that in the same call that adds the component.
    void Start() override { analysis_ = eng::AnalyzeAudioFileAsync(file); }

    void Update() override {
        if (!analysis_ || finished_) return;
        eng::Text* t = text.Get();
        if (!analysis_->isDone()) {
            // A progress of 0.5 makes the fill 220 units wide and the text read 50 %.
            if (eng::RectTransform* f = fill.Get()) f->SetSize(0, kBarWidth * analysis_->progress());
            if (t) t->text = "Analysing " + file.filename().string() + "  " +
                             std::to_string(static_cast<int>(analysis_->progress() * 100.0f)) + " %";
            return;
        }
        // Set before the result is used, so a play that fails to start is not tried again every
        // frame.
        finished_ = true;
        // Begins as the analysis's own error; if the analysis is ok, StartCustomSongPlay is given
        // the same string for its reason.
        std::string error = analysis_->result().error;
        if (analysis_->result().ok && StartCustomSongPlay(analysis_->result(), difficulty, &error)) return;
        eng::LogError(error);
        if (eng::RectTransform* f = fill.Get()) f->SetSize(0, 0.0f);
        if (t) {
            // The path can be longer than the screen is wide: the name, and why on a line of its own.
            const std::string prefix = file.string() + ": ";
            // The name is shown already, so "songs/a.ogg: no audio" is cut to "no audio".
            const std::string why = error.starts_with(prefix) ? error.substr(prefix.size()) : error;
            t->text = "Cannot play " + file.filename().string() + ":\n" + Wrapped(why, 36);
            t->color = {1.0f, 0.45f, 0.4f, 1.0f};
        }
    }

    static void Build(const std::filesystem::path& file, DifficultMode difficulty) {
        using eng::ui::Box;
        using eng::ui::Element;
        eng::GameObject* root = eng::CreateObject("CustomSong");
        frontend_ui::ScreenCanvas(root, 0);
        eng::ui::AddImage(Element(root, "Background", Box::Fill()), {0.07f, 0.05f, 0.16f, 1});
        eng::GameObject* track = Element(root, "Track", Box::Centre({0, 0}, {kBarWidth + 16, 36}));
        eng::ui::AddImage(track, {0.02f, 0.02f, 0.05f, 1});
        // Pinned by its left edge, so it grows to the right. At full width it covers 8 to 448 of
        // the track's 456 units, leaving 8 at both ends.
        eng::GameObject* bar = Element(track, "Fill", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {0, 22}});
        auto* fillRect = bar->GetComponent<eng::RectTransform>();
        eng::ui::AddImage(bar, {0.25f, 0.85f, 0.4f, 1});
        eng::GameObject* label = Element(root, "Text", Box::Centre({0, -70}, {520, 120}));
        auto* text = frontend_ui::Label(label, 22, {1, 1, 1, 1});
        auto* screen = root->AddComponent<CustomSongScreen>();
        screen->file = file;
        screen->difficulty = difficulty;
        screen->fill = fillRect->Self<eng::RectTransform>();
        screen->text = text->Self<eng::Text>();
    }

private:
    std::shared_ptr<eng::AudioAnalysisOperation> analysis_;
    bool finished_ = false;
};

}  // namespace

void ShowCustomSongScreen(const std::filesystem::path& file, DifficultMode difficulty) {
    CustomSongScreen::Build(file, difficulty);
}
