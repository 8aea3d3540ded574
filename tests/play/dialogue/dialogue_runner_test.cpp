// The dialogue runner on the engine's manual clock: typing and taps, closing once, switching
// off mid-line, a missing text, the random pick, the voice blips and the custom portraits.
#include "play/cutscenes/dialogue_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/base/log.h"

using ::testing::ElementsAre;

namespace {

constexpr float kDt = 0.125f;  // exact in binary: frame sums are exact

using Kind = DialoguePortrait::Kind;

// Records what the runner shows; switching the box off calls back as the component does.
struct FakeView : DialogueView {
    DialogueRunner* runner = nullptr;
    bool active = false;
    int activations = 0;
    std::string text;
    std::map<std::pair<int, int>, bool> shown, animating;
    std::vector<std::string> voices;
    std::vector<float> voiceTimes;
    float now = 0;

    static std::pair<int, int> Key(DialoguePortrait p) { return {static_cast<int>(p.kind), p.index}; }
    void SetBoxActive(bool on) override {
        const bool was = active;
        active = on;
        if (on && !was) ++activations;
        if (was && !on && runner) runner->Close();
    }
    void SetText(const std::string& typed) override { text = typed; }
    void ShowPortrait(DialoguePortrait p, bool on) override { shown[Key(p)] = on; }
    void AnimatePortrait(DialoguePortrait p, bool playing) override { animating[Key(p)] = playing; }
    void PlayVoice(const DialogueVoice& v) override {
        voices.push_back(v.name);
        voiceTimes.push_back(now);
    }
    bool Shown(Kind k, int i = 0) { return shown[{static_cast<int>(k), i}]; }
    bool Animating(Kind k, int i = 0) { return animating[{static_cast<int>(k), i}]; }
};

class DialogueRunnerTest : public ::testing::Test {
protected:
    eng::Engine engine;
    FakeView view;
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;
    std::vector<int> pickCounts;
    int pickResult = 0;
    int done = 0;
    int textId = 0;
    DialogueRunner runner{view, &textId,
                          [this](const std::string& path) -> std::optional<std::string> {
                              asked.push_back(path);
                              auto it = files.find(path);
                              if (it == files.end()) return std::nullopt;
                              return it->second;
                          },
                          [this](int n) {
                              pickCounts.push_back(n);
                              return pickResult;
                          }};

    DialogueRunnerTest() { view.runner = &runner; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.Frame(kDt);
            view.now += kDt;
        }
    }
    void Load(const std::string& text, const std::string& path = "maps/songDialogue") {
        files[path] = text;
        runner.Load(path, [this] { ++done; });
    }
};

TEST_F(DialogueRunnerTest, TapCompletesATypingLineAndTheNextTapAdvances) {
    // "Hello" types for 5 × 0.05 s; the second line is the last.
    Load(":dad:Hello\n:bf:Yo!!!");
    EXPECT_TRUE(view.active);
    EXPECT_TRUE(view.Shown(Kind::Op));
    EXPECT_FALSE(view.Shown(Kind::My));
    EXPECT_TRUE(view.Animating(Kind::Op));
    Frames(2);  // 0.125 s: two and a half characters
    EXPECT_EQ(view.text, "He");
    EXPECT_TRUE(runner.typing());

    runner.Skip();
    EXPECT_EQ(view.text, "Hello");
    EXPECT_FALSE(runner.typing());
    EXPECT_FALSE(view.Animating(Kind::Op));
    EXPECT_EQ(runner.lineIndex(), 0);

    runner.Skip();
    EXPECT_EQ(runner.lineIndex(), 1);
    EXPECT_TRUE(view.Shown(Kind::My));
    EXPECT_FALSE(view.Shown(Kind::Op));
    EXPECT_TRUE(view.Animating(Kind::My));
    EXPECT_EQ(view.text, "");

    // A tap while the last line types completes it rather than closing the box.
    Frames(1);
    runner.Skip();
    EXPECT_EQ(view.text, "Yo!!!");
    EXPECT_TRUE(view.active);
    EXPECT_EQ(done, 0);
    runner.Skip();
    EXPECT_FALSE(view.active);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogueRunnerTest, LineTypesByItselfAndTagsCountRawButStayBalanced) {
    // 26 units as written (1.3 s), two characters to show.
    Load("::<color=#ff0000>ab</color>");
    Frames(2);
    EXPECT_EQ(view.text, "");  // 0.25 s of 1.3 s: not yet the first of two characters
    Frames(4);                 // 0.75 s
    EXPECT_EQ(view.text, "<color=#ff0000>a</color>");
    Frames(5);  // 1.375 s
    EXPECT_EQ(view.text, "<color=#ff0000>ab</color>");
    EXPECT_FALSE(runner.typing());
    EXPECT_TRUE(view.active);  // waits for the tap
}

TEST_F(DialogueRunnerTest, ClosesOnceHoweverItIsEnded) {
    Load(":bf:one!");
    runner.Skip();  // complete
    runner.Skip();  // close
    EXPECT_EQ(done, 1);
    runner.Skip();  // a tap on the finished box only hides it again
    runner.Close();
    EXPECT_FALSE(view.active);
    EXPECT_EQ(done, 1);
    // Loaded again, a closed box stays off; the new callback runs at once.
    runner.Load("maps/songDialogue", [this] { done += 10; });
    EXPECT_FALSE(view.active);
    EXPECT_EQ(view.activations, 1);
    EXPECT_EQ(done, 11);
}

