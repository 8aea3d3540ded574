// The stage's idle motion: the rotation tweens it is made of, the swing's range, period and
// speed 0, the parallax share of the background's movement, the shake's pause and the endless
// turn, and the template readers.
#include "frontend/dialog.h"
#include "play/stage/stage_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/game_static.h"
#include "engine/engine.h"
#include "engine/base/random.h"
#include "engine/template/template.h"
#include "engine/time/time.h"
#include "engine/tween/rotation_tweens.h"
#include "engine/tween/tween.h"
#include "play/session/game_controller.h"
#include "play/session/stage_binding.h"
#include "play/stage/stage_components.h"
#include "support/play_fixture.h"

namespace {

// Drives tweens and stage components by hand, one engine frame at a time, and compares the
// resulting angles and positions with values worked out from the elapsed time. The fixture owns
// the engine and fixes the random seed; tests create objects, set fields, then call Frames to let
// time pass. Fields that a component reads when it is enabled or started have to be set before
// that moment, so some tests build their object inactive. The parallax tests add a minimal play
// session, and one runs a real one. With this step 64 frames make exactly one second.
constexpr float kDt = 1.0f / 64.0f;  // exact in binary: frame sums are exact

class StageMotion : public ::testing::Test {
protected:
    // Directions, phases and shakes are drawn at random, so a fixed seed makes each run repeat the
    // same draws. The engine member is already constructed when this body runs.
    StageMotion() { eng::SetGlobalRandomSeed(11); }
    // A dt of 0 is allowed: it runs a frame without moving time on.
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    float Z(const eng::GameObject* g) const { return g->transform().localEulerAngles().z; }

    eng::Engine engine;
};

// ---- Rotation tweens ----

TEST_F(StageMotion, AShakeStaysWithinItsStrengthFadesAndEndsWhereItStarted) {
    eng::GameObject* g = eng::CreateObject("sign");
    g->transform().SetLocalEulerAngles({0, 0, 15});
    // The strength is given per axis in degrees, and the shake plays around the angle the object
    // has now, 15, not around zero.
    eng::RotationTweens::ShakeRotation(g->transform(),
                                       {.duration = 1, .strength = {0, 0, 70}, .seed = 3});
    float firstHalf = 0, secondHalf = 0;
    // 64 frames are the whole second of the shake: the first 32 go into firstHalf, the rest into
    // secondHalf.
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        const float off = std::fabs(Z(g) - 15);
        EXPECT_LE(off, 70.0f + 1e-3f);
        EXPECT_EQ(g->transform().localEulerAngles().x, 0.0f) << "no strength, no swing";
        (i < 32 ? firstHalf : secondHalf) = std::max(i < 32 ? firstHalf : secondHalf, off);
    }
    EXPECT_GT(firstHalf, 20.0f) << "it shook";
    EXPECT_LT(secondHalf, firstHalf) << "fading out";
    // Two frames beyond the duration make sure that the tween has finished before the resting
    // angle is checked.
    Frames(2);
    EXPECT_NEAR(Z(g), 15.0f, 1e-4f);
}

TEST_F(StageMotion, WithoutRandomnessOrFadeEverySwingIsFullAndOpposite) {
    eng::GameObject* g = eng::CreateObject("sign");
    // Ten swings a second over one second: a swing point every 1/11 s.
    eng::RotationTweens::ShakeRotation(
        g->transform(), {.duration = 1, .strength = {0, 0, 40}, .vibrato = 10, .randomness = 0, .fadeOut = false});
    float lo = 0, hi = 0;
    // 1100 frames of 1/1100 s put 100 frames between swing points, so a sample falls on or right
    // beside each peak. This step is not exact in binary, and the tolerance of one degree covers
    // that.
    for (int i = 0; i < 1100; ++i) {
        Frames(1, 1.0f / 1100);
        lo = std::min(lo, Z(g));
        hi = std::max(hi, Z(g));
    }
    EXPECT_NEAR(hi, 40.0f, 1.0f);
    EXPECT_NEAR(lo, -40.0f, 1.0f);
}

