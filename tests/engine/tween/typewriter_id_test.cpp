// The typewriter tween (visible characters of rich text, tags balanced) and tweens with an
// identity (running query, kill with and without completion).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_id.h"
#include "engine/ui/typewriter.h"
#include "engine/ui/text.h"

using ::testing::ElementsAre;

namespace {

constexpr float kDt = 0.125f;

TEST(TypedPrefix, RevealsVisibleCharactersAndClosesAnOpenTag) {
    const std::string red = "ab<color=#ff0000>cd</color>e";
    struct Case {
        std::string text;
        size_t visible;
        bool rich;
        std::string typed;
    };
    const Case cases[] = {
        {red, 0, true, ""},
        {red, 2, true, "ab"},  // no empty part opened after the last character
        {red, 3, true, "ab<color=#ff0000>c</color>"},
        {red, 4, true, "ab<color=#ff0000>cd</color>"},
        {red, 5, true, red},
        {red, 99, true, red},
        {red, 3, false, "ab<"},                            // tags type as characters
        {"a<color=#ff0000>b", 3, true, "a<c"},             // a bad tag is text as written
        {"x < y", 3, true, "x <"},                         // a '<' of the text itself
        {"vi\xE1\xBB\x87t", 3, true, "vi\xE1\xBB\x87"},  // whole code points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.visible));
        EXPECT_EQ(eng::TypedPrefix(c.text, c.visible, c.rich), c.typed);
    }
    EXPECT_EQ(eng::VisibleCharacters(red, true), 5u);
    EXPECT_EQ(eng::VisibleCharacters(red, false), 28u);
    EXPECT_EQ(eng::VisibleCharacters("vi\xE1\xBB\x87t", true), 4u);
}

class TweenPieces : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject* obj = eng::CreateObject("label");
    eng::Text* label = obj->AddComponent<eng::Text>();
};

TEST_F(TweenPieces, TypeTextRevealsEvenlyIntoItsLabelAndStopsWithIt) {
    label->text = "old";
    std::vector<std::string> seen;
    eng::TypeText(*label, "<color=#00ff00>go</color>!!", 0.5f).OnComplete([&] { seen.push_back("done"); });
    for (int i = 0; i < 5; ++i) {  // the first frame starts it at 0 s
        engine.Frame(kDt);
        seen.push_back(label->text);
    }
    EXPECT_THAT(seen, ElementsAre("", "<color=#00ff00>g</color>", "<color=#00ff00>go</color>",
                                  "<color=#00ff00>go</color>!", "done",
                                  "<color=#00ff00>go</color>!!"));

    eng::TweenHandle typing = eng::TypeText(*label, "gone", 1.0f);
    engine.Frame(kDt);
    eng::Destroy(obj);
    engine.Frame(kDt);  // the label is gone: the tween is dropped, nothing is touched
    EXPECT_FALSE(typing.IsActive());
}

TEST_F(TweenPieces, IdentityGroupsTweensOfDifferentTargets) {
    int id = 0, otherId = 0;
    auto token = std::make_shared<int>(0);
    float a = 0, b = 0, c = 0;
    std::vector<std::string> done;
    auto tweenOf = [&](float* v, eng::TweenTarget target, const char* name) {
        return eng::Tween::To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f, target)
            .SetEase(eng::Ease::Linear)
            .OnComplete([&done, name] { done.push_back(name); });
    };
    eng::SetTweenId(tweenOf(&a, token, "a"), &id);
    eng::SetTweenId(tweenOf(&b, obj, "b"), &id);
    eng::SetTweenId(tweenOf(&c, obj, "c"), &otherId);
    EXPECT_TRUE(eng::IsTweenRunning(&id));
    EXPECT_FALSE(eng::IsTweenRunning(&c));  // an address no tween was named by
    engine.Frame(kDt);
    engine.Frame(kDt);

    EXPECT_EQ(eng::KillTweensWithId(&id, /*complete=*/true), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_THAT(done, ElementsAre("a", "b"));
    EXPECT_FALSE(eng::IsTweenRunning(&id));
    EXPECT_TRUE(eng::IsTweenRunning(&otherId));

    EXPECT_EQ(eng::KillTweensWithId(&otherId), 1);
    EXPECT_EQ(c, 0.125f);  // stopped where it was (started at 0 s, one frame on), no completion
    EXPECT_THAT(done, ElementsAre("a", "b"));
    EXPECT_EQ(eng::KillTweensWithId(&otherId), 0);
}

TEST_F(TweenPieces, AnIdentityForgetsTweensThatEndedOrLostTheirTarget) {
    int id = 0;
    float v = 0;
    auto token = std::make_shared<int>(0);
    eng::SetTweenId(eng::Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f, token), &id);
    engine.Frame(kDt);
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_FALSE(eng::IsTweenRunning(&id));  // finished

    eng::SetTweenId(eng::Tween::To<float>([&] { return v; }, [&](float x) { v = x; }, 0.0f, 5.0f, token), &id);
    EXPECT_TRUE(eng::IsTweenRunning(&id));
    token.reset();
    EXPECT_FALSE(eng::IsTweenRunning(&id));  // its target is gone
    EXPECT_EQ(eng::KillTweensWithId(&id, true), 0);

    // An endless loop killed with completion ends at the end of its current loop.
    auto alive = std::make_shared<int>(0);
    int laps = 0;
    eng::Sequence loop = eng::Tweens::NewSequence(alive);
    loop.AppendInterval(0.25f).AppendCallback([&] { ++laps; });
    loop.SetLoops(-1);
    eng::SetTweenId(loop, &id);
    for (int i = 0; i < 3; ++i) engine.Frame(kDt);  // 0.25 s after its start: one lap
    EXPECT_EQ(eng::KillTweensWithId(&id, true), 1);
    EXPECT_EQ(laps, 2);
    for (int i = 0; i < 4; ++i) engine.Frame(kDt);
    EXPECT_EQ(laps, 2);
}

}  // namespace
