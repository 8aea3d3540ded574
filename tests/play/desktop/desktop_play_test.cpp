// The desktop game in a window (SDL's dummy video and audio drivers): a built-in song played
// in real time with key presses sent as SDL events. The keys press fingers at the lanes, so the
// notes are hit and judged by the touch path; the song position follows the wall clock; and a
// screenshot of play shows the lanes, notes, judge line, HUD texts and the health bar.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "frontend/dialog.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/key_fingers.h"
#include "engine/desktop/desktop.h"
#include "engine/render/screen.h"
#include "engine/resources/resources.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/template/template.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "engine/ui/text_metrics.h"
#include "engine/time/time.h"
#include "play/notes/box_base.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/notes/note_look.h"
#include "play/stage/play_view.h"
#include "play/stage/stage_components.h"
#include "support/job_frames.h"
#include "support/play_fixture.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/current_play.h"

namespace {

using Clock = std::chrono::steady_clock;

using screenshot::Rgb;
using screenshot::Shot;

// Hue in degrees, with saturation and value, of a colour.
void Hsv(Rgb c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    v = mx;
    s = mx > 0 ? (mx - mn) / mx : 0;
    if (mx == mn) {
        h = 0;
        return;
    }
    if (mx == c.r) h = 60 * std::fmod((c.g - c.b) / (mx - mn) + 6, 6.0f);
    else if (mx == c.g) h = 60 * ((c.b - c.r) / (mx - mn) + 2);
    else h = 60 * ((c.r - c.g) / (mx - mn) + 4);
}

// The lane whose colour is nearest in hue to a clearly coloured pixel; -1 for dull pixels.
int NearestLaneHue(Rgb c, const NoteLook& look) {
    float h, s, v;
    Hsv(c, h, s, v);
    // Bright tints only: the receptors, not the darker, saturated stage behind them.
    if (s < 0.15f || v < 0.75f) return -1;
    int best = -1;
    float bestD = 1e9f;
    for (int k = 0; k < 4; ++k) {
        const eng::Color lc = look.LaneColour(k);
        float lh, ls, lv;
        Hsv({lc.r, lc.g, lc.b}, lh, ls, lv);
        float d = std::fabs(h - lh);
        d = std::min(d, 360 - d);
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    return bestD < 30 ? best : -1;
}

// Runs a check at the end of each frame's updates, before drawing: the song position it reads
// is the one play read in this frame (the device moves it on its own thread meanwhile).
class LateCheck : public eng::Component {
public:
    std::function<void()> check;
    void LateUpdate() override {
        if (check) check();
    }
};

class DesktopPlay : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::SetDataFolder(data.path());
        // The song's own audio with a chart of ours in the data folder, which is played in place
        // of the built-in one: player notes from the first second, every lane, one long note.
        songId = DefaultSongId();
        ASSERT_FALSE(songId.empty());
        std::vector<play_test::Entry> notes;
        for (int i = 0; i < 12; ++i)
            notes.push_back({.start = 0.5f + 0.375f * i, .noteId = i % 4, .mustHit = true,
                             .length = i == 6 ? 0.8f : 0.0f});
        std::ofstream(data.path() / (songId + ".json")) << play_test::ChartText(notes, 96);
        sections = notes.size();

        RegisterStageComponents();  // the game registers them with its scenes: play on the stage

        RegisterDialogReaders();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        desktop = play_window::OpenWindow(&error);
        ASSERT_TRUE(desktop) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
    }
    void TearDown() override {
        engine.reset();
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }

    std::vector<BoxBase*> Notes() const { return play_window::ActiveNotes(*play_test::CurrentPlay()); }

    test_support::ScratchFolder data;
    std::string songId;
    size_t sections = 0;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
};