TEST_F(StageMotion, RelativeTurnsAddUpWithAShakeAndWithRotationSetMeanwhile) {
    eng::GameObject* g = eng::CreateObject("wheel");
    // Linear easing makes the angle proportional to time, so the expected values below can be
    // worked out directly; -1 loops without end.
    eng::RotationTweens::RotateLocalBy(g->transform(), {0, 0, 360}, 1).SetEase(eng::Ease::Linear).SetLoops(-1);
    eng::RotationTweens::ShakeRotation(g->transform(), {.duration = 0.5f, .strength = {0, 0, 30}});
    // A frame of zero length lets both tweens run before time counts, so the 16 frames that follow
    // are a clean quarter second.
    Frames(1, 0);
    Frames(16);  // 0.25 s
    // Adds to the current angle while both tweens run. The 5 degrees must survive, which only
    // works if the tweens add their change each frame instead of writing an absolute angle.
    g->transform().SetLocalEulerAngles(g->transform().localEulerAngles() + eng::Vec3{0, 0, 5});
    Frames(32);  // 0.75 s: the shake is over
    // 48 frames are 0.75 s, so the turn stands at 270. The finished shake must have left nothing
    // behind.
    EXPECT_NEAR(Z(g), 270.0f + 5.0f, 1e-3f);
    Frames(32);  // 1.25 s: the second turn has started over
    // 80 frames are 1.25 s: a quarter into the second turn gives 90, and starting over has not
    // wiped out the added 5.
    EXPECT_NEAR(Z(g), 90.0f + 5.0f, 1e-3f);
}

// ---- MovingLoop and MovingLopUI ----

TEST_F(StageMotion, ASwingStaysWithinItsRangeAroundZeroAndRepeatsEveryTwoPiOverSpeed) {
    eng::GameObject* g = eng::CreateObject("cloud");
    // The x of 5 lies outside the swing's range on purpose: the swing is centred on zero and not
    // on the starting place. y and z must come through unchanged.
    g->transform().SetPosition({5, 1, 2});
    auto* m = g->AddComponent<MovingLoop>();
    // Only the size is compared, because the sign is drawn at random.
    ASSERT_EQ(std::fabs(m->speed), 2.0f);
    std::vector<float> xs;
    // The limits start on the wrong sides, so the first sample replaces both.
    float lo = 10, hi = -10;
    // At speed 2 a period lasts 2π / 2 = π seconds, which is 201.06 frames, rounded to 201.
    const int period = static_cast<int>(std::lround(std::numbers::pi * 64));  // frames in π s
    for (int i = 0; i < 3 * period; ++i) {
        Frames(1);
        const eng::Vec3 p = g->transform().position();
        ASSERT_TRUE(std::isfinite(p.x));
        EXPECT_EQ(p.y, 1.0f);
        EXPECT_EQ(p.z, 2.0f);
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        xs.push_back(p.x);
        // The frames of a period fall on π s to within half a frame.
        if (i >= period) {
            // The allowance is the farthest the swing can move in half a frame: range 3 times
            // speed 2 times 0.5/64 s, about 0.047.
            EXPECT_NEAR(p.x, xs[i - period], 3.0f * 2.0f * 0.5f / 64 + 1e-4f);
        }
    }
    EXPECT_GE(lo, -3.0f);
    EXPECT_LE(hi, 3.0f);
    // Staying inside the range would also hold for an object that hardly moves, so the swing has
    // to come close to both ends as well.
    EXPECT_LT(lo, -2.9f);
    EXPECT_GT(hi, 2.9f);
}

TEST_F(StageMotion, SpeedZeroLeavesTheObjectWhereItIsInTheSceneAndTheUI) {
    eng::GameObject* g = eng::CreateObject("still");
    // Kept inactive while the fields are set, so that enabling it already finds speed 0.
    g->SetActive(false);
    g->transform().SetPosition({1.5f, 0, 0});
    auto* rect = g->AddComponent<eng::RectTransform>();
    rect->anchoredPosition = {40, 7, 0};
    g->AddComponent<MovingLoop>()->speed = 0;
    g->AddComponent<MovingLopUI>()->speed = 0;
    g->SetActive(true);
    Frames(20);
    EXPECT_EQ(g->transform().position().x, 1.5f);
    EXPECT_EQ(rect->anchoredPosition.x, 40.0f);
    // No random offset is kept at speed 0. At speed 2 the phase may be anything below 0.5, as the
    // test of repeated enabling shows.
    for (MovingLoop* m : g->GetComponents<MovingLoop>()) EXPECT_EQ(m->phase(), 0.0f);
}

