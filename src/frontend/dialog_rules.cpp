/*
 * Works out what the dialogue box shows: side, name, line breaks and mark height. Shown relies on
 * the line last given to BeginLine.
 */
#include "frontend/dialog_rules.h"

#include <cmath>
#include <utility>

SidePlacement DialogRules::OnSide(SidePlacement p, bool player) {
    if (!player) return p;
    // Min and max swap as they mirror: anchors 0.1 to 0.4 become 0.6 to 0.9.
    return {1.0f - p.anchorMaxX, 1.0f - p.anchorMinX, 1.0f - p.pivotX, -p.x};
}

std::string DialogRules::NameOf(bool player) const {
    if (player) return myName;
    if (!opName.empty() || !singer_) return opName;
    return singer_();
}

void DialogRules::BeginLine(std::string wrapped) { line_ = std::move(wrapped); }

std::string DialogRules::Shown(std::string typed) const {
    for (size_t i = 0; i < typed.size() && i < line_.size(); ++i)
        if (line_[i] == '\n' && typed[i] == ' ') typed[i] = '\n';
    return typed;
}

float DialogRules::MarkLift(float dt) {
    markClock_ += dt * kMarkPace;
    return kMarkBob * std::sin(markClock_);
}
