/*
 * Drives the HUD from session events: Bind stores the operations and subscribes, and the events
 * then switch scene objects, start the countdown routine or rewrite the score line. The figures
 * event carries no numbers; they are pulled through ops_ whenever a line is built. Scene
 * references are resolved at use, and a missing one is skipped. Pause requests go on to
 * PausePanel, and the revival advert's outcome leaves through ops_ again.
 */
#include "play/hud/game_ui.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "audio/sound_manager.h"
#include "catalogue/song.h"
#include "core/game_constants.h"
#include "core/string_utils.h"
#include "engine/platform/adverts.h"
#include "engine/base/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/binding.h"
#include "engine/ui/widgets.h"
#include "play/hud/pause_panel.h"
#include "play/session/play_session.h"

namespace {

using eng::ui::Show;

// A countdown image arrives large and settles.
void Pop(eng::GameObject& g) {
    // Ends a tween still running on this transform, which would otherwise go on writing the scale
    // alongside the new one.
    eng::Tweens::KillTweensOf(g.transform());
    g.transform().SetLocalScale({1.6f, 1.6f, 1});
    eng::Tweens::ScaleTo(g.transform(), {1, 1, 1}, 0.25f).SetEase(eng::Ease::OutBack);
}

}  // namespace

// Works on decimal digits, not by arithmetic, with the sign set aside by fabs. The negated
// comparison also sends NaN and the infinities to ToText, so the whole part parsed below has nine
// digits at most.
std::string OneDecimal(float value) {
    // Rounded on the shortest decimal form of the float, as it reads: 0.35 is 0.4, not 0.3.
    if (!(std::fabs(value) < 1.0e9f)) return StringUtils::ToText(value);  // no speed rate
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    if (ec != std::errc()) return StringUtils::ToText(value);
    const std::string_view digits(buf, static_cast<size_t>(end - buf));
    const size_t dot = digits.find('.');
    const std::string_view whole = digits.substr(0, dot);
    // Digit i after the point, or 0 when the text stops sooner or has no point: "2" gives 0 for
    // both places.
    const auto decimal = [&](size_t i) {
        return dot != std::string_view::npos && dot + i < digits.size() ? digits[dot + i] - '0' : 0;
    };
    long long tenths = 0;
    for (char c : whole) tenths = tenths * 10 + (c - '0');
    // The second decimal alone decides the rounding. 1.25 makes 10 + 2 + 1 = 13 tenths, "1.3";
    // 0.96 makes 0 + 9 + 1 = 10 tenths, "1", so a carry needs no case of its own.
    tenths = tenths * 10 + decimal(1) + (decimal(2) >= 5 ? 1 : 0);
    // A value such as -0.04 rounds to 0 tenths and drops its minus sign.
    std::string s = value < 0 && tenths != 0 ? "-" : "";
    s += std::to_string(tenths / 10);
    if (tenths % 10 != 0) s += "." + std::to_string(tenths % 10);
    return s;
}

// An installed playSound replaces the sound manager rather than adding to it; with neither, the
// call is silent.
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
    // Clearing leaves the capacity in place, so refilling needs no new block. Without a figures
    // operation, as before Bind, the line stays empty.
    s.clear();
    if (!ops_.figures) return;
    const ScoreFigures f = ops_.figures();
    // Tested before the catalogue song because both can be set: the figures carry the current song
    // even while a custom one plays.
    if (f.customSongName) {
        s += kCustomSongSinger;
        s += " | ";
        s += *f.customSongName;
    } else if (f.song) {
        s += f.song->singer;
        s += " | ";
        s += f.song->songName;
    } else {
        s += " | ";
    }
    s += " | Speed:x";
    s += OneDecimal(f.speedRate);
    s += "\n Score:";
    s += StringUtils::getNumberDot(f.runningScore);
    s += " | Misses:";
    s += StringUtils::ToText(f.misses);
    s += " | Accuracy:";
    s += StringUtils::ToText(f.accuracy);
    s += "%";
}

// Room for an ordinary line before the first judgement; a longer one grows the buffer once and the
// room is kept.
void GameUI::Awake() { line_.reserve(256); }

