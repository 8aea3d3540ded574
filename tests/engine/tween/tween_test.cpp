// Tweens: eases, timing and delay, completion, time modes, targets, kills and sequences.
#include "engine/tween/tween.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

namespace {

constexpr float kDt = 0.125f;  // exact in binary, so frame sums are exact

TEST(Ease, KnownPoints) {
    struct Case {
        eng::Ease ease;
        float t, value;
    };
    // Worked values: InOutQuad at 0.25 gives 2 * 0.25^2 = 0.125 and at 0.75 it gives 1 - 2 *
    // 0.25^2 = 0.875; OutCubic at 0.5 gives 1 - 0.5^3 = 0.875. OutBack passes 1 on its way and
    // comes back.
    for (Case c :
         {Case{eng::Ease::Linear, 0.25f, 0.25f}, Case{eng::Ease::InQuad, 0.5f, 0.25f},
          Case{eng::Ease::OutQuad, 0.5f, 0.75f}, Case{eng::Ease::InOutQuad, 0.25f, 0.125f},
          Case{eng::Ease::InOutQuad, 0.75f, 0.875f}, Case{eng::Ease::OutCubic, 0.5f, 0.875f},
          Case{eng::Ease::OutBack, 0.5f, 1.0876975f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(eng::Evaluate(c.ease, c.t), c.value, 1e-5f);
        EXPECT_EQ(eng::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(eng::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(eng::Evaluate(c.ease, -1.0f), 0.0f);  // out-of-range progress is clamped
        EXPECT_EQ(eng::Evaluate(c.ease, 2.0f), 1.0f);
    }
    EXPECT_EQ(eng::kDefaultEase, eng::Ease::OutQuad);
}

class Tweens : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject* obj = eng::CreateObject("o");
    // Refers into obj, so the order of these members matters: engine, object, reference. A test
    // that destroys obj must not use tr after the frame in which it does so.
    eng::Transform& tr = obj->transform();

    float Y() const { return tr.localPosition().y; }
    // Runs frames and records local y after each.
    std::vector<float> YOver(int frames, float dt = kDt) {
        std::vector<float> ys;
        for (int i = 0; i < frames; ++i) {
            engine.Frame(dt);
            ys.push_back(Y());
        }
        return ys;
    }
};

TEST_F(Tweens, RunFromTheirCreationFrameAndCompleteOnce) {
    int completed = 0;
    // The first frame advances the tween by zero, so 0.5 s takes five frames of 0.125 s: times 0,
    // 0.125, 0.25, 0.375 and 0.5, each step moving y by 2 * 0.25 = 0.5. The other expected lists
    // count time the same way.
    eng::TweenHandle h =
        eng::Tweens::MoveLocalY(tr, 2.0f, 0.5f).SetEase(eng::Ease::Linear).OnComplete([&] {
            ++completed;
        });
    EXPECT_TRUE(h.IsActive());
    EXPECT_THAT(YOver(5),
                Pointwise(FloatNear(1e-5f), std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    tr.SetLocalPosition({0, 7, 0});
    engine.RunFrames(3, kDt);
    EXPECT_EQ(Y(), 7.0f);  // a finished tween no longer writes
    EXPECT_EQ(completed, 1);
    h.Kill(true);  // harmless on a finished tween
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, TheDefaultEaseIsOutQuad) {
    eng::Tweens::MoveLocalY(tr, 1.0f, 0.5f);
    engine.RunFrames(3, kDt);  // 0.25 s in
    EXPECT_NEAR(Y(), 0.75f, 1e-5f);
}

TEST_F(Tweens, ADelayHoldsTheStartAndTheStartValueIsReadWhenItEnds) {
    eng::Tweens::MoveLocalY(tr, 2.0f, 0.25f).SetEase(eng::Ease::Linear).SetDelay(0.25f);
    engine.Frame(kDt);
    tr.SetLocalPosition({0, 1, 0});  // moved during the delay: the tween starts from here
    // Times 0.125 to 0.5. The delay is over at 0.25 with y still 1; the quarter second after that
    // covers the distance from 1 to 2, so 0.375 gives 1.5. Had the start been read at creation, it
    // would give 1.
    EXPECT_THAT(YOver(4), Pointwise(FloatNear(1e-5f), std::vector<float>{1.0f, 1.0f, 1.5f, 2.0f}));
}

TEST_F(Tweens, AZeroDurationTweenSetsTheEndValueAtItsFirstAdvance) {
    float alpha = 1.0f;
    int done = 0;
    eng::Tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.0f, obj)
        .OnComplete([&] { ++done; });
    engine.Frame(kDt);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(Tweens, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    float scaled = 0, unscaled = 0;
    eng::Tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.25f, obj);
    eng::Tween::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.25f,
                          obj)
        .SetUpdate(true);
    // Changed after the tweens were made: the scale is applied frame by frame. After three frames
    // the unscaled one has its 0.25 s, while the scaled one stays at progress 0.
    eng::Time::SetTimeScale(0.0f);
    engine.RunFrames(4, kDt);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST_F(Tweens, GenericTweensCoverVectorsAndColours) {
    eng::Color c{1, 1, 1, 1};
    eng::Vec3 v{0, 0, 0};
    eng::Tween::To<eng::Color>([&] { return c; }, [&](eng::Color x) { c = x; },
                               eng::Color{0, 0.5f, 1, 0}, 0.5f, obj)
        .SetEase(eng::Ease::Linear);
    eng::Tweens::ScaleTo(tr, {3, 3, 3}, 0.5f).SetEase(eng::Ease::Linear);
    eng::Tweens::MoveTo(tr, {4, -4, 0}, 0.5f).SetEase(eng::Ease::Linear);
    eng::Tween::To<eng::Vec3>([&] { return v; }, [&](eng::Vec3 x) { v = x; }, eng::Vec3{2, 4, 6},
                              0.5f, obj)
        .SetEase(eng::Ease::Linear);
    engine.RunFrames(3, kDt);  // halfway
    // Half of each of these distances is exact in binary, so plain equality works. The second
    // component, for one, goes from 1 towards 0.5 and stands at 0.75.
    EXPECT_EQ(c, (eng::Color{0.5f, 0.75f, 1, 0.5f}));
    EXPECT_EQ(tr.localScale(), (eng::Vec3{2, 2, 2}));
    EXPECT_EQ(tr.position(), (eng::Vec3{2, -2, 0}));
    EXPECT_EQ(v, (eng::Vec3{1, 2, 3}));
}

TEST_F(Tweens, OneAxisTweensLeaveTheOtherAxesAlone) {
    eng::GameObject* parent = eng::CreateObject("parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    obj->SetParent(parent, false);
    tr.SetLocalPosition({1, 2, 3});
    // The parent stands at x 10, so the tween runs from world 11 to world 20, which is local 10.
    eng::Tweens::MoveX(tr, 20.0f, 0.25f);  // world x
    // Runs beside the world x tween on the same position. Each must write its own axis and keep
    // the other's current value, or one would undo the other.
    eng::Tweens::MoveLocalZ(tr, -3.0f, 0.25f);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(tr.position(), (eng::Vec3{20, 2, -3}));
    EXPECT_EQ(tr.localPosition(), (eng::Vec3{10, 2, -3}));
}

TEST_F(Tweens, DieWithTheirTargetWithoutCallbacks) {
    struct Fader : eng::Component {};
    auto* comp = eng::CreateObject("c")->AddComponent<Fader>();
    auto token = std::make_shared<int>(0);
    int writes = 0, completed = 0;
    auto setter = [&](float) { ++writes; };
    std::vector<eng::TweenHandle> hs{
        eng::Tweens::MoveLocalY(tr, 1.0f, 1.0f).OnComplete([&] { ++completed; }),
        eng::Tween::To<float>([] { return 0.0f; }, setter, 1.0f, 1.0f, comp).OnComplete([&] {
            ++completed;
        }),
        eng::Tween::To<float>([] { return 0.0f; }, setter, 1.0f, 1.0f, token).OnComplete([&] {
            ++completed;
        }),
        eng::Tween::To<float>([] { return 0.0f; }, setter, 1.0f, 1.0f, comp->Self<Fader>()),
    };
    engine.Frame(kDt);
    eng::Destroy(obj);
    eng::Destroy(comp);
    // Drops the last owner. The tween on the token does not keep it alive, or its handle would
    // stay active.
    token.reset();
    // No frame has run since the targets went, so a handle turns inactive as soon as its target is
    // gone, not at the next advance.
    for (auto& h : hs) EXPECT_FALSE(h.IsActive());
    writes = 0;
    engine.RunFrames(10, kDt);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(completed, 0);
    // The transform's memory is freed at the end of the frame; a tween still writing it would
    // show under the address sanitizer.
}

TEST_F(Tweens, KillTweensOfStopsOnlyThatTargetOptionallyCompleting) {
    eng::GameObject* other = eng::CreateObject("other");
    int completed = 0;
    eng::Tweens::MoveLocalY(tr, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    eng::Tweens::ScaleTo(tr, {2, 2, 2}, 1.0f).OnComplete([&] { ++completed; });
    eng::TweenHandle keep = eng::Tweens::MoveLocalY(other->transform(), 1.0f, 1.0f);
    engine.Frame(kDt);
    engine.Frame(kDt);
    const float y = Y();
    EXPECT_TRUE(eng::Tweens::IsTweening(tr));
    EXPECT_EQ(eng::Tweens::KillTweensOf(tr), 2);  // a transform stands for its object
    EXPECT_FALSE(eng::Tweens::IsTweening(obj));
    engine.Frame(kDt);
    EXPECT_EQ(Y(), y);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(keep.IsActive());

    eng::Tweens::MoveLocalY(tr, 5.0f, 1.0f).OnComplete([&] { ++completed; });
    // No frame has run since this tween was made, so the end value and the callback both come from
    // inside the kill call.
    EXPECT_EQ(eng::Tweens::KillTweensOf(obj, true), 1);
    EXPECT_EQ(Y(), 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(eng::Tweens::KillTweensOf(eng::TweenTarget()), 0);
}

TEST_F(Tweens, LoopsRestartOrYoyoAndCompleteAfterTheLastLoop) {
    int completed = 0;
    eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f)
        .SetEase(eng::Ease::Linear)
        .SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([&] { ++completed; });
    // The upward loop ends at 0.25 with 1, the way back ends at 0.5 with 0. The tween is complete
    // there, so the sixth value is just the resting place.
    EXPECT_THAT(YOver(6), Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 1, 0.5f, 0, 0}));
    EXPECT_EQ(completed, 1);

    tr.SetLocalPosition({0, 0, 0});
    eng::TweenHandle endless =
        eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f).SetEase(eng::Ease::Linear).SetLoops(-1);
    // With a restart, the moment a loop ends counts as the start of the next: 0.25 gives 0, not 1.
    // The end value shows only after a last loop, which an endless tween does not have.
    EXPECT_THAT(YOver(6),
                Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 0, 0.5f, 0, 0.5f}));
    engine.RunFrames(1000, kDt);
    EXPECT_TRUE(endless.IsActive());
    endless.Kill(true);  // an endless tween completes at the end of its current loop
    EXPECT_EQ(Y(), 1.0f);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(Tweens, KillByHandleStopsWithoutCallbacks) {
    int completed = 0;
    eng::TweenHandle h = eng::Tweens::MoveLocalY(tr, 1.0f, 0.5f).OnComplete([&] { ++completed; });
    engine.Frame(kDt);
    h.Kill();
    engine.RunFrames(6, kDt);
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(h.IsActive());
    eng::TweenHandle{}.Kill();  // an empty handle is harmless
}

TEST_F(Tweens, AThrowingSetterStopsOnlyThatTween) {
    eng::LogCapture capture;
    // On the same object as the healthy tween below, which shows that the failure stops one tween
    // and not everything on that target.
    eng::Tween::To<float>([] { return 0.0f; },
                          [](float) { throw std::runtime_error("bad setter"); }, 1.0f, 1.0f, obj);
    eng::TweenHandle ok = eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f);
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Error, "bad setter"));
    EXPECT_EQ(Y(), 1.0f);
}

