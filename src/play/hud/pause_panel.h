#pragma once
// The pause panel (template "ui/pause-panel"): binds PauseRules to the template's buttons and
// shows the panel as the rules say.
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "play/hud/pause_rules.h"

namespace eng {
class Button;
}

inline constexpr const char* kPausePanelTemplate = "ui/pause-panel";

class PausePanel : public eng::Component {
public:
    eng::Ref<eng::Button> resume, replay, home, settings;

    // Hands the panel what it may do and connects its buttons; once, after it is made.
    void Bind(PauseOps ops);

    void PressPause() { Run(&PauseRules::PressPause); }
    void ShowPaused() { Run(&PauseRules::ShowPaused); }
    void Toggle() { Run(&PauseRules::Toggle); }
    void Hide() { Run(&PauseRules::Hide); }
    bool shown() const { return rules_ && rules_->shown(); }

private:
    // Runs a rule, then shows the panel as it now stands.
    void Run(void (PauseRules::*rule)());

    std::optional<PauseRules> rules_;
};

void RegisterPausePanelReaders();
