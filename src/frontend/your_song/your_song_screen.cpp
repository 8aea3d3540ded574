/*
 * Connects the song rules and the converter to the scene's widgets and the engine's services. A
 * clicked row, a typed path and a dropped file all meet in Choose, which hands the file to the
 * converter; the converter answers through GamePorts. FlowFrames supplies its frames. A file
 * dropped while no screen is alive waits in NextFile until Start of the next screen takes it. Bind
 * has to run before that Start, which needs the converter to play the waiting file.
 */
#include "frontend/your_song/your_song_screen.h"

#include <system_error>
#include <utility>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "engine/analysis/audio_analysis.h"
#include "engine/analysis/audio_file_info.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/analytics.h"
#include "engine/platform/loading_overlay.h"
#include "engine/store/files.h"
#include "engine/time/jobs.h"
#include "engine/time/main_thread.h"
#include "engine/time/time.h"
#include "engine/ui/binding.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "frontend/chooser/chooser_screen.h"
#include "frontend/menu/menu_flow.h"
#include "frontend/toast.h"

namespace {

// No file means nothing is waiting; handsFree is passed on to the converter along with the file.
struct Pending {
    std::optional<std::filesystem::path> file;
    bool handsFree = false;
};

Pending& NextFile() {
    // A function-local static outlives the scene change between the request and the new screen's
    // Start.
    static Pending pending;
    return pending;
}

// The game's analysis facility: the file decoded and analysed on the job service.
class FileAnalyzer final : public ClipAnalyzer {
public:
    // Our analysis takes no second argument.
    void Analyze(const std::filesystem::path& file, int) override {
        // Emptied first, so the previous file's clip and rhythm cannot be taken for this one's.
        result_ = {};
        op_ = eng::AnalyzeAudioFileAsync(file, [this, life = std::weak_ptr<int>(life_)](const eng::AudioAnalysisResult& r) {
            // The callback holds a bare this, so the weak token is checked before result_ is
            // written in case the analyzer is gone.
            if (life.expired()) return;
            result_ = {r.ok, r.error, r.clip, r.rhythm};
        });
    }
    // Before the first Analyze there is no operation, which reads as not done and zero progress.
    bool isDone() const override { return op_ && op_->isDone(); }
    float progress() const override { return op_ ? op_->progress() : 0.0f; }
    const ClipAnalysis& result() const override { return result_; }

private:
    std::shared_ptr<eng::AudioAnalysisOperation> op_;
    ClipAnalysis result_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class GamePorts final : public ConverterPorts {
public:
    explicit GamePorts(YourSongScreen& screen) : screen_(screen.Self<YourSongScreen>()) {}
    eng::Ref<ChooserController> chooser;

    // This port and the overlay and toast ones look up their service at each call and do nothing
    // when there is none, so the flow runs on without sound, overlay or toasts.
    void PlaySound(std::string_view name) override {
        if (AudioManager2* s = AudioManager2::Instance()) s->PlaySFX(name, "", -1);
    }
    void StartLoading() override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->StartLoading();
    }
    void ShowProgress(float share, std::string_view text) override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->ShowProgress(share, text);
    }
    void EndLoading() override {
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->EndLoading();
    }
    void Toast(std::string_view text) override {
        if (ToastManager* t = ToastManager::Instance()) t->showToast(std::string(text), false, nullptr);
    }
    void Log(std::string_view text) override { eng::LogInfo(text); }
    void LogError(std::string_view text) override { eng::LogError(text); }
    void SendDesignEvent(std::string name) override { eng::SendAnalytics(eng::DesignEvent(std::move(name))); }
    void OpenChooser(std::function<void()> onNext) override {
        ChooserController* c = chooser.Get();
        YourSongScreen* s = screen_.Get();
        if (!c) {
            eng::LogError("Your song: this screen has no chooser");
            return;
        }
        // Filled in before Open, so the chooser already has this screen's object in its list when
        // it opens.
        if (s) c->listDisable = {s->gameObject().Self()};
        c->Open(std::move(onNext));
    }
    void LoadScene(std::string scene) override { LoadMenuScene(scene); }
    void ShowFault(std::string message) override {
        // Goes through the screen's own ShowFault, which also activates the screen's object; the
        // reference is checked because the screen may be gone.
        if (YourSongScreen* s = screen_.Get()) s->ShowFault(std::move(message));
    }

private:
    eng::Ref<YourSongScreen> screen_;
};

// Runs the flow's frames on an object of its own: the screen is hidden while the chooser is up.
class FlowFrames final : public eng::Component {
public:
    eng::Ref<YourSongScreen> screen;
    void Update() override {
        // Unscaled time keeps the start wait and the analysis limit in real seconds when the
        // game's time scale changes. The converter may be null when Bind found no catalogue.
        if (YourSongScreen* s = screen.Get(); s && s->converter()) s->converter()->Update(eng::Time::unscaledDeltaTime());
    }
};

