#pragma once
// The settings panel (template "ui/settings"): binds SettingRules to its five texts and its
// buttons. It opens as a screen of its own over whatever asks for it (the title screen, the
// pause panel) and keeps the keyboard while it is open; its back button and Escape close it.
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/settings/setting_rules.h"

namespace eng {
class Button;
class FocusScope;
class Text;
}  // namespace eng

inline constexpr const char* kSettingsTemplate = "ui/settings";

class SettingController : public eng::Component {
public:
    eng::Ref<eng::Text> txtBGMusic, txtSfx, txtVibration, txtOpponentNote, txtDelayTime;
    eng::Ref<eng::Button> bgMusicButton, sfxButton, vibrationButton, opponentNoteButton, addDelayButton,
        minusDelayButton, closeButton;
    eng::Ref<eng::FocusScope> scope;

    // Once, after it is made: what the switches reach.
    void Bind(SettingOps ops);
    void Start() override { RefreshTexts(); }
    void RefreshTexts();
    void Close();

    // The haptics as the stored vibration setting says (the title screen does it at each
    // opening).
    static void ApplySetting();
    // The panel over the current screen, bound to the game's services; null (logged) when its
    // template does not load.
    static SettingController* Open();

private:
    std::optional<SettingRules> rules_;
};

// The switches over the sound manager and the device's haptics.
SettingOps GameSettingOps();

void RegisterSettingReaders();