TEST_F(StageMotion, TheUISwingMovesTheAnchoredPositionOnly) {
    eng::GameObject* g = eng::CreateObject("banner");
    g->SetActive(false);
    auto* rect = g->AddComponent<eng::RectTransform>();
    rect->anchoredPosition = {0, 12, 0};
    auto* m = g->AddComponent<MovingLopUI>();
    // Set before the object is enabled; the swing may then span 60, from -30 to 30.
    m->range = 30;
    g->SetActive(true);
    float lo = 100, hi = -100;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        lo = std::min(lo, rect->anchoredPosition.x);
        hi = std::max(hi, rect->anchoredPosition.x);
    }
    EXPECT_EQ(rect->anchoredPosition.y, 12.0f);
    // The transform's own position must not take part in the UI swing.
    EXPECT_EQ(g->transform().position().x, 0.0f);
    EXPECT_GE(lo, -30.0f);
    EXPECT_LE(hi, 30.0f);
    // Asks for most of the possible span of 60, so that a barely moving banner fails.
    EXPECT_GT(hi - lo, 50.0f);
}

TEST_F(StageMotion, EachEnableDrawsTheDirectionAgain) {
    eng::GameObject* g = eng::CreateObject("cloud");
    auto* m = g->AddComponent<MovingLoop>();
    int flips = 0;
    float sign = m->speed;
    for (int i = 0; i < 40; ++i) {
        g->SetActive(false);
        g->SetActive(true);
        // The size stays 2 through all 40 enables: a new draw changes the sign and does not pile
        // up on the speed.
        EXPECT_EQ(std::fabs(m->speed), 2.0f);
        if (m->speed != sign) ++flips;
        sign = m->speed;
        // Phase times speed is the starting angle, so at speed 2 the phase stays below half a
        // second.
        EXPECT_LT(std::fabs(m->phase() * m->speed), 1.0f) << "a random share of one radian";
    }
    // A fair draw flips about 20 times in 40. The wide limits rule out a sign that never changes
    // or one that simply alternates.
    EXPECT_GT(flips, 5);
    EXPECT_LT(flips, 35);
}

// ---- ParallaxBackground ----

class Parallax : public StageMotion {
protected:
    // A play session of its own: the holder and a controller whose background the layer follows.
    void WithSession() {
        // The holder points to the controller and the controller to the background; the layer gets
        // at the background through the controller.
        auto* holder = eng::CreateObject("GameStatic")->AddComponent<GameStatic>();
        gc = eng::CreateObject("GameController")->AddComponent<GameController>();
        holder->gameController = gc->Self<eng::Component>();
        background = eng::CreateObject("Background");
        gc->background = background->Self();
    }
    // The layer starts at x 0.5 and y 2, and the expected positions in the tests below are counted
    // from there. Call WithSession first if the layer is to follow a background: without a
    // controller it is left without a play.
    ParallaxBackground* Layer(float k) {
        eng::GameObject* g = eng::CreateObject("far");
        g->transform().SetPosition({0.5f, 2, 0});
        auto* p = g->AddComponent<ParallaxBackground>();
        p->parallaxEffectMultiplier = k;
        if (gc) HandPlayToStage(*gc, *g);
        return p;
    }
    eng::Vec3 At(ParallaxBackground* p) { return p->transform().position(); }

    // Null until WithSession runs, which is how Layer tells whether there is a play to hand over.
    GameController* gc = nullptr;
    eng::GameObject* background = nullptr;
};