std::vector<SongFile> ReadSongsFolder(const std::filesystem::path& folder) {
    std::vector<SongFile> files;
    std::error_code ec;
    // Errors go into ec instead of being thrown, so a folder that cannot be opened gives an empty
    // list. A successful increment clears ec again, so a failed query on one file does not end the
    // walk.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        // The name is tested before AudioFileSeconds is called, so files with other extensions are
        // not examined for a length.
        if (!it->is_regular_file(ec) || !YourSongRules::IsAudioName(it->path())) continue;
        SongFile f;
        f.path = it->path();
        const auto time = it->last_write_time(ec);
        // The raw tick count is enough, because the rules only compare these values with each
        // other.
        if (!ec) f.modified = time.time_since_epoch().count();
        f.seconds = eng::AudioFileSeconds(it->path());
        files.push_back(std::move(f));
    }
    return files;
}

}  // namespace

std::unique_ptr<ClipAnalyzer> MakeFileAnalyzer() { return std::make_unique<FileAnalyzer>(); }

void YourSongScreen::Awake() { ins = Self<YourSongScreen>(); }

void YourSongScreen::OnDestroy() {
    // Cleared only while it still points here, so a newer screen that has already registered
    // itself in Awake stays reachable.
    if (ins.Get() == this) ins = {};
}

void YourSongScreen::Bind(eng::Ref<ChooserController> chooser) {
    chooser_ = chooser;
    LevelController* levels = LevelController::ins.Get();
    // Without a catalogue no converter is made and rules_.choose stays unset, so picks and typed
    // paths do nothing and Choose returns at once.
    if (!levels) {
        eng::LogError("Your song: no level catalogue");
        return;
    }
    auto ports = std::make_unique<GamePorts>(*this);
    ports->chooser = chooser;
    ports_ = std::move(ports);
    analyzer_ = MakeFileAnalyzer();
    // The converter keeps references to the ports, the analyzer and the catalogue, so the first
    // two are created before it and must outlive it.
    converter_ = std::make_unique<RhythmDataConverter>(*ports_, *analyzer_, *levels, eng::CurrentAdvertService());
    rules_.choose = [this](const std::filesystem::path& file) { Choose(file); };
    eng::CreateObject("RhythmDataConverter")->AddComponent<FlowFrames>()->screen = Self<YourSongScreen>();
}

void YourSongScreen::Choose(const std::filesystem::path& file) {
    // A file is ignored while another is being analysed or started, and also while the chooser is
    // open: the converter is Idle then, but the earlier song is waiting for its start.
    if (!converter_ || converter_->busy()) return;
    if (ChooserController* c = chooser_.Get(); c && c->gameObject().activeSelf()) return;
    // The callback runs before this call returns, so capturing this is enough, and loadError()
    // still holds the reason for this very file.
    converter_->LoadAudioClipRoutine(file.string(), [this, file](std::optional<PlayerClip> clip) {
        if (clip) {
            converter_->AnalyzeClip(std::move(*clip));
            return;
        }
        ShowFault("Cannot play " + converter_->loadError());
    });
    // Pick and Submit clear the old fault before they call here, so the line is redrawn even when
    // nothing went wrong.
    ShowStatus();
}

void YourSongScreen::ShowFault(std::string message) {
    rules_.ShowFault(std::move(message));
    // The object may be inactive when a fault arrives; it is activated so that the message can be
    // seen.
    gameObject().SetActive(true);
    ShowStatus();
}

void YourSongScreen::Start() {
    // Set first, because the folder's text and ListFolder both read it from the rules.
    rules_.SetFolder(eng::DataFolder() / kSongsFolder);
    eng::ui::SetText(folderText, rules_.folderText());
    eng::ui::OnClick(playPathButton, *this, [this] {
        if (eng::InputField* f = pathField.Get()) rules_.Submit(f->text());
    });
    if (eng::InputField* f = pathField.Get())
        f->onSubmit.Connect(*this, [this](const std::string& text) { rules_.Submit(text); });
    auto back = [this] {
        // Leaving is refused while the converter is busy, since a running analysis or start still
        // reports to this screen.
        if (converter_ && converter_->busy()) return;
        if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->StartLoading();
        LoadMenuScene(kModeSelectScene);
    };
    eng::ui::OnClick(backButton, *this, back);
    if (eng::FocusScope* s = scope.Get()) s->onBack.Connect(*this, back);
    ShowStatus();
    ListFolder();
    // Taken and emptied in one step, so coming back to this screen later does not play the same
    // file again.
    Pending pending = std::exchange(NextFile(), {});
    if (pending.file && converter_) {
        // Set before Choose, because the flow reads it once the analysis is in, to decide between
        // the chooser and a direct start.
        converter_->handsFree = pending.handsFree;
        Choose(*pending.file);
    } else if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) {
        o->EndLoading();
    }
    PlayMenuMusic();
}

