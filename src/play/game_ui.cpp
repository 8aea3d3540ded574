/*
 * Drives the play screen's HUD by pulling figures from the play controller and the level
 * controller when asked, and by switching scene objects on and off. Score updates build one line
 * in a kept buffer and copy it to the text widget when it differs. The countdown runs as a routine
 * whose handle is kept, so that a new one can replace it. Scene references are looked up at each
 * use and a missing one is skipped. Pausing is passed on to the pause panel, and the revival
 * advert ends in either a scene reload or the final game over.
 */
#include "play/game_ui.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "audio/sound_manager.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "core/game_static.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/platform/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"
#include "play/game_controller.h"
#include "play/hud/pause_panel.h"
#include "play/rules/int_math.h"

namespace {

using eng::ui::Show;

// A countdown image arrives large and settles.
void Pop(eng::GameObject& g) {
    // A scale tween still running from an earlier pop would go on overwriting the size set next.
    eng::Tweens::KillTweensOf(g.transform());
    g.transform().SetLocalScale({1.6f, 1.6f, 1});
    eng::Tweens::ScaleTo(g.transform(), {1, 1, 1}, 0.25f).SetEase(eng::Ease::OutBack);
}

}  // namespace

// Works on decimal digits, not by multiplying the float. 1.96 has whole part 1 and decimals 9 and
// 6, so tenths is 19 + 1 = 20 and the result is "2". Infinity, NaN and sizes from 1e9 up fall back
// to plain text.
std::string OneDecimal(float value) {
    // Rounded on the shortest decimal form of the float, as it reads: 0.35 is 0.4, not 0.3.
    if (!(std::fabs(value) < 1.0e9f)) return StringUtils::ToText(value);  // no speed rate
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) return StringUtils::ToText(value);
    const std::string_view digits(buf, static_cast<size_t>(end - buf));
    const size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    // Gives the digit i places after the point, or 0 when the text has no point or ends sooner, so
    // "2" reads as 2.00.
    const auto decimal = [&](size_t i) {
        return dot != std::string_view::npos && dot + i < digits.size() ? digits[dot + i] - '0' : 0;
    };
    long long tenths = 0;
    for (char c : whole) tenths = tenths * 10 + (c - '0');
    tenths = tenths * 10 + decimal(1) + (decimal(2) >= 5 ? 1 : 0);
    // The sign is dropped when the value rounds to zero: -0.04 gives "0", not "-0".
    std::string s = value < 0 && tenths != 0 ? "-" : "";
    s += std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
    return s;
}

// The scene's holder is asked first; when it is absent, empty or holds another type, the
// controller's own static reference is used. The result can be null, so callers check it.
GameController* ScenePlayController() {
    if (GameStatic* holder = GameStatic::ins.Get())
        if (auto* gc = dynamic_cast<GameController*>(holder->gameController.Get())) return gc;
    return GameController::THIS.Get();
}

GameController* GameUI::Controller() const { return ScenePlayController(); }

void GameUI::Sfx(std::string_view name) {
    if (playSound)
        playSound(name);
    else if (AudioManager2* sound = AudioManager2::Instance())
        sound->PlaySFX(name, "", -1.0f);
}

// ---- The score line ----

std::string GameUI::ScoreLine() const {
    std::string s;
    BuildScoreLine(s);
    return s;
}

// Into a kept buffer: the line is rewritten on every judgement, and play takes nothing from
// the heap while notes fall (every part but the names fits a short string).
void GameUI::BuildScoreLine(std::string& s) const {
    // Without a play controller the line stays empty after this.
    s.clear();
    GameController* gc = Controller();
    if (!gc) return;
    LevelController* levels = LevelController::ins.Get();
    std::shared_ptr<Song> song = levels ? levels->GetCurrentSong() : nullptr;
    const int total = levels ? levels->RunningScore(gc->score()) : gc->score();
    // Tested before the catalogue song, so a custom song wins even when GetCurrentSong returns
    // one.
    if (levels && levels->IsCustomSong()) {
        s += kCustomSongSinger;
        s += " | ";
        s += levels->CustomSongName();
    } else if (song) {
        s += song->singer;
        s += " | ";
        s += song->songName;
    } else {
        s += " | ";
    }
    s += " | Speed:x";
    s += OneDecimal(gc->GetSpeedRate());
    s += "\n Score:";
    s += StringUtils::getNumberDot(total);
    s += " | Misses:";
    s += StringUtils::ToText(gc->missCount());
    s += " | Accuracy:";
    s += StringUtils::ToText(gc->GetAccuracy());
    s += "%";
}

void GameUI::Awake() { line_.reserve(256); }

void GameUI::Bind(PauseOps ops) {
    if (PausePanel* panel = pausePanel.Get()) panel->Bind(std::move(ops));
    eng::ui::OnClick(pauseButton, *this, [this] { OnPauseButtonClick(); });
}

