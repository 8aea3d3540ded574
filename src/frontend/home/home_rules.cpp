/*
 * Runs the title screen's opening steps and picks the next scene, skipping operations left empty.
 */
#include "frontend/home/home_rules.h"

#include <utility>

#include "core/play_counter.h"

namespace {

template <class F, class... A>
void Call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

}  // namespace

void HomeRules::OnScreenStart() {
    Call(ops_.playMusic, kMusic);
    Call(ops_.endLoading);
    // Counted before the start button leads anywhere, so a first opening reads 1 in SceneToLoad
    // and goes to play.
    PlayCounter::IncreasePlayGameCount();
    Call(ops_.applySetting);
    Call(ops_.log, std::string("Quality setting ") + kQualityLevel);
    Call(ops_.showUpdateNotice);
}

bool HomeRules::EnterGame() {
    if (entering_) return false;
    entering_ = true;
    Call(ops_.playSound, kConfirmSound);
    Call(ops_.startLoading);
    return true;
}

std::string HomeRules::SceneToLoad() {
    return PlayCounter::GetPlayGameCount() == 1 ? kPlayScene : kModeSelectScene;
}
