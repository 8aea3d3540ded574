/*
 * Keeps the difficulty in picker_ and mirrors it on the screen. Bind and both arrow handlers
 * change the picker first and then call ShowSelectedMode, which updates every plate.
 */
#include "frontend/mode_select/select_mode.h"

#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"

void SelectMode::Bind(DifficultMode start, std::function<void()> requestInterstitial) {
    // Replaces the whole picker, so the callback has to be set after this line or it would be
    // lost.
    picker_ = DifficultyPicker(start);
    picker_.requestInterstitial = std::move(requestInterstitial);
    eng::ui::OnClick(previous, *this, [this] { PreviousMode(); });
    eng::ui::OnClick(next, *this, [this] { NextMode(); });
    ShowSelectedMode();
}

void SelectMode::NextMode() {
    picker_.NextMode();
    ShowSelectedMode();
}

void SelectMode::PreviousMode() {
    picker_.PreviousMode();
    ShowSelectedMode();
}

void SelectMode::ShowSelectedMode() {
    // The index doubles as the difficulty's value, so the template must list the plates in that
    // order.
    for (size_t i = 0; i < listDifficultMode.size(); ++i)
        eng::ui::Show(listDifficultMode[i], picker_.Shows(static_cast<int>(i)));
}

void RegisterSelectModeReaders() {
    eng::ui::RegisterBinding<SelectMode>("SelectMode", {{"listDifficultMode", &SelectMode::listDifficultMode},
                                                        {"previous", &SelectMode::previous},
                                                        {"next", &SelectMode::next}});
}