// Does nothing without a text widget. The line is built in line_ and then copied, so both strings
// keep their storage from one judgement to the next.
void GameUI::UpdateScoreInfo() {
    eng::Text* t = textInfo.Get();
    if (!t) return;
    BuildScoreLine(line_);
    // The widget's string is grown to the buffer's capacity, so later assignments of lines that
    // fit need no new allocation.
    if (t->text.capacity() < line_.capacity()) t->text.reserve(line_.capacity());
    if (t->text != line_) t->text.assign(line_);
}

// ---- The visible countdown ----

void GameUI::StartGameCount() {
    ++startGameCountCalls;
    // A new countdown (a resume during the last one) starts the pictures over.
    StopRoutine(countdown_);
    // The handle is kept so that the next StartGameCount can stop this run; two runs at once would
    // switch the same pictures against each other.
    countdown_ = StartRoutine(CountdownRoutine());
}

// Five steps of half a second, 2.5 s in all. The first step, i = 4, shows element 3 and plays
// "intro1"; i = 1 shows element 0 with "intro4"; i = 0 matches no element, so the pictures go
// dark, "intro5" plays and the countdown is hidden.
eng::Routine GameUI::CountdownRoutine() {
    Show(gStartGameCountDown, true);
    for (int i = 4; i >= 0; --i) {
        co_await eng::WaitSeconds(0.5f);
        for (size_t k = 0; k < listCountDown.size(); ++k) {
            eng::GameObject* g = listCountDown[k].Get();
            if (!g) continue;
            const bool shown = static_cast<int>(k) == i - 1;
            g->SetActive(shown);
            if (shown) Pop(*g);
        }
        Sfx("intro" + StringUtils::ToText(5 - i));
    }
    Show(gStartGameCountDown, false);
}

// ---- Cut-scenes and the end screens ----

void GameUI::SetPlayItems(bool shown) {
    for (const auto& item : listStartGame) Show(item, shown);
    Show(tTapArea, shown);
}

void GameUI::StartAnimation() {
    Show(gButtonSkip, true);
    SetPlayItems(false);
}

void GameUI::EndAnimation() {
    Show(gButtonSkip, false);
    SetPlayItems(true);
    // The banner is taken down as play begins unless ISBINGAME is at least 1.
    if (GameConstants::ISBINGAME < 1) eng::SetBannerShown(false);
}

void GameUI::ShowResultScreen() {
    resultScreenShown = true;
    if (PausePanel* p = pausePanel.Get()) p->Hide();
    Show(gGameResult, true);
    Show(gButtonSkip, false);
    SetPlayItems(false);
    eng::LogInfo("GameUI: result screen");
}

void GameUI::ShowReplayScreen() {
    replayScreenShown = true;
    if (PausePanel* p = pausePanel.Get()) p->Hide();
    Show(gReplayScreen, true);
    eng::LogInfo("GameUI: revive offer");
}

// ---- Pause ----

bool GameUI::pausePanelShown() const {
    const PausePanel* p = pausePanel.Get();
    return p && p->shown();
}

void GameUI::OnPauseButtonClick() {
    if (PausePanel* p = pausePanel.Get()) p->PressPause();
}

void GameUI::TogglePausePanel() {
    if (PausePanel* p = pausePanel.Get()) p->Toggle();
}

void GameUI::ShowPausePanel() {
    if (PausePanel* p = pausePanel.Get()) p->ShowPaused();
}

// ---- The revival advert ----

void GameUI::ShowAdsRewardToRevival() {
    eng::AdvertService* ads = eng::CurrentAdvertService();
    // The callbacks hold a reference instead of a raw pointer, because an advert can outlast the
    // HUD; if the HUD is gone by then, they do nothing.
    auto over = [self = Self<GameUI>()] {
        if (GameUI* ui = self.Get())
            if (GameController* gc = ui->Controller()) gc->gameOver();
    };
    // With no advert service no callback would ever arrive, so the game over is run at once.
    if (!ads) {
        over();
        return;
    }
    ads->ShowRewardedAd(
        [self = Self<GameUI>()] {
            GameUI* ui = self.Get();
            GameController* gc = ui ? ui->Controller() : nullptr;
            if (!gc) return;
            // The points are added before the reload is asked for, while the controller still
            // holds this play's score.
            if (LevelController* levels = LevelController::ins.Get()) levels->AddScore(gc->score());
            gc->ReloadScene();
        },
        over, over, true);
}

void RegisterGameUiReaders() {
    eng::ui::RegisterBinding<GameUI>("GameUI", {{"textInfo", &GameUI::textInfo},
                                                {"pauseButton", &GameUI::pauseButton},
                                                {"gStartGameCountDown", &GameUI::gStartGameCountDown},
                                                {"listCountDown", &GameUI::listCountDown},
                                                {"gButtonSkip", &GameUI::gButtonSkip},
                                                {"listStartGame", &GameUI::listStartGame},
                                                {"gGameResult", &GameUI::gGameResult},
                                                {"gPausePanel", &GameUI::gPausePanel},
                                                {"pausePanel", &GameUI::pausePanel}});
}