TEST_F(Tweens, ACallbackMayStartTheNextTweenWhichStartsInTheSameFrame) {
    // A beat pulse: up, and back down when that completes.
    eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f).SetEase(eng::Ease::Linear).OnComplete([this] {
        eng::Tweens::MoveLocalY(tr, 0.0f, 0.25f).SetEase(eng::Ease::Linear);
    });
    EXPECT_THAT(YOver(5), Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 1, 0.5f, 0}));
}

// ---- sequences ----

TEST_F(Tweens, ASequencePlaysItsItemsInOrderWithIntervalsJoinsAndCallbacks) {
    float alpha = 1;
    std::vector<std::string> calls;
    auto fade =
        eng::Tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.25f, obj)
            .SetEase(eng::Ease::Linear);
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    // Timeline: y runs 0 to 0.25 and x, joined to the same start, 0 to 0.5. The callback waits for
    // the longer of the two and sits at 0.5, the interval fills 0.5 to 0.75, the fade 0.75 to 1.
    seq.Append(eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f).SetEase(eng::Ease::Linear))
        .Join(eng::Tweens::MoveLocalX(tr, 2.0f, 0.5f).SetEase(eng::Ease::Linear))
        .AppendCallback([&] { calls.push_back("cb@" + std::to_string(eng::Time::frameCount())); })
        .AppendInterval(0.25f)
        .Append(fade)
        .OnComplete([&] { calls.push_back("done@" + std::to_string(eng::Time::frameCount())); });
    // Frames 1..: sequence time 0, 0.125, 0.25, ...; x runs 0..0.5, the fade 0.75..1.
    std::vector<float> ys, xs, as;
    for (int i = 0; i < 10; ++i) {
        engine.Frame(kDt);
        ys.push_back(Y());
        xs.push_back(tr.localPosition().x);
        as.push_back(alpha);
    }
    EXPECT_THAT(ys,
                Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_THAT(
        xs, Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 1, 1.5f, 2, 2, 2, 2, 2, 2}));
    EXPECT_THAT(as,
                Pointwise(FloatNear(1e-5f), std::vector<float>{1, 1, 1, 1, 1, 1, 1, 0.5f, 0, 0}));
    EXPECT_THAT(calls, ElementsAre("cb@5", "done@9"));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweens, ALoopingSequenceRestartsItsItemsAndRunsItsCallbacksEachLoop) {
    int beats = 0, completed = 0;
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    // Sits at time 0 of the sequence, so it runs at 0, 0.25 and 0.5, once a loop. At 0.25 and 0.5
    // y is already back at its start value 0; just the end of the last loop, at 0.75, shows 1.
    seq.AppendCallback([&] { ++beats; })
        .Append(eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f).SetEase(eng::Ease::Linear))
        .SetLoops(3)
        .OnComplete([&] { ++completed; });
    EXPECT_THAT(YOver(7),
                Pointwise(FloatNear(1e-5f), std::vector<float>{0, 0.5f, 0, 0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(beats, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, AYoyoSequencePlaysBackwardsOnEveryOtherLoop) {
    std::vector<std::string> calls;
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    seq.Append(eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f).SetEase(eng::Ease::Linear))
        .Append(eng::Tweens::MoveLocalY(tr, 3.0f, 0.25f).SetEase(eng::Ease::Linear))
        .SetLoops(2, eng::LoopType::Yoyo)
        .OnComplete([&] { calls.push_back("done"); });
    // The second move starts where the first ended, at 1, and covers 2 in 0.25 s, hence 1, 2, 3.
    // The way back takes the items in reverse order through the same values, reaching 0 at time 1.
    EXPECT_THAT(YOver(10), Pointwise(FloatNear(1e-5f),
                                     std::vector<float>{0, 0.5f, 1, 2, 3, 2, 1, 0.5f, 0, 0}));
    EXPECT_THAT(calls, ElementsAre("done"));
}

TEST_F(Tweens, APrependedIntervalInAnEndlessSequenceWaitsBeforeEachRound) {
    int shakes = 0;
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    // The interval goes before the callback although it is added later, and makes a round 0.5 s
    // long with the callback at its end: 0.5, 1.0, 1.5.
    seq.AppendCallback([&] { ++shakes; }).PrependInterval(0.5f).SetLoops(-1);
    engine.RunFrames(4, kDt);  // 0.375 s
    EXPECT_EQ(shakes, 0);
    engine.Frame(kDt);  // 0.5 s
    EXPECT_EQ(shakes, 1);
    engine.RunFrames(8, kDt);  // 1.5 s
    EXPECT_EQ(shakes, 3);
    EXPECT_EQ(eng::Tweens::KillTweensOf(obj), 1);
    engine.RunFrames(8, kDt);
    EXPECT_EQ(shakes, 3);
}

TEST_F(Tweens, ASequenceDiesWithItsTargetAndSkipsItemsWhoseTargetIsGone) {
    struct Label : eng::Component {};
    auto* label = eng::CreateObject("label")->AddComponent<Label>();
    float labelAlpha = 1;
    int writesAfter = 0;
    bool destroyed = false;
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    seq.Append(eng::Tween::To<float>([&] { return labelAlpha; },
                                     [&](float a) {
                                         labelAlpha = a;
                                         if (destroyed) ++writesAfter;
                                     },
                                     0.0f, 0.5f, label))
        .Join(eng::Tweens::MoveLocalY(tr, 1.0f, 0.5f).SetEase(eng::Ease::Linear));
    int completed = 0;
    seq.OnComplete([&] { ++completed; });
    engine.Frame(kDt);
    // Only this item's target is gone. The sequence belongs to obj and plays on, so the joined
    // move reaches 1 and completion still comes, at 0.5 s.
    eng::Destroy(label);
    destroyed = true;
    engine.RunFrames(5, kDt);
    EXPECT_EQ(writesAfter, 0);
    EXPECT_EQ(Y(), 1.0f);
    EXPECT_EQ(completed, 1);

    // The sequence's own target going ends it silently.
    auto token = std::make_shared<int>(1);
    tr.SetLocalPosition({0, 0, 0});
    eng::Sequence s2 = eng::Tweens::NewSequence(token);
    s2.Append(eng::Tweens::MoveLocalY(tr, 1.0f, 0.5f)).OnComplete([&] { ++completed; });
    engine.Frame(kDt);
    token.reset();
    engine.RunFrames(6, kDt);
    // The transform is still alive, so it is the end of the sequence that stopped its item. The
    // one frame before that stood at time 0 and left y at 0.
    EXPECT_EQ(Y(), 0.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s2.IsActive());
}

TEST_F(Tweens, KillingASequenceWithCompletionRunsItToTheEnd) {
    float alpha = 1;
    std::vector<std::string> calls;
    eng::Sequence seq = eng::Tweens::NewSequence(obj);
    seq.Append(eng::Tweens::ScaleTo(tr, {1, 1, 1}, 0.1f))
        .AppendInterval(0.5f)
        .Append(eng::Tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f,
                                      0.4f, obj))
        .AppendCallback([&] { calls.push_back("hide"); })
        .OnComplete([&] { calls.push_back("done"); });
    tr.SetLocalScale({0.5f, 0.5f, 0});
    engine.Frame(kDt);
    // One frame has passed, at sequence time 0. The rest, about a second of tweens and interval
    // plus the callback, is run inside this call, and "hide" comes before the sequence's own
    // completion.
    eng::Tweens::KillTweensOf(obj, true);
    EXPECT_EQ(tr.localScale(), (eng::Vec3{1, 1, 1}));
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_THAT(calls, ElementsAre("hide", "done"));
}

TEST_F(Tweens, ATweenInASequenceCannotBeAddedTwice) {
    eng::LogCapture capture;
    eng::TweenHandle t = eng::Tweens::MoveLocalY(tr, 1.0f, 0.25f);
    eng::Sequence a = eng::Tweens::NewSequence(obj), b = eng::Tweens::NewSequence(obj);
    a.Append(t);
    // Refused with a warning; the tween stays in the first sequence, which plays it to its end
    // below.
    b.Append(t);
    EXPECT_TRUE(capture.Contains(eng::LogLevel::Warning, "sequence"));
    engine.RunFrames(3, kDt);
    EXPECT_EQ(Y(), 1.0f);
}

TEST(TweenTeardown, EngineTeardownDropsEveryTween) {
    int completed = 0;
    auto token = std::make_shared<int>(0);
    {
        eng::Engine engine;
        // Lives inside the block with the engine and is destroyed before it, so the teardown must
        // drop the tween without calling the getter or setter.
        float v = 0;
        eng::Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f, token)
            .OnComplete([&] { ++completed; });
    }
    eng::Engine next;
    // Ten frames reach 1.125 s, more than twice the duration: a tween left over from the first
    // engine would have completed.
    next.RunFrames(10, kDt);
    EXPECT_EQ(completed, 0);
}

TEST(TweenCallbacks, SmallAndLargeCapturesRunAndLetGoOfWhatTheyHoldOnce) {
    for (const bool large : {false, true}) {
        SCOPED_TRACE(large ? "large" : "small");
        auto token = std::make_shared<int>(0);
        {
            std::array<char, 64> wide{};  // too large to be held in place
            eng::TweenCallback a;
            if (!large)
                a = [token] { ++*token; };
            else
                a = [token, wide] { *token += 1 + wide[0]; };
            eng::TweenCallback b = a;             // a copy
            eng::TweenCallback d = std::move(a);  // a move leaves nothing behind
            // The callback that was moved from must be empty, which is also why the share count
            // below does not include it.
            EXPECT_FALSE(a);
            b();
            d();
            EXPECT_EQ(*token, 2);
            // The token itself and the copies held by the two callbacks.
            EXPECT_EQ(token.use_count(), 3);
            b = d;  // assigned over: the old one lets go
            // The old share goes and a new one comes, so the count stays 3; a capture that was not
            // released would make it 4.
            EXPECT_EQ(token.use_count(), 3);
        }
        EXPECT_EQ(token.use_count(), 1);
    }
}

}  // namespace