TEST_F(DesktopPlay, KeysHitNotesInRealTimeAndTheScreenShowsThePlay) {
    const auto shotFile = std::filesystem::path(GAME_BINARY_DIR) / "screenshots" / "desktop_play.png";
    std::filesystem::create_directories(shotFile.parent_path());
    std::filesystem::remove(shotFile);

    int touched = 0;
    eng::Subscription sub;
    std::set<int> keyFingersSeen;
    play_window::Player keys;
    std::map<int, float> crossedAt;  // boxID -> song position in the frame it crossed
    std::map<int, float> crossDt;
    float checkedAt = 0.0f;
    bool shotTaken = false;
    float songStartPos = -1;
    Clock::time_point songStartWall;
    float lastPos = 0;
    Clock::time_point lastWall;

    bool done = false;
    // At most 40 s of frames.
    for (int n = 0; !done && n < 40 * 60; ++n) {
        const float dt = desktop->NextFrameTime();
        engine->Frame(dt);
        GameController* gc = play_test::CurrentPlay();
        if (!gc) continue;
        if (!sub.Active()) {
            sub = gc->onTouchBox.Subscribe([&](BoxBase*) { ++touched; });
            eng::CreateObject("LateCheck")->AddComponent<LateCheck>()->check = [&] {
                GameController* c = play_test::CurrentPlay();
                const float at = c->musicController->GetCurrentTimePlay();
                // A frame, in song time: after a stall longer than the frame cap the song has
                // run on further than the frame time says.
                const float frame = std::max(eng::Time::unscaledDeltaTime(), at - checkedAt);
                checkedAt = at;
                for (BoxBase* box : Notes())
                    if (!crossedAt.count(box->rules.boxID) && box->Y() <= c->JudgeLineY()) {
                        crossedAt[box->rules.boxID] = at;
                        crossDt[box->rules.boxID] = frame;
                    }
            };
        }
        for (int i = 0; i < eng::Input::touchCount(); ++i)
            if (eng::Input::GetTouch(i).fingerId >= eng::KeyFingers::kFingerIdBase)
                keyFingersSeen.insert(eng::Input::GetTouch(i).fingerId);

        const float pos = gc->musicController->GetCurrentTimePlay();
        if (gc->motion().IsSongStarted() && pos > 0.05f) {
            if (songStartPos < 0) {
                songStartPos = pos;
                songStartWall = Clock::now();
            }
            lastPos = pos;
            lastWall = Clock::now();
        }
        keys.Frame(*gc);

        int onScreen = 0;
        for (BoxBase* box : Notes()) onScreen += box->Y() < 6 ? 1 : 0;
        if (!shotTaken && touched >= 2 && onScreen >= 3) {
            std::string error;
            ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shotFile, &error)) << error;
            shotTaken = true;
        }
        done = crossedAt.size() >= sections && gc->field().shared.passedCount >= static_cast<int>(sections);
    }
    GameController* gc = play_test::CurrentPlay();
    ASSERT_TRUE(gc);
    ASSERT_TRUE(done) << "every note crossed the line and left; crossed " << crossedAt.size();

    // Hit through the touch path, by fingers the keys pressed.
    EXPECT_EQ(touched, static_cast<int>(sections));
    EXPECT_EQ(gc->judge().missCount, 0);
    EXPECT_GE(gc->judge().perfectCount, static_cast<int>(sections) - 2);
    EXPECT_GT(gc->judge().score, 0);
    EXPECT_GE(keyFingersSeen.size(), 4u);

    // The song's position follows the wall clock (the dummy driver's timer alone runs off it).
    ASSERT_GE(songStartPos, 0.0f);
    const double wall = std::chrono::duration<double>(lastWall - songStartWall).count();
    ASSERT_GT(wall, 3.0);
    EXPECT_NEAR(lastPos - songStartPos, wall, 0.04);

    // Each note crosses the judge line within a frame of the song reaching its time.
    const float offset = GameConstants::DTPMUSIC + GameConstants::DTCDEF;
    for (const auto& [id, position] : crossedAt) {
        const float due = 0.5f + 0.375f * static_cast<float>(id - 1) + offset;
        // A frame, plus the drift the scroll may keep from the song before it is corrected
        // (up to a frame of its own), plus the granularity of the device's position (one buffer).
        const float keptDrift = std::max(crossDt[id], 1.0f / 60.0f);
        EXPECT_LE(std::fabs(position - due), crossDt[id] + keptDrift + 0.011f)
            << "note " << id << " due at " << due << " crossed at " << position;
    }

    // The screenshot: not blank, the lanes in their colours where the lanes are, the judge
    // line, the score band with its text and the health bar in its two colours.
    ASSERT_TRUE(shotTaken);
    Shot shot(shotFile);
    ASSERT_TRUE(shot.ok());
    ASSERT_EQ(shot.w(), eng::Screen::width());
    PlayView* view = eng::FindFirstObjectByType<PlayView>();
    ASSERT_TRUE(view);
    // Each lane's receptor, by the lane colour its coloured pixels are nearest to in hue (only
    // around the judge line: the stage behind the lanes has colours of its own).
    std::array<eng::Vec2, 4> anchors;
    for (int lane = 0; lane < 4; ++lane) anchors[lane] = *view->LaneAnchorOnScreen(lane);
    const float laneHalf = (anchors[1].x - anchors[0].x) * 0.35f;
    const int lineY = shot.h() - static_cast<int>(anchors[1].y);
    for (int lane = 0; lane < 4; ++lane) {
        std::array<int, 4> votes{};
        const int x0 = static_cast<int>(anchors[lane].x - laneHalf);
        const int x1 = static_cast<int>(anchors[lane].x + laneHalf);
        for (int y = lineY - static_cast<int>(laneHalf); y < lineY + laneHalf; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const int k = NearestLaneHue(shot.At(x, y), view->look());
                if (k >= 0) ++votes[k];
            }
        const int best = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
        EXPECT_EQ(best, lane) << "lane " << lane << " shows mostly the colour of lane " << best;
        EXPECT_GT(votes[lane], 80);
    }
    int distinct = 0;
    {
        std::set<int> seen;
        for (int y = 0; y < shot.h(); y += 3)
            for (int x = 0; x < shot.w(); x += 3) {
                const Rgb c = shot.At(x, y);
                seen.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 +
                            static_cast<int>(c.b * 15));
            }
        distinct = static_cast<int>(seen.size());
    }
    EXPECT_GT(distinct, 60) << "the screenshot is not blank";
    // The judge line between the middle lanes: a bright row near the anchors.
    const int midX = static_cast<int>((anchors[1].x + anchors[2].x) / 2);
    float onLine = 0.0f;
    for (int y = lineY - 14; y <= lineY + 14; ++y) {
        const Rgb c = shot.At(midX, y);
        onLine = std::max(onLine, c.r + c.g + c.b);
    }
    EXPECT_GT(onLine, 1.8f);
    // Text in the score band at the top.
    const int band = shot.h() / 12;
    EXPECT_GT(shot.Count(0, 0, shot.w(), band, [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              200);
    // The health bar at the bottom: the player's green and the opponent's red.
    const int barTop = shot.h() - shot.h() / 10;
    EXPECT_GT(shot.Count(0, barTop, shot.w(), shot.h(), [](Rgb c) { return c.g > 0.7f && c.r < 0.4f; }), 100);
    EXPECT_GT(shot.Count(0, barTop, shot.w(), shot.h(), [](Rgb c) { return c.r > 0.8f && c.g < 0.4f; }), 20);
    // Notes above the receptors, in their lane's colour.
    int noteHeads = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const eng::Color lc = view->look().LaneColour(lane);
        const int x = static_cast<int>(anchors[lane].x);
        const int yTop = band, yBottom = shot.h() - static_cast<int>(anchors[lane].y) - 80;
        for (int y = yTop; y < yBottom; y += 2)
            for (int dx = -20; dx <= 20; dx += 4) {
                const Rgb c = shot.At(x + dx, y);
                noteHeads += std::fabs(c.r - lc.r) + std::fabs(c.g - lc.g) + std::fabs(c.b - lc.b) < 0.2f;
            }
    }
    EXPECT_GT(noteHeads, 50);
}

