#include "core/time_count_down.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/common_utils.h"
#include "core/string_utils.h"
#include "engine/time/time.h"

void TimeCountDown::StartRun(int seconds, std::function<void(bool)> finished,
                             std::function<void(int)> tick) {
    time = static_cast<float>(seconds);
    lastUpdateTime = eng::Time::realtimeSinceStartup();
    isRunning = true;
    updateTextEnabled = true;
    UpdateText();
    lastWholeSecond = seconds;
    onFinished = std::move(finished);
    onSecondTick = std::move(tick);
}

void TimeCountDown::setText(const std::string& s) {
    if (eng::Text* t = text.Get()) t->text = s;
}

void TimeCountDown::Start() {
    if (!text)
        if (eng::Text* own = gameObject().GetComponent<eng::Text>()) text = own->Self<eng::Text>();
    if (time > 0.0f) StartRun(static_cast<int>(time), onFinished, onSecondTick);
}

void TimeCountDown::Update() {
    if (!isRunning) return;
    // At 0, not only below it: a count that lands on 0 exactly ends then, not an interval later.
    if (time <= 0.0f) {
        isRunning = false;
        if (onFinished) {
            // A copy: the callback may start the count again with new callbacks.
            auto finished = onFinished;
            finished(true);
        }
        if (!isRunning) return;
    }
    const double now = eng::Time::realtimeSinceStartup();
    if (now < lastUpdateTime + updateInterval) return;
    time -= static_cast<float>(now - lastUpdateTime);
    const int whole = WholeSecondsLeft();
    if (whole < lastWholeSecond) {
        lastWholeSecond = whole;
        if (onSecondTick) onSecondTick(whole);
    }
    UpdateText();
    lastUpdateTime = now;
}

int TimeCountDown::GetTime() const {
    const double t = std::trunc(static_cast<double>(time));
    if (!(t > INT_MIN)) return t < 0 ? INT_MIN : 0;  // also not a number
    return t < INT_MAX ? static_cast<int>(t) : INT_MAX;
}

int TimeCountDown::WholeSecondsLeft() const {
    // A late frame can take the time well below 0: the text stops at 0 all the same.
    const double up = std::ceil(static_cast<double>(time));
    if (!(up > 0)) return 0;
    return up < INT_MAX ? static_cast<int>(up) : INT_MAX;
}

std::string TimeCountDown::CountText() const {
    const int whole = WholeSecondsLeft();
    return prefixTxt + (isTimeFormat ? CommonUtils::FormatDuration(whole) : StringUtils::ToText(whole)) +
           endTxt;
}

void TimeCountDown::UpdateText() {
    if (updateTextEnabled) setText(CountText());
}