TEST_F(DialogueRunnerTest, SwitchedOffMidLineStopsWithoutCompletingAndRunsTheCallbackOnce) {
    runner.settings.opPlayerSound = {"op", 0.125f};
    Load(":dad:A long line that types a while");
    Frames(3);
    const std::string partial = view.text;
    const size_t blips = view.voices.size();
    EXPECT_FALSE(partial.empty());
    view.SetBoxActive(false);  // the object is switched off: the box closes itself
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(runner.typing());
    Frames(20);
    EXPECT_EQ(view.text, partial);
    EXPECT_EQ(view.voices.size(), blips);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogueRunnerTest, TeardownDropsTheCallbackAndACallbackMayLoadAgain) {
    Load(":bf:bye!");
    runner.Close(false);
    EXPECT_EQ(done, 0);
    runner.Close();
    EXPECT_EQ(done, 0);  // dropped, not kept for later

    // The callback is moved out before it runs: reloading from inside it runs the new one.
    DialogueRunner second(view, &textId, [](const std::string&) { return std::string(":a:b"); },
                          nullptr);
    view.runner = &second;
    int inner = 0;
    second.Load("x", [&] {
        ++done;
        second.Load("x", [&] { ++inner; });
    });
    second.Skip();
    second.Skip();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(DialogueRunnerTest, MissingTextLogsTheCallersPathHidesTheBoxAndRunsTheCallback) {
    eng::LogCapture log;
    runner.settings.dialogTextId = "tutorial-one";
    runner.Load("maps/songDialogue", [this] { ++done; });
    EXPECT_THAT(asked, ElementsAre("maps/tutorial-one"));  // the own id wins over the path
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Error load text assets maps/songDialogue"));
    EXPECT_FALSE(view.active);
    EXPECT_EQ(view.activations, 0);
    EXPECT_EQ(done, 1);
}

TEST_F(DialogueRunnerTest, PresetTextStandsInForAMissingFile) {
    runner.settings.presetText = ":bf:preset";
    runner.Load("maps/none", [this] { ++done; });
    EXPECT_TRUE(view.active);
    EXPECT_EQ(runner.current()->text, "preset");
}

TEST_F(DialogueRunnerTest, RandomTextShowsOnePickedLineAndAShortPickCloses) {
    runner.settings.isRandomText = true;
    pickResult = 2;
    Load(":bf:first\n\n:dad:third\n:bf:fourth");
    EXPECT_THAT(pickCounts, ElementsAre(4));  // short lines are drawn from too
    EXPECT_THAT(runner.lines(), ElementsAre(":dad:third"));
    EXPECT_EQ(runner.current()->speaker, "dad");
    runner.Skip();
    runner.Skip();
    EXPECT_EQ(done, 1);

    DialogueRunner other(view, &textId, [](const std::string&) { return std::string(":a:b\nab"); },
                         [](int) { return 1; });
    other.settings.isRandomText = true;
    view.runner = &other;
    int closed = 0;
    other.Load("x", [&] { ++closed; });
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(view.activations, 1);  // only the first runner's box was ever on
}

TEST_F(DialogueRunnerTest, VoiceBlipsEveryClipLengthWhileTypingWithTheFallbackForAMissingClip) {
    runner.settings.opPlayerSound = {"op-voice", 0.25f};
    runner.settings.fallbackSound = {"pixelText", 0.375f};
    // 18 units: 0.9 s of typing.
    Load(":dad:eighteen units long\n:bf:eighteen units long\n:bf:short");
    Frames(10);
    EXPECT_THAT(view.voices, ElementsAre("op-voice", "op-voice", "op-voice"));
    EXPECT_THAT(view.voiceTimes, ElementsAre(0.25f, 0.5f, 0.75f));
    EXPECT_FALSE(runner.typing());

    view.voices.clear();
    view.voiceTimes.clear();
    const float start = view.now;
    runner.Skip();
    Frames(10);
    EXPECT_EQ(runner.voice().name, "pixelText");
    EXPECT_THAT(view.voiceTimes, ElementsAre(start + 0.375f, start + 0.75f));

    // A tap stops the blips with the typing.
    view.voices.clear();
    runner.Skip();
    runner.Skip();
    Frames(10);
    EXPECT_TRUE(view.voices.empty());
}

TEST_F(DialogueRunnerTest, AVoiceOfNoLengthLoopsNothing) {
    runner.settings.myPlayerSound = {"silent", 0.0f};
    Load(":bf:a line that types");
    Frames(12);
    EXPECT_TRUE(view.voices.empty());
    EXPECT_EQ(view.text, "a line that types");
}

TEST_F(DialogueRunnerTest, CustomPortraitsMatchTheLowerCaseSpeakerByName) {
    runner.settings.isUseCustomCharacter = true;
    runner.settings.customPortraits = {"Dad", "Mom", "bf"};
    Load(":mom:hello\n:Dad:hey!\n:dad:hi!!");
    EXPECT_THAT(std::vector<bool>({view.Shown(Kind::Custom, 0), view.Shown(Kind::Custom, 1),
                                   view.Shown(Kind::Custom, 2)}),
                ElementsAre(false, true, false));
    EXPECT_TRUE(view.Animating(Kind::Custom, 1));
    runner.Skip();
    EXPECT_FALSE(view.Animating(Kind::Custom, 1));
    runner.Skip();  // "Dad" as written matches no portrait: the speaker is not lowered
    EXPECT_FALSE(view.Shown(Kind::Custom, 0));
    EXPECT_FALSE(view.Shown(Kind::Custom, 1));
    runner.Skip();
    runner.Skip();
    EXPECT_TRUE(view.Shown(Kind::Custom, 0));
}

}  // namespace
