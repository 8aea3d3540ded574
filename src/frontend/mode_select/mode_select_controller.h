#pragma once
// The mode-select screen "ModeSelect" (template "ui/mode-select": the backdrop, the difficulty
// picker, the story, free-play, event and character buttons, the story-week panel): binds
// ModeSelectRules to the buttons; the scene hands it the game's services as its ports.
#include <functional>
#include <memory>
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/mode_select/mode_select_rules.h"

namespace eng {
class Button;
class FocusScope;
}  // namespace eng
class SelectMode;
class WeekSelect;

inline constexpr const char* kModeSelectTemplate = "ui/mode-select";

class ModeSelectController : public eng::Component {
public:
    eng::Ref<eng::Button> storyButton, freePlayButton, eventButton, characterButton, homeButton, yourSongButton;
    eng::Ref<eng::GameObject> gCharacterButton;
    eng::Ref<WeekSelect> weekSelect;
    eng::Ref<SelectMode> selectMode;
    eng::Ref<eng::FocusScope> scope;

    // Once, after it is made: the services the rules act through, what Escape does on the
    // screen, and what the screen's start adds (the forced-update notice).
    void Bind(std::unique_ptr<ModeSelectPorts> ports, std::function<void()> back = {},
              std::function<void()> onStart = {});

    ModeSelectRules* rules() { return rules_ ? &*rules_ : nullptr; }
    void OnClickStoryMode();
    // The scene an event button enters (an event's identifier).
    void OnClickEvent(std::string scene);

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    std::unique_ptr<ModeSelectPorts> ports_;
    std::optional<ModeSelectRules> rules_;
    std::function<void()> onStart_;
};

// The rules' ports over the game: the sound manager, the loading overlay, toasts, the advert
// control, analytics, the level catalogue and stored values, the week-pack loader and the
// scene flow with its interstitial gate (run on `screen`).
std::unique_ptr<ModeSelectPorts> GameModeSelectPorts(ModeSelectController& screen);

void RegisterModeSelectReaders();
// Registers "ModeSelect" (its readers, its template, its ports; Escape there closes the week
// panel, else asks before quitting) and "WeekSelect", the same screen opened on its week panel.
void RegisterModeSelectScene(std::function<void()> onStart = {});
