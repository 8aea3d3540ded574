// The settings panel's rules: how stored switches read, what each button stores and tells its
// service, and how the texts and the note delay are written.
#include "frontend/settings/setting_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/player_keys.h"
#include "core/player_settings.h"
#include "engine/store/settings.h"
#include "support/recording_settings.h"

namespace {

// Operations that write down each switch they are handed.
struct RecordingServices {
    std::vector<std::string> calls;
    // Each callable carries its own copy of the name and adds the state it is handed:
    // note("music") called with false records "music off". The callables point back at this
    // recorder, which must outlive their use.
    SettingOps Ops() {
        auto note = [this](std::string what) {
            return [this, what](bool on) { calls.push_back(what + (on ? " on" : " off")); };
        };
        return {.musicOn = note("music"), .effectOn = note("sfx"), .haptics = note("haptics")};
    }
};

class SettingRulesTest : public ::testing::Test {
protected:
    void SetUp() override { store = &test_support::InstallRecordingSettings(); }
    void TearDown() override { eng::SetSettings(nullptr); }
    test_support::RecordingSettings* store = nullptr;
    RecordingServices services;
    SettingRules rules{services.Ops()};
};

// One row for each switch, so the same checks run over all of them. The key is held by reference
// and must outlive the row; click is a member pointer, so a tap needs a SettingRules object, while
// read and text go straight to the stored value.
struct SwitchCase {
    const eng::StoredKey<int>& key;
    std::function<bool()> read;
    std::function<std::string()> text;
    void (SettingRules::*click)();
    const char* service;  // the call a tap makes when switching on; empty: none
};

std::vector<SwitchCase> Switches() {
    return {
        {player_keys::kIsBgMusicOn, PlayerSettings::isBgMusicOn, [] { return SettingRules::RefreshTexts().bgMusic; },
         &SettingRules::OnBgMusicClick, "music"},
        {player_keys::kIsSfxOn, PlayerSettings::isSfxOn, [] { return SettingRules::RefreshTexts().sfx; },
         &SettingRules::OnSfxClick, "sfx"},
        {player_keys::kIsVibration, PlayerSettings::isVibration, [] { return SettingRules::RefreshTexts().vibration; },
         &SettingRules::OnVibrationClick, "haptics"},
        {player_keys::kIsDisplayOpNote, PlayerSettings::isDisplayOpNote,
         [] { return SettingRules::RefreshTexts().opponentNote; }, &SettingRules::OnDisPlayOpNoteClick, ""},
    };
}

TEST_F(SettingRulesTest, ASwitchReadsOnWhenAbsentOrAboveZero) {
    // The rule is "above zero", not "other than zero": 2 reads on but -1 reads off. Here stored
    // only tells whether to write and labels a failure; value is what gets written.
    const struct {
        const char* stored;  // nullptr: absent
        int value;
        bool on;
    } reads[] = {{nullptr, 0, true}, {"2", 2, true}, {"1", 1, true}, {"0", 0, false}, {"-1", -1, false}};
    for (const SwitchCase& s : Switches())
        for (const auto& r : reads) {
            eng::Settings().DeleteAll();
            if (r.stored) s.key.Set(r.value);
            EXPECT_EQ(s.read(), r.on) << s.key.name() << " stored " << (r.stored ? r.stored : "nothing");
            // Matching the coloured value alone lets one check serve every label, and the closing
            // tag makes it the whole value.
            EXPECT_NE(s.text().find(std::string("<color=#FBAF5E>") + (r.on ? "ON" : "OFF") + "</color>"),
                      std::string::npos)
                << s.text();
        }
}

TEST_F(SettingRulesTest, EachTapFlipsItsSwitchStoresZeroOrOneAndTellsItsService) {
    for (const SwitchCase& s : Switches()) {
        SCOPED_TRACE(std::string(s.key.name()));
        eng::Settings().DeleteAll();
        // Starting from 2 shows that a tap does not simply restore the old number: 2 reads on, so
        // the first tap stores 0 and the second stores 1.
        s.key.Set(2);
        services.calls.clear();
        (rules.*s.click)();
        EXPECT_EQ(s.key.Get(), 0);
        (rules.*s.click)();
        EXPECT_EQ(s.key.Get(), 1);
        const std::string service = s.service;
        // Stays empty for the opponent note switch, whose taps must reach no service. For the
        // others "off" comes first, because the switch starts on.
        std::vector<std::string> expected;
        if (!service.empty()) expected = {service + " off", service + " on"};
        EXPECT_EQ(services.calls, expected);
    }
}

TEST_F(SettingRulesTest, TheTextsNameEachSettingWithItsValueInColour) {
    // Only these two are stored; the other three switches are absent and so read ON. The texts are
    // built from the store when RefreshTexts is called, so the values have to be set before it.
    player_keys::kIsSfxOn.Set(0);
    player_keys::kTimeNoteDelay.Set(-50);
    const SettingTexts t = SettingRules::RefreshTexts();
    EXPECT_EQ(t.bgMusic, "BG MUSIC : <color=#FBAF5E>ON</color>");
    EXPECT_EQ(t.sfx, "SOUND EFFECT : <color=#FBAF5E>OFF</color>");
    EXPECT_EQ(t.vibration, "VIBRATION : <color=#FBAF5E>ON</color>");
    EXPECT_EQ(t.opponentNote, "OPPONENT NOTE : <color=#FBAF5E>ON</color>");
    EXPECT_EQ(t.delayTime, "-50ms");
}

TEST(SettingDelayText, IsTheShortestPlainNumberNeverWithAnExponent) {
    // Negative zero loses its sign. 0.1f and 1e20f are not exact as floats, yet the text has just
    // the digits needed to name them, without the stray ones of the exact value; very large and
    // very small numbers are written out with zeros.
    const struct {
        float ms;
        const char* text;
    } cases[] = {{0, "0ms"},          {-0.0f, "0ms"},    {-50, "-50ms"}, {-500, "-500ms"},
                 {150, "150ms"},      {12.5f, "12.5ms"}, {0.1f, "0.1ms"}, {1e20f, "100000000000000000000ms"},
                 {-3e-5f, "-0.00003ms"}};
    for (const auto& c : cases) EXPECT_EQ(SettingRules::DelayText(c.ms), c.text) << c.ms;
}

TEST_F(SettingRulesTest, TheDelayMovesByFiftyEachTapWithoutBound) {
    EXPECT_EQ(SettingRules::RefreshTexts().delayTime, "0ms");
    // Ten taps down from 0 give -500, then thirteen up add 650 and end at 150, so the delay
    // crosses zero and is not clamped on the way. No service hears of it.
    for (int i = 0; i < 10; ++i) rules.OnMinusDelayTime();
    EXPECT_EQ(SettingRules::RefreshTexts().delayTime, "-500ms");
    EXPECT_FLOAT_EQ(player_keys::kTimeNoteDelay.Get(), -500);
    for (int i = 0; i < 13; ++i) rules.OnAddDelayTime();
    EXPECT_EQ(SettingRules::RefreshTexts().delayTime, "150ms");
    EXPECT_TRUE(services.calls.empty());
}

}  // namespace