void YourSongScreen::ListFolder() {
    const std::filesystem::path folder = rules_.folder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // so the player finds where to put files
    // The length of each file is read on a job so that a large folder does not stall the frame.
    // The job gets a copy of the folder and a reference to the screen instead of this, and the
    // screen is looked up again on the main thread because it may be gone by then.
    eng::RunJob([folder, self = Self<YourSongScreen>()] {
        auto files = ReadSongsFolder(folder);
        eng::PostToMainThread([self, files = std::move(files)]() mutable {
            if (YourSongScreen* s = self.Get()) {
                s->rules_.SetFiles(std::move(files));
                s->ShowRows();
                s->ShowStatus();
            }
        });
    });
}

void YourSongScreen::ShowRows() {
    // The old rows go first, so listing the folder again replaces them instead of adding
    // duplicates. Rows already destroyed elsewhere give null and are skipped.
    for (const auto& r : rowObjects_)
        if (YourSongRow* row = r.Get()) eng::Destroy(&row->gameObject());
    rowObjects_.clear();
    eng::GameObject* parent = content.Get();
    if (!parent || !rowTemplate) return;
    const auto& rows = rules_.rows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        eng::GameObject* made = rowTemplate(parent);
        YourSongRow* row = made ? made->GetComponent<YourSongRow>() : nullptr;
        // A template that yields no object or has no YourSongRow is passed over; the remaining
        // rows keep their own index.
        if (!row) continue;
        made->SetActive(true);
        eng::ui::SetText(row->title, rows[i].name);
        eng::ui::SetText(row->length, rows[i].length);
        // The index stays valid because ListFolder rebuilds the rows right after SetFiles changes
        // the list; Pick checks the range as well.
        eng::ui::OnClick(row->button, *this, [this, i] { rules_.Pick(i); });
        rowObjects_.push_back(row->Self<YourSongRow>());
    }
}

void YourSongScreen::ShowStatus() {
    eng::ui::SetText(statusText, rules_.statusText());
    // Reddish for a fault, pale blue for the hint and the empty-folder text.
    if (eng::Text* t = statusText.Get())
        t->color = rules_.statusIsFault() ? eng::Color{1.0f, 0.5f, 0.45f, 1.0f} : eng::Color{0.85f, 0.85f, 1.0f, 1.0f};
}

void SetPendingSongFile(std::filesystem::path file, bool handsFree) {
    // A single slot: a later file replaces one that has not been taken yet.
    NextFile() = {std::move(file), handsFree};
}

void PlayDroppedFile(const std::filesystem::path& file) {
    // A live screen takes the file directly, and its Choose may still refuse it. Otherwise the
    // file is stored before the scene is loaded, because the new screen's Start looks for it.
    if (YourSongScreen* screen = YourSongScreen::ins.Get()) {
        screen->Choose(file);
        return;
    }
    SetPendingSongFile(file, false);
    if (eng::LoadingOverlay* o = eng::CurrentLoadingOverlay()) o->StartLoading();
    LoadMenuScene(kYourSongScene);
}

void RegisterYourSongReaders() {
    eng::ui::RegisterBinding<YourSongRow>(
        "YourSongRow", {{"title", &YourSongRow::title}, {"length", &YourSongRow::length}, {"button", &YourSongRow::button}});
    using S = YourSongScreen;
    eng::ui::RegisterBinding<S>(
        "YourSongScreen",
        {{"content", &S::content},
         {"rowTemplate", eng::ui::BindingPart<S>::Reader([](S& s, const nlohmann::json& f, eng::TemplateContext& ctx) {
              if (!f.contains("rowTemplate")) return ctx.Fail("\"rowTemplate\" is missing");
              return ctx.PrefabRef(f, "rowTemplate", &s.rowTemplate);
          })},
         {"folderText", &S::folderText}, {"statusText", &S::statusText}, {"pathField", &S::pathField},
         {"playPathButton", &S::playPathButton}, {"backButton", &S::backButton}, {"scope", &S::scope}});
}

void RegisterYourSongScene() {
    // PlayDroppedFile works with or without a live screen, so it can be installed before the scene
    // is first built.
    SetMenuFileDrop(PlayDroppedFile);
    RegisterMenuScene(kYourSongScene, [] {
        // The readers are registered before the templates are built, as those carry the components
        // the readers fill.
        RegisterChooserReaders();
        RegisterYourSongReaders();
        eng::GameObject* root = BuildMenuScreen(kYourSongTemplate);
        // The chooser of the flow waits hidden in the same scene.
        eng::GameObject* chooser = BuildMenuScreen(kChooserTemplate);
        if (chooser) chooser->SetActive(false);
        auto* screen = root ? root->GetComponent<YourSongScreen>() : nullptr;
        auto* choose = chooser ? chooser->GetComponent<ChooserController>() : nullptr;
        // Bind runs even without a chooser, so a file can still be checked and analysed;
        // OpenChooser then logs the lack of one.
        if (screen) screen->Bind(choose ? choose->Self<ChooserController>() : eng::Ref<ChooserController>());
    });
}
