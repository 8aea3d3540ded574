// The play screen's view, headless: the texts it writes, the pictures of the note theme's look it
// gives the notes and the tap area, where it draws them, and where the lane keys press.
#include "play/stage/play_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/input/key_fingers.h"
#include "play/notes/lane_keys.h"
#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/store/settings.h"
#include "play/notes/box_base.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/hud/game_ui.h"
#include "play/hud/health_bar.h"
#include "play/notes/note_look.h"
#include "play/notes/touch_effect.h"
#include "engine/render/sprite_renderer.h"
#include "support/current_play.h"

namespace {

// 1.25 is exact in binary, so it is a true tie: rounding ties to even would give 1.2, rounding
// away from zero gives 1.3. 1.96 first becomes 2.0 and then loses its zero.
TEST(OneDecimal, RoundsHalfAwayFromZeroAndDropsATrailingZero) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1.25f, "1.3"}, {1.0f, "1"},   {2.0f, "2"},    {0.8f, "0.8"},
                 {0.04f, "0"},   {1.96f, "2"},  {12.34f, "12.3"}, {-0.5f, "-0.5"}};
    for (const Case& c : cases) EXPECT_EQ(OneDecimal(c.value), c.text) << c.value;
}

// Starts a real song on a fresh engine for each test. The constants and settings are shared by the
// whole process, so they are put in place before the engine starts and put back after it is gone.
class PlayViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        engine = std::make_unique<eng::Engine>();
        std::string error;
        // A fatal failure in SetUp keeps the test's body from running, so the tests use gc and
        // view without checking them again.
        ASSERT_TRUE(StartDesktopPlay(DefaultSongId(), DifficultMode::normal, &error)) << error;
        engine->RunFrames(2);  // built, then started: the stage and the tap area are in place
        gc = play_test::CurrentPlay();
        view = eng::FindFirstObjectByType<PlayView>();
        ASSERT_TRUE(gc && view);
    }
    void TearDown() override {
        // The engine goes first, so its objects are destroyed while the settings and constants
        // they ran with are still in place. After a test that reset the engine itself this does
        // nothing.
        engine.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    // A note standing still (play has not begun) this far above the judge line.
    BoxBase* Spawn(int lane, float above, float lengthWorld = GameConstants::DBSIZE) {
        // The spawn height is the anchor's plus the speed times (offsets + start time).
        const float anchorY = gc->defaulBoxPos.front()->transform().localPosition().y;
        const float y = gc->JudgeLineY() + above;
        // Solves y = anchorY + speed * (t + offsets) for t. With an anchor at -3, a target height
        // of 2, a speed of 5 and offsets adding up to 3, t is 5 / 5 - 3 = -2; a negative start
        // time is fine here.
        const float t = (y - anchorY) / gc->boxSpeed() - GameConstants::DTPMUSIC - GameConstants::DTCDEF;
        gc->SpawnNote(t, 1, 1.0f, lengthWorld, true, lane, 0, true);
        // The new note may come from either pool, so both are searched, and the highest boxID is
        // taken as the latest spawn. The result is null when no note is active, which callers
        // assert against.
        BoxBase* newest = nullptr;
        for (ObjectPool* pool : {&gc->boxSquarePool, &gc->boxSquareLongPool})
            for (const auto& ref : pool->activeObjects())
                if (BoxBase* b = ref.Get() ? ref->GetComponent<BoxBase>() : nullptr)
                    if (!newest || b->rules.boxID > newest->rules.boxID) newest = b;
        return newest;
    }

    // Finds the first command that draws this very sprite object, compared by pointer and not by
    // picture content, or null. The result points into the list's own storage, so the list must
    // outlive it and not be built again meanwhile.
    const eng::DrawCommand* CommandOf(const eng::DrawList& list,
                                      const std::shared_ptr<const eng::Sprite>& sprite) {
        for (const auto& c : list.commands())
            if (c.sprite == sprite) return &c;
        return nullptr;
    }

    std::unique_ptr<eng::Engine> engine;
    // Borrowed from the running play: neither pointer may be used once the engine is reset.
    GameController* gc = nullptr;
    PlayView* view = nullptr;
};

TEST_F(PlayViewTest, LaneAnchorsAreTheTapAreaLanesOnTheScreenAndTheKeysUseThem) {
    eng::Camera* cam = gc->mainCamera.Get();
    const float lineY = cam->WorldToScreenPoint({0, gc->JudgeLineY(), 0}).y;
    // Left of the screen, so the first anchor must be on it and every later one further right than
    // the last.
    float lastX = -1;
    for (int lane = 0; lane < 4; ++lane) {
        const auto at = view->LaneAnchorOnScreen(lane);
        ASSERT_TRUE(at);
        EXPECT_NEAR(at->y, lineY, 1e-3f);
        EXPECT_GT(at->x, lastX);
        lastX = at->x;
        // The world point under the anchor is in the lane's column.
        const float worldX = cam->ScreenToWorldPoint(*at).x;
        EXPECT_NEAR(worldX, gc->defaulBoxPos[lane]->transform().position().x, 1e-3f);
    }
    EXPECT_FALSE(view->LaneAnchorOnScreen(4));
    EXPECT_FALSE(view->LaneAnchorOnScreen(-1));
    EXPECT_TRUE(LaneKeys::HasAnchorProvider());
    // The provider must go with the play, or a key press would ask for the anchors of a view that
    // no longer exists.
    engine.reset();
    EXPECT_FALSE(LaneKeys::HasAnchorProvider());
}