// Every line of the message lies on its dark panel, and the panel on the screen.
void ExpectTheMessageOnItsPanel() {
    const eng::UiNode* panel = nullptr;
    const eng::UiNode* text = nullptr;
    for (const eng::UiNode& n : eng::UiLayout::Shared().nodes()) {
        if (n.object->name() == "Result") panel = &n;
        if (panel && !text && n.object->parent() == panel->object) text = &n;
    }
    ASSERT_TRUE(panel && text);
    const eng::Text* words = text->object->GetComponent<eng::Text>();
    ASSERT_TRUE(words);
    const eng::Vec2 needs = eng::MeasureText(*words);
    EXPECT_LE(needs.y * text->unitScale(), panel->rect.h) << words->text;
    EXPECT_LE(needs.x * text->unitScale(), panel->rect.w) << words->text;
    EXPECT_GE(panel->rect.y, 0.0f);
    EXPECT_LE(panel->rect.y + panel->rect.h, static_cast<float>(eng::Screen::height()));
}

// A song that cannot be played (its audio download is empty, or its note template is cut short):
// the window says so in words, names the file, and keeps running until it is closed.
TEST(DesktopPlayFailure, AnUnplayableSongShowsItsMessageAndTheWindowStaysUsable) {
    namespace fs = std::filesystem;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string songId = DefaultSongId();
    ASSERT_FALSE(songId.empty());
    const struct {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& content)> damage;
        std::string says;
        const char* shot;
    } cases[] = {
        {"an empty audio download",
         [&](const fs::path& data, const fs::path&) {
             fs::create_directories(data / "MusicData");
             std::ofstream(data / "MusicData" / (songId + "_Inst.mp3")) << "";
         },
         songId + "_Inst.mp3 is empty", "desktop_failure.png"},
        {"a note template cut short",
         [](const fs::path&, const fs::path& content) {
             fs::remove(content / "notes/default-note.json");
             std::ofstream(content / "notes/default-note.json") << "{\"name\": \"default-n";
         },
         "notes/default-note: not valid JSON", "desktop_failure_note_template.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        test_support::ScratchFolder data, content;
        eng::SetDataFolder(data.path());
        // The built content, linked, with the damaged file written in its own place.
        std::error_code linked;
        fs::copy(GAME_BUILT_CONTENT_DIR, content.path(),
                 fs::copy_options::recursive | fs::copy_options::create_hard_links |
                     fs::copy_options::overwrite_existing,
                 linked);
        if (linked)
            fs::copy(GAME_BUILT_CONTENT_DIR, content.path(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        c.damage(data.path(), content.path());
        eng::SetContentRoot(content.path());
        eng::ClearTemplateCache();
        const auto shotFile = fs::path(GAME_BINARY_DIR) / "screenshots" / c.shot;
        fs::create_directories(shotFile.parent_path());
        fs::remove(shotFile);
        {
            eng::Engine engine(eng::EngineConfig{.headless = false});
            std::string error;
            auto desktop = play_window::OpenWindow(&error);
            ASSERT_TRUE(desktop) << error;
            ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
            // Each frame once the loading jobs started so far have ended.
            auto failure = [] { return SongPlayFailure(play_test::CurrentPlay()); };
            ASSERT_TRUE(test_support::StepFrames([&] { engine.Frame(desktop->NextFrameTime()); },
                                                 [&] { return failure().has_value(); }, 600));
            EXPECT_NE(failure()->find(c.says), std::string::npos) << *failure();
            for (int i = 0; i < 10; ++i) engine.Frame(desktop->NextFrameTime());
            EXPECT_FALSE(engine.quitRequested()) << "the window stays open";
            ExpectTheMessageOnItsPanel();
            ASSERT_TRUE(desktop->renderer()->SaveScreenshot(shotFile, &error)) << error;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            for (int i = 0; i < 5 && !engine.quitRequested(); ++i) engine.Frame(desktop->NextFrameTime());
            EXPECT_TRUE(engine.quitRequested()) << "and closes when asked";
        }
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
        eng::ClearTemplateCache();
        // The message panel in the middle of the screen: dark, with light text on it.
        const Shot shot(shotFile);
        ASSERT_TRUE(shot.ok());
        // The singers' icons show their faces or nothing: never a box filled white.
        EXPECT_LT(shot.Count(0, shot.h() - shot.h() / 10, shot.w(), shot.h(),
                             [](Rgb c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; }),
                  1500)
            << "white boxes by the health bar";
        const int cx = shot.w() / 2, cy = shot.h() / 2;
        const Rgb panel = shot.Mean(cx - 150, cy - 100, cx + 150, cy + 100);
        EXPECT_LT(panel.r + panel.g + panel.b, 1.2f);
        EXPECT_GT(shot.Count(cx - 190, cy - 120, cx + 190, cy + 150,
                             [](Rgb c) { return c.r + c.g + c.b > 2.2f; }),
                  300)
            << "the message's text";
        eng::SetSettings(nullptr);
        GameConstants::ResetToDefaults();
    }
}

}  // namespace
