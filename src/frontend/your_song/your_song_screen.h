#pragma once
// The "your song" screen (scene "YourSong", template "ui/your-song"): the audio files of the
// data folder's songs folder, a path field and the drop hint; a chosen or dropped file goes
// through the custom-song flow (RhythmDataConverter) to the chooser held hidden in the same
// scene, the advert and the play. A file dropped onto the window on any other menu screen
// comes here and starts the same flow.
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/your_song/rhythm_data_converter.h"
#include "frontend/your_song/your_song_rules.h"

namespace eng {
class Button;
class FocusScope;
class InputField;
class Text;
}  // namespace eng
class ChooserController;

inline constexpr const char* kYourSongScene = "YourSong";
inline constexpr const char* kYourSongTemplate = "ui/your-song";
// Under the data folder.
inline constexpr const char* kSongsFolder = "songs";

class YourSongRow : public eng::Component {
public:
    eng::Ref<eng::Text> title, length;
    eng::Ref<eng::Button> button;
};

class YourSongScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> content;
    eng::Prefab rowTemplate;
    eng::Ref<eng::Text> folderText, statusText;
    eng::Ref<eng::InputField> pathField;
    eng::Ref<eng::Button> playPathButton, backButton;
    eng::Ref<eng::FocusScope> scope;

    static inline eng::Ref<YourSongScreen> ins;

    // Once, after it is made: the chooser of the scene that the flow opens.
    void Bind(eng::Ref<ChooserController> chooser);
    // A file to play: from the list, the field, a drop, or the command line.
    void Choose(const std::filesystem::path& file);
    // What went wrong with the player's file, on the screen.
    void ShowFault(std::string message);

    YourSongRules& rules() { return rules_; }
    RhythmDataConverter* converter() { return converter_.get(); }
    const std::vector<eng::Ref<YourSongRow>>& rowObjects() const { return rowObjects_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ListFolder();
    void ShowRows();
    void ShowStatus();

    YourSongRules rules_;
    std::unique_ptr<ConverterPorts> ports_;
    std::unique_ptr<ClipAnalyzer> analyzer_;
    std::unique_ptr<RhythmDataConverter> converter_;
    eng::Ref<ChooserController> chooser_;
    std::vector<eng::Ref<YourSongRow>> rowObjects_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// The game's analysis facility: a file decoded and analysed on the job service.
std::unique_ptr<ClipAnalyzer> MakeFileAnalyzer();

// The next "YourSong" scene starts the flow on this file at once; hands-free: without the
// chooser and the advert (the command line's custom song).
void SetPendingSongFile(std::filesystem::path file, bool handsFree);
// A file dropped onto a menu screen: played here, or after this scene is loaded.
void PlayDroppedFile(const std::filesystem::path& file);

void RegisterYourSongReaders();
// Registers "YourSong" and makes a file dropped onto any menu screen come to it.
void RegisterYourSongScene();