// A second call would subscribe again, and each event would then act twice. The pause operations
// are handed over only here, so pausePanel must already resolve.
void GameUI::Bind(PlaySession& session, HudOps ops, PauseOps pause) {
    ops_ = std::move(ops);
    if (PausePanel* panel = pausePanel.Get()) panel->Bind(std::move(pause));
    eng::ui::OnClick(pauseButton, *this, [this] { OnPauseButtonClick(); });
    if (eng::GameObject* skip = gButtonSkip.Get())
        if (auto* button = skip->GetComponent<eng::Button>())
            button->onClick.Connect(*this, [this] {
                if (ops_.skip) ops_.skip();
            });
    // The session outlives none of these: it is the controller's, which the scene destroys
    // with the HUD; a subscription that outlives its event is harmless.
    subs_.push_back(session.countingIn.Subscribe([this](bool) { StartGameCount(); }));
    subs_.push_back(session.pausedByItself.Subscribe([this] { ShowPausePanel(); }));
    subs_.push_back(session.pauseToggleAsked.Subscribe([this] { TogglePausePanel(); }));
    subs_.push_back(session.cutScene.Subscribe([this](bool running) {
        if (running) StartAnimation();
        else EndAnimation();
    }));
    subs_.push_back(session.skipGone.Subscribe([this] { Show(gButtonSkip, false); }));
    subs_.push_back(session.figuresChanged.Subscribe([this] { UpdateScoreInfo(); }));
    subs_.push_back(session.reviveOffered.Subscribe([this] { ShowReplayScreen(); }));
    // A revival reuses the end of a cut-scene: the skip button goes and the play items come back.
    subs_.push_back(session.revived.Subscribe([this] { EndAnimation(); }));
    subs_.push_back(session.gameOver.Subscribe([this] { Show(gGameOver, true); }));
    subs_.push_back(session.finished.Subscribe([this] { ShowResultScreen(); }));
}

void GameUI::UpdateScoreInfo() {
    eng::Text* t = textInfo.Get();
    if (!t) return;
    BuildScoreLine(line_);
    // Brings the label's own string up to the same capacity, so that the assign below copies into
    // storage it already has.
    if (t->text.capacity() < line_.capacity()) t->text.reserve(line_.capacity());
    if (t->text != line_) t->text.assign(line_);
}

// ---- The visible countdown ----

void GameUI::StartGameCount() {
    ++startGameCountCalls;
    // A new countdown (a resume during the last one) starts the pictures over.
    StopRoutine(countdown_);
    // The handle is kept so that the next StartGameCount can stop this run; two at once would
    // fight over the same pictures.
    countdown_ = StartRoutine(CountdownRoutine());
}

// Each of the five steps waits half a second, then shows picture i - 1. With four pictures, i = 4
// shows "3" at 0.5 s with "intro1", and i = 1 shows "GO" at 2 s with "intro4". At i = 0 the index
// is -1, which matches none, so the last picture goes as "intro5" sounds and the parent is hidden.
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
    // The tap area is asked for at each switch; an unset operation and a null answer are both
    // passed over.
    if (eng::GameObject* tap = ops_.tapArea ? ops_.tapArea() : nullptr) tap->SetActive(shown);
}

void GameUI::StartAnimation() {
    Show(gButtonSkip, true);
    SetPlayItems(false);
}

void GameUI::EndAnimation() {
    Show(gButtonSkip, false);
    SetPlayItems(true);
    if (GameConstants::ISBINGAME < 1) eng::SetBannerShown(false);
}

void GameUI::ShowResultScreen() {
    resultScreenShown = true;
    // The pause panel is hidden through its rules, not by switching its object, so that
    // pausePanelShown agrees with the screen.
    if (PausePanel* p = pausePanel.Get()) p->Hide();
    Show(gGameResult, true);
    Show(gButtonSkip, false);
    SetPlayItems(false);
    eng::LogInfo("GameUI: result screen");
}

// Unlike the result screen, the offer leaves the play items and the skip button as they are.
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

// This and the two methods below only forward: the panel's rules decide, and without a panel the
// button and the keys do nothing.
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
    // Holds a reference to the HUD instead of `this`, because an advert may report after the scene
    // has destroyed it; Get is then null and nothing runs.
    auto over = [self = Self<GameUI>()] {
        if (GameUI* ui = self.Get(); ui && ui->ops_.gameOver) ui->ops_.gameOver();
    };
    // With no advert service there is no reward to earn, so the play is over at once.
    if (!ads) {
        over();
        return;
    }
    ads->ShowRewardedAd(
        [self = Self<GameUI>()] {
            if (GameUI* ui = self.Get(); ui && ui->ops_.reviveByReload) ui->ops_.reviveByReload();
        },
        over, over, true);
}

void RegisterGameUiReaders() {
    // gReplayScreen and gGameOver are not bound here: they belong to the end panels' template, and
    // BuildPlayHud fills them in.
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
