#pragma once
// The title screen "Home" (template "ui/home": the title, the lit backdrop, the start and
// settings buttons): binds HomeRules to the template's buttons; the scene hands it its
// operations.
#include <functional>
#include <optional>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "engine/time/routine.h"
#include "frontend/home/home_rules.h"

namespace eng {
class Button;
class FocusScope;
}  // namespace eng

inline constexpr const char* kHomeTemplate = "ui/home";

class HomeController : public eng::Component {
public:
    eng::Ref<eng::Button> startButton, settingsButton;
    eng::Ref<eng::FocusScope> scope;

    // Once, after it is made: what the screen does, what its settings button opens and what
    // Escape does on it (left empty: nothing).
    void Bind(HomeOps ops, std::function<void()> openSettings, std::function<void()> back = {});

    void Start() override;
    // The start button.
    void EnterGame();

    bool entering() const { return rules_ && rules_->entering(); }

private:
    eng::Routine EnterGameRoutine();

    std::optional<HomeRules> rules_;
    std::function<void()> openSettings_;
};

// The title screen's operations over the game's services: the sound manager, the loading
// overlay, the stored vibration setting and the log.
HomeOps GameHomeOps();

void RegisterHomeReaders();
// Registers "Home": its readers, its template, its operations. What Escape does there and the
// forced-update notice are added by later screens (nothing while unset).
void RegisterHomeScene(std::function<void()> back = {}, std::function<void()> updateNotice = {});
