#pragma once
// The difficulty picker of the mode-select screen: binds DifficultyPicker to its two arrows and
// shows the plate of the current difficulty.
#include <optional>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/object/ref.h"
#include "frontend/mode_select/select_mode_rules.h"

namespace eng {
class Button;
}

class SelectMode : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> listDifficultMode;  // by the difficulty's value
    eng::Ref<eng::Button> previous, next;

    // Once, after it is made: the difficulty it starts on and who asks for the interstitial.
    void Bind(DifficultMode start, std::function<void()> requestInterstitial);

    DifficultMode currentDifficultMode() const { return picker_.currentDifficultMode(); }
    void NextMode();
    void PreviousMode();
    void ShowSelectedMode();

private:
    DifficultyPicker picker_;
};

void RegisterSelectModeReaders();
