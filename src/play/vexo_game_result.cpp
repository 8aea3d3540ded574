#include "play/vexo_game_result.h"

#include <algorithm>
#include <cmath>

#include "catalogue/level_controller.h"
#include "core/player_data.h"
#include "core/string_utils.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "play/game_controller.h"
#include "play/game_ui.h"

int TopPercent(float accuracy, float perfectPercent) {
    const double top = std::trunc(200.0 - static_cast<double>(accuracy) - perfectPercent);
    return static_cast<int>(std::clamp(top, 1.0, 99.0));
}

std::string EscapeRichText(std::string_view text) {
    static constexpr std::string_view kWordJoiner = "\xE2\x81\xA0";  // U+2060
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '<') out += kWordJoiner;
    }
    return out;
}

std::string ResultText(const ResultFacts& f) {
    return EscapeRichText(f.singer) + " - " + EscapeRichText(f.songName) + "\nScore:" +
           StringUtils::getNumberDot(f.score) + " - <color=#FBEF73>High score: " +
           StringUtils::getNumberDot(f.highScore) + "</color>\n<color=#FF5F5F>Misses:" +
           StringUtils::ToText(f.misses) + "</color> - Accuracy:" + StringUtils::ToText(f.accuracy) +
           "%\n<color=#4BCEFF>Top " + StringUtils::ToText(f.top) + "% player</color>";
}

void VexoGameResult::UpdateInfo() {
    LevelController* levels = LevelController::ins.Get();
    GameController* gc = ScenePlayController();
    std::shared_ptr<Song> song = levels ? levels->GetCurrentSong() : nullptr;
    if (!gc || !song) return;
    ResultFacts f;
    f.score = gc->score();
    if (levels->IsCustomSong()) {
        // A player's own song keeps no score: this play's is its best.
        f.singer = kCustomSongSinger;
        f.songName = levels->CustomSongName();
        f.highScore = f.score;
    } else {
        f.singer = song->singer;
        f.songName = song->songName;
        // The key the play's score is stored under: in an event, the event's own.
        f.highScore = std::max(f.score, PlayerData::getHighScore(levels->eventId + song->id));
    }
    f.misses = gc->missCount();
    f.accuracy = gc->GetAccuracy();
    f.top = TopPercent(f.accuracy, gc->GetPerfectPercent());
    if (eng::Text* t = txtResult.Get()) t->text = ResultText(f);
}

void VexoGameResult::OnEnable() {
    for (eng::Selectable* s : gameObject().GetComponentsInChildren<eng::Selectable>(true))
        s->HoldInput(kInputHoldSeconds);
    if (shownOnce_) return;
    shownOnce_ = true;
    UpdateInfo();
    LevelController* levels = LevelController::ins.Get();
    std::shared_ptr<Song> song = levels ? levels->GetCurrentSong() : nullptr;
    if (song) {
        const SongList week = levels->GetWeekSong(song->week);
        bannerId = "result-" + (!week.empty() && week.front() ? week.front()->singer : song->singer);
    }
    if (eng::GameObject* slot = banner.Get()) slot->SetActive(true);
    // No store on the desktop: the review prompt has nowhere to go.
    eng::LogDebug("Result: store review prompt");
}

void VexoGameResult::Update() {
    if (!eng::Input::GetKeyDown(eng::Key::Return)) return;
    if (eng::Button* next = btnNext.Get(); next && next->isActiveAndEnabled() && !next->InputHeld())
        next->Press();
}