// A lane key is a finger while the song is played, and only a key everywhere else: on the
// pause panel and the end screens, whose buttons it must not press and whose focus the arrows
// move.
TEST_F(PlayViewTest, TheLaneKeysAreFingersOnlyWhileTheSongIsPlayed) {
    struct Case {
        const char* when;
        std::function<void()> reach;
        bool fingers;
    };
    // The steps run in order on one play, each starting from the state the last one left:
    // "resuming" needs the pause before it, and "paused" first returns from the tutorial's hold to
    // PLAYING.
    const Case cases[] = {
        {"before the start", [] {}, false},
        {"counting down", [&] { gc->motion().startGame(2); }, true},
        {"playing", [&] { gc->session().SetState(GameState::PLAYING); }, true},
        {"held by the tutorial", [&] { gc->session().SetState(GameState::PAUSE_TUTORIAL); }, true},
        {"paused", [&] { gc->session().SetState(GameState::PLAYING); gc->motion().PauseGame(); }, false},
        {"resuming", [&] { gc->motion().ResumeGame(); }, true},
        {"lost", [&] { gc->session().SetState(GameState::GAME_OVER); }, false},
        {"song over", [&] { gc->session().SetState(GameState::PRE_GAME_OVER); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        c.reach();
        // The change of state reaches the key fingers only through a frame, so one runs before
        // they are asked.
        engine->RunFrames(1);
        for (eng::Key key : {eng::Key::J, eng::Key::UpArrow, eng::Key::LeftArrow})
            EXPECT_EQ(eng::KeyFingers::StandsForFinger(key), c.fingers);
        EXPECT_FALSE(eng::KeyFingers::StandsForFinger(eng::Key::Return));
    }
}

TEST_F(PlayViewTest, NotesDrawInTheirLanesPicturesWithLongBodiesReachingUp) {
    const NoteLook& look = view->look();
    // The two notes are in different lanes, so their heads have different pictures and CommandOf
    // can tell them apart.
    BoxBase* tap = Spawn(1, 3.0f);
    BoxBase* hold = Spawn(3, 1.0f, 4.0f);
    ASSERT_TRUE(tap && hold);
    ASSERT_TRUE(hold->gameObject().GetComponent<BoxBase>()->rules.sizeY >= 2.8f);
    // Built without running a frame after the spawns, so the notes are still where Spawn put them.
    eng::DrawList list;
    list.Build();
    const eng::DrawCommand* head = CommandOf(list, look.heads[1]);
    const eng::DrawCommand* longHead = CommandOf(list, look.heads[3]);
    const eng::DrawCommand* body = CommandOf(list, look.bodies[3]);
    const eng::DrawCommand* cap = CommandOf(list, look.ends[3]);
    ASSERT_TRUE(head && longHead && body && cap);
    eng::Camera* cam = gc->mainCamera.Get();
    // Pixels per world unit: orthographicSize is half the view's height. A view 960 pixels high
    // with a size of 5 gives 96, so the body of length 4 would be 384 pixels tall.
    const float ppu = static_cast<float>(cam->pixelHeight) / (2 * cam->orthographicSize);
    const float h = static_cast<float>(cam->pixelHeight);
    // Heads are the note size, centred on their note.
    for (const auto& [cmd, box] : {std::pair{head, tap}, std::pair{longHead, hold}}) {
        // Screen points count y up from the bottom, draw commands down from the top, hence h - y
        // below: in a 960 pixel view a point at 200 is drawn at 760.
        const eng::Vec2 at = cam->WorldToScreenPoint(box->transform().position());
        EXPECT_NEAR(cmd->dst.w, GameConstants::DBSIZE * ppu, 0.5f);
        EXPECT_NEAR(cmd->dst.x + cmd->dst.w / 2, at.x, 0.5f);
        EXPECT_NEAR(cmd->dst.y + cmd->dst.h / 2, h - at.y, 0.5f);
    }
    // The body runs from the head up the note's length; the cap rounds it off above.
    const float headY = h - cam->WorldToScreenPoint(hold->transform().position()).y;
    // dst.y is the top edge, so dst.y + dst.h is the lower one: the body ends at the head's
    // centre, hidden under it, and the cap's lower edge meets the body's top.
    EXPECT_NEAR(body->dst.y + body->dst.h, headY, 0.5f);
    EXPECT_NEAR(body->dst.h, 4.0f * ppu, 0.5f);
    EXPECT_NEAR(cap->dst.y + cap->dst.h, body->dst.y, 0.5f);
    EXPECT_TRUE(cap->flipY);
    // Heads over bodies, bodies over the receptors.
    const auto index = [&](const eng::DrawCommand* c) { return c - list.commands().data(); };
    // Commands are painted in list order, so a smaller index lies underneath.
    EXPECT_LT(index(body), index(longHead));
    EXPECT_LT(index(CommandOf(list, look.receptors[3])), index(body));
}

TEST_F(PlayViewTest, TheTapAreaShowsAReceptorPerLaneAndTheJudgeLine) {
    const NoteLook& look = view->look();
    eng::DrawList list;
    list.Build();
    eng::Camera* cam = gc->mainCamera.Get();
    const float lineTop = static_cast<float>(cam->pixelHeight) -
                          cam->WorldToScreenPoint({0, gc->JudgeLineY(), 0}).y;
    for (int lane = 0; lane < 4; ++lane) {
        const eng::DrawCommand* r = CommandOf(list, look.receptors[lane]);
        ASSERT_TRUE(r) << lane;
        EXPECT_NEAR(r->dst.y + r->dst.h / 2, lineTop, 0.5f);
        EXPECT_NEAR(r->dst.x + r->dst.w / 2, view->LaneAnchorOnScreen(lane)->x, 0.5f);
    }
    const eng::DrawCommand* line = CommandOf(list, look.line);
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->dst.y + line->dst.h / 2, lineTop, 0.5f);
    EXPECT_GE(line->dst.w, static_cast<float>(cam->pixelWidth) - 1);
}

TEST_F(PlayViewTest, ALaneEffectPlaysItsBurstOnceForATapAndLoopsForAHold) {
    const NoteLook& look = view->look();
    LaneTouchEffect* effect = gc->effects().LaneEffect(2);
    ASSERT_TRUE(effect && effect->animate);
    eng::SpriteRenderer* glow = effect->animate->gameObject().GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(glow);
    effect->isLoop = false;
    effect->Play();
    // Records a sprite only when it differs from the last one seen. The 0.02 s step must stay
    // shorter than a burst frame, or a picture would be skipped; a burst that started over would
    // add entries and fail the size check.
    std::vector<const eng::Sprite*> shown;
    for (int i = 0; i < 20; ++i) {
        engine->Frame(0.02f);
        if (shown.empty() || shown.back() != glow->sprite.get()) shown.push_back(glow->sprite.get());
    }
    // The glow picture, then each burst frame once, resting on the last.
    ASSERT_EQ(shown.size(), 1 + look.burst.size());
    for (size_t i = 0; i < look.burst.size(); ++i) EXPECT_EQ(shown[i + 1], look.burst[i].get());
    EXPECT_FALSE(effect->animate->isPlaying);
    effect->isLoop = true;
    effect->Play();
    // 0.6 s, longer than the 0.4 s within which the single burst ended, so still playing here
    // means that it loops.
    engine->RunFrames(30, 0.02f);
    EXPECT_TRUE(effect->animate->isPlaying);
    effect->Stop();
    EXPECT_FALSE(effect->animate->isPlaying);
    // Stopping leaves the last burst picture, wherever in the loop it was stopped.
    EXPECT_EQ(glow->sprite, look.burst.back());
}

TEST_F(PlayViewTest, TheHealthBarFollowsTheHealth) {
    HealthBar* bar = gc->healthBar.Get();
    ASSERT_TRUE(bar);
    EXPECT_EQ(view->healthText->text, "15");
    bar->Decrease(2);  // 15 - 4
    engine->RunFrames(40);  // past the bar's half-second tween
    EXPECT_EQ(view->healthText->text, "11");
    // The fill is not the shown health's own share: with 11 left it is (30 - 11) / 30, not 11 /
    // 30.
    EXPECT_NEAR(view->healthFill->fillAmount, 19.0f / 30.0f, 1e-4f);
    EXPECT_EQ(view->healthFill->type, eng::ImageType::Filled);
}

TEST_F(PlayViewTest, AJudgementPopsUpWithItsComboAndFades) {
    EXPECT_FALSE(view->popup->activeSelf());
    NoteEvent hit;
    hit.judged = true;
    hit.grade = HitState::PERFECT;
    hit.combo = 3;
    // Emitting the field's event by hand stands in for a hit, so no note has to be spawned or
    // timed.
    gc->field().onNote.Emit(hit);
    engine->RunFrames(12);
    EXPECT_TRUE(view->popup->activeSelf());
    EXPECT_EQ(view->judgementText->text, "PERFECT");
    EXPECT_EQ(view->comboText->text, " x3");
    engine->RunFrames(90);
    EXPECT_FALSE(view->popup->activeSelf());
}

}  // namespace
