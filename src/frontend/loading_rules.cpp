/*
 * Works out the figure, words and bar of the loading screens. Tick climbs through step_ until
 * ShowProgress sets real_, and custom_ keeps a caller's words over the figure.
 */
#include "frontend/loading_rules.h"

#include <algorithm>
#include <cmath>

#include "core/string_utils.h"

LoadingProgress::LoadingProgress(std::function<int(int)> step, float timeLimit)
    : step_(std::move(step)), timeLimit_(timeLimit) {
    ShowPercent();
}

void LoadingProgress::Start() {
    timedOut_ = false;
    real_ = false;
    Reset();
}

void LoadingProgress::Restart(int percent) {
    percent_ = percent;
    Start();
}

void LoadingProgress::Reset() {
    elapsed_ = 0;
    ShowFigure();
}

bool LoadingProgress::Tick(float seconds) {
    if (!real_) percent_ = step_(percent_);
    ShowFigure();
    elapsed_ += seconds;
    // Reaching the limit exactly is not yet a timeout, and timedOut_ keeps later frames from
    // reporting it again.
    if (timeLimit_ <= 0 || timedOut_ || elapsed_ <= timeLimit_) return false;
    timedOut_ = true;
    return true;
}

void LoadingProgress::ShowText(std::string_view words) {
    custom_ = true;
    text_ = std::string(words);
}

void LoadingProgress::ShowProgress(float share, std::string_view words) {
    real_ = true;
    percent_ = static_cast<int>(std::clamp(share, 0.0f, 1.0f) * 100.0f);
    // Called directly because ShowFigure does nothing once custom_ is set, which would leave the
    // bar behind.
    ShowPercent();
    ShowText(words);
}

void LoadingProgress::ShowFigure() {
    if (!custom_) ShowPercent();
}

void LoadingProgress::ShowPercent() {
    if (!custom_) text_ = StringUtils::ToText(percent_) + "%";
    barShare_ = static_cast<float>(std::clamp(percent_, 0, 100)) / 100.0f;
}

float LoadingScreenRules::BarWidth(float p) {
    // Half way gives 76.86 + 0.5 * 557.46 = 355.59.
    return kFillMinWidth + p * (kFillMaxWidth - kFillMinWidth);
}

std::string LoadingScreenRules::Text(float p, float elapsed, int waitingMs) {
    if (p > 0.5f && elapsed > kNoticeAfter) {
        // The division drops part seconds: 12900 ms counts as 12, and after 5.2 s the 6.8 left
        // shows as "7s".
        const float left = std::ceil(static_cast<float>(waitingMs / 1000) - elapsed);
        return kNotice + StringUtils::ToText(std::max(0, static_cast<int>(left))) + "s";
    }
    return StringUtils::ToText(static_cast<int>(p * 100)) + "%";
}