TEST_F(Parallax, TheLayerFollowsItsShareOfTheBackgroundInTheSameFrame) {
    WithSession();
    ParallaxBackground* layer = Layer(0.5f);
    // Lets the layer take in where the background stands, so that the next move counts as a
    // difference.
    Frames(2);
    background->transform().SetPosition({2, 0, 0});
    Frames(1);
    // The background moved 2 and the share is a half: 0.5 + 1 = 1.5, reached within a single
    // frame.
    EXPECT_FLOAT_EQ(At(layer).x, 1.5f);
    EXPECT_FLOAT_EQ(At(layer).y, 2.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(At(layer).x, 1.5f) << "a background at rest moves nothing";
    background->transform().SetPosition({2, -4, 0});
    Frames(1);
    // The share holds for y too: 2 + (-4 * 0.5) = 0.
    EXPECT_FLOAT_EQ(At(layer).y, 0.0f);
}

TEST_F(Parallax, WithoutAPlaySessionTheLayerNeverMoves) {
    ParallaxBackground* layer = Layer(0.5f);
    // Has the same name as a session's background but belongs to no controller, so the layer must
    // not pick it up by name.
    eng::GameObject* other = eng::CreateObject("Background");
    for (int i = 0; i < 10; ++i) {
        other->transform().SetPosition({static_cast<float>(i), 0, 0});
        Frames(1);
    }
    EXPECT_EQ(At(layer).x, 0.5f);
}

TEST_F(Parallax, AGoneBackgroundStopsTheLayerAndANewOneIsFollowedFromWhereItIs) {
    WithSession();
    ParallaxBackground* layer = Layer(1.0f);
    Frames(1);
    eng::Destroy(background);
    Frames(2);
    // With its background destroyed the layer stays put; it neither fails nor returns anywhere.
    EXPECT_EQ(At(layer).x, 0.5f);
    background = eng::CreateObject("Background2");
    // The new background stands far from the old one. A layer that measured from the old place at
    // 0 would jump by 7.
    background->transform().SetPosition({7, 0, 0});
    gc->background = background->Self();
    Frames(1);
    EXPECT_EQ(At(layer).x, 0.5f) << "found where it stands: no jump";
    background->transform().SetPosition({8, 0, 0});
    Frames(1);
    // Only the step from 7 to 8 counts, at a full share: 0.5 + 1 = 1.5.
    EXPECT_FLOAT_EQ(At(layer).x, 1.5f);
}

// A week's stage placed by the play: its layer is handed the play and follows its background.
TEST(ParallaxInPlay, TheStagesLayerFollowsThePlaysBackground) {
    play_test::PlaySession s({.songId = "nova-reyes_first-light"});
    ASSERT_TRUE(s.ok());
    const std::vector<ParallaxBackground*> layers = eng::FindObjectsByType<ParallaxBackground>();
    ASSERT_FALSE(layers.empty()) << "the week's balloon";
    ParallaxBackground* layer = layers.front();
    eng::GameObject* background = s.gc().background.Get();
    ASSERT_TRUE(background);
    // Gives the layer time to settle on the background's position before the starting point is
    // noted.
    s.Frames(2);
    const eng::Vec3 from = layer->transform().position();
    background->transform().SetPosition(background->transform().position() + eng::Vec3{1, 0, 0});
    s.Frames(1);
    // Here the layer moves by the whole step plus its share, unlike the free-standing layers
    // above: a multiplier of -0.4, for example, would give 0.6.
    EXPECT_NEAR(layer->transform().position().x - from.x, 1.0f + layer->parallaxEffectMultiplier, 1e-4f)
        << "the background's move, and its share of it";
}

// ---- ShakeRandom and RotationLoop ----

TEST_F(StageMotion, AShakeWaitsItsDrawnPauseBeforeEveryShake) {
    eng::GameObject* g = eng::CreateObject("lamp");
    auto* s = g->AddComponent<ShakeRandom>();
    // Equal limits leave the draw one possible result, so the pause is known to be 2 s. They are
    // set before the first frame, in which Start draws it.
    s->minTime = s->maxTime = 2.0f;
    s->timeShake = 1.0f;
    Frames(1);  // Start
    EXPECT_EQ(s->interval(), 2.0f);
    // Each loop: 2 s still, then 1 s of shaking.
    for (int loop = 0; loop < 3; ++loop) {
        float stillMax = 0, shakeMax = 0;
        for (int i = 0; i < 3 * 64; ++i) {
            Frames(1);
            // The last frame of the pause, at exactly 2 s, is counted with the shake. The still
            // part is checked for an exact zero, and a frame on the border could spoil that.
            float& m = i < 2 * 64 - 1 ? stillMax : shakeMax;
            m = std::max(m, std::fabs(Z(g)));
        }
        // In later loops this also shows that the shake before it ended exactly at the starting
        // angle.
        EXPECT_EQ(stillMax, 0.0f) << "loop " << loop;
        EXPECT_GT(shakeMax, 10.0f) << "loop " << loop;
    }
    eng::Destroy(s);
    EXPECT_FALSE(eng::Tweens::IsTweening(static_cast<eng::Component*>(s)));
    const float left = Z(g);
    // Four seconds are longer than a whole loop of 3 s, so a tween that was still alive would have
    // shaken the lamp in that time.
    Frames(64 * 4);
    EXPECT_EQ(Z(g), left) << "killed with its component";
}

TEST_F(StageMotion, ARotationLoopTurnsOnceEachTimePerLoop) {
    eng::GameObject* g = eng::CreateObject("disc");
    g->AddComponent<RotationLoop>()->timePerLoop = 4;
    Frames(1);  // Start
    Frames(64);
    // One second of a four second loop is a quarter turn. The frame that ran Start adds nothing,
    // as a single frame would already be 1.4 degrees.
    EXPECT_NEAR(Z(g), 90.0f, 1e-3f);
    Frames(64 * 6);
    EXPECT_NEAR(Z(g), 270.0f, 1e-3f) << "seven quarter turns: the second turn at three quarters";
}

// ---- Template readers ----

TEST_F(StageMotion, TemplatesSetEveryFieldAndRefuseNegativeTimes) {
    // The component types have to be registered before a template that names them is instantiated.
    RegisterStageComponents();
    RegisterDialogReaders();
    const char* good = R"({"name": "stage", "children": [
        {"name": "far", "components": [{"type": "ParallaxBackground", "parallaxEffectMultiplier": -0.4}]},
        {"name": "lamp", "components": [{"type": "ShakeRandom", "minTime": 1, "maxTime": 2,
                                         "timeShake": 0.5, "strengthRotate": [0, 0, 20]}]},
        {"name": "cloud", "components": [{"type": "MovingLoop", "range": 1.5, "speed": 0.5}]},
        {"name": "disc", "components": [{"type": "RotationLoop", "timePerLoop": 6}]}]})";
    std::string error;
    auto tpl = eng::Template::ParseText(good, "test/good", &error);
    ASSERT_TRUE(tpl) << error;
    eng::InstantiateResult r = eng::Instantiate(tpl, nullptr);
    ASSERT_TRUE(r.object) << r.error;
    // A negative share is valid and makes the layer move against the background; only times have
    // to be zero or more.
    EXPECT_EQ(r.object->FindChild("far")->GetComponent<ParallaxBackground>()->parallaxEffectMultiplier, -0.4f);
    auto* shake = r.object->FindChild("lamp")->GetComponent<ShakeRandom>();
    EXPECT_EQ(shake->timeShake, 0.5f);
    EXPECT_EQ(shake->strengthRotate.z, 20.0f);
    auto* cloud = r.object->FindChild("cloud")->GetComponent<MovingLoop>();
    EXPECT_EQ(cloud->range, 1.5f);
    EXPECT_EQ(std::fabs(cloud->speed), 0.5f) << "the drawn sign applies to the template's speed";
    EXPECT_EQ(r.object->FindChild("disc")->GetComponent<RotationLoop>()->timePerLoop, 6.0f);

    // Three negative times, and a speed given as text, which fails for its type and not its value.
    for (const char* bad : {R"({"type": "ShakeRandom", "minTime": -1})", R"({"type": "ShakeRandom", "timeShake": -0.5})",
                            R"({"type": "RotationLoop", "timePerLoop": -2})", R"({"type": "MovingLoop", "speed": "fast"})"}) {
        SCOPED_TRACE(bad);
        const std::string text = std::string(R"({"name": "n", "components": [)") + bad + "]}";
        auto t = eng::Template::ParseText(text, "test/bad", &error);
        // The text is valid JSON, so parsing succeeds. The bad field comes to light only when the
        // component is read during instantiation, which then gives no object.
        ASSERT_TRUE(t) << error;
        EXPECT_FALSE(eng::Instantiate(t, nullptr).object);
    }
}

}  // namespace
