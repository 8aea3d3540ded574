/*
 * Turns the onsets that fall due in a frame into notes with a side, a lane and a visibility.
 * Generate takes the onsets of a time window that moves forward with the chart, and Direction
 * picks each lane from the onset's strength. The strength range carries over between calls, so the
 * same strength can give another lane later.
 */
#include "play/rules/onset_note_rules.h"

#include <algorithm>
#include <cmath>

#include "core/game_constants.h"

// A range narrower than 4 is replaced by minimum + 1, which keeps the divisor above zero. From a
// fresh range, strength 2 gives 200, so direction 0; strength 7 next widens the range to 7 and
// gives 100, which is 4 in an odd turn and 0 in an even one.
int OnsetNoteRules::Direction(float strength, int turn) {
    const float s = std::isfinite(strength) ? strength : 0.0f;
    if (s < minOnsetStrength) minOnsetStrength = s;
    const float m = std::max(maxOnsetStrength, s);
    const float upper = m - minOnsetStrength < 4.0f ? minOnsetStrength + 1.0f : m;
    maxOnsetStrength = upper;
    // In double, and cut before the modulo, so a huge strength cannot overflow an int.
    const double v = std::trunc(static_cast<double>(s) * 100.0 / static_cast<double>(upper - minOnsetStrength));
    const double modulus = turn % 2 != 0 ? 8.0 : 4.0;
    return std::isfinite(v) ? static_cast<int>(std::fmod(std::fabs(v), modulus)) : 0;
}

void OnsetNoteRules::Generate(const eng::RhythmAnalysis& data, float chartTime, float lead,
                              const OnsetSides& sides, float& lastPlayerNoteEnd,
                              std::vector<OnsetNote>& out) {
    out.clear();
    // Written as a negation so that a NaN time also returns, leaving out empty.
    if (!(chartTime > lastOnsetTime)) return;
    onsetBuffer_.clear();
    data.OnsetsIn(lastOnsetTime + lead, chartTime + lead, onsetBuffer_);
    lastOnsetTime = chartTime;
    const int perTurn = std::max(1, GameConstants::CTSBTCHPL);
    const int turn = static_cast<int>(data.BeatCountUpTo(chartTime + lead) / static_cast<size_t>(perTurn));
    const bool opponentTurn = turn % 2 != 0;
    // Even turns are the player's unless one of the swaps turns them over.
    const bool isPlayerNote = !((opponentTurn != sides.isSwapCharacter) != sides.isDataSwap);
    int index = 0;
    for (const eng::Onset& onset : onsetBuffer_) {
        OnsetNote n;
        n.startTime = onset.time - lead;
        n.direction = Direction(onset.strength, turn);
        n.isPlayerNote = isPlayerNote;
        n.index = index++;
        if (isPlayerNote) {
            lastPlayerNoteEnd = n.startTime;
        } else {
            // An opponent note too close after the latest player note is still produced, but
            // hidden.
            n.isShown = n.startTime - lastPlayerNoteEnd > GameConstants::MINTSOAMN && sides.showOpponentNotes;
        }
        out.push_back(n);
    }
}
