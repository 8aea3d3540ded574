// A song played in a real window (under a virtual X display): its week's stage is drawn with
// its three singers on it, the singers bounce on the beat, and the opponent and the player each
// change their picture when they sing a note. Lane keys are sent as SDL events for the player's
// notes. The screenshots are kept in the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/object/signal.h"
#include "engine/desktop/desktop.h"
#include "engine/ui/draw_list.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/files.h"
#include "engine/store/settings.h"
#include "engine/tween/tween.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/stage/stage_components.h"
#include "play/stage/map_data.h"
#include "support/play_fixture.h"
#include "support/play_window.h"
#include "support/scratch_folder.h"
#include "support/screenshot.h"
#include "support/current_play.h"

namespace {

namespace fs = std::filesystem;
using screenshot::Rgb;
using screenshot::Shot;

using play_window::kLaneKeys;
using play_window::PushKey;

bool Differs(Rgb a, Rgb b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) > 0.12f;
}

// Where a singer's picture was drawn in the last frame, in screen pixels from the top left.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// Which pixels of a singer's box it covers: where the shot with it differs from the same frame
// drawn without it. Its own shape, wherever the camera has moved the stage.
struct Silhouette {
    Box box;
    std::vector<bool> covered;
    int Count() const {
        int n = 0;
        for (bool c : covered) n += c;
        return n;
    }
    // Across the box, where the covered pixels are on average: a singer turning to a side
    // leans and reaches that way.
    float MiddleX() const {
        double sum = 0;
        int n = 0;
        for (size_t i = 0; i < covered.size(); ++i)
            if (covered[i]) {
                sum += static_cast<double>(i % static_cast<size_t>(box.w));
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
};

class StageWindow : public testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(std::make_unique<eng::MemorySettings>());
        eng::SetDataFolder(data.path());
        // The song's audio with a chart of ours in the data folder: two opponent notes, left then
        // right, then the player's answer, right then left.
        songId = DefaultSongId();
        ASSERT_FALSE(songId.empty());
        std::vector<play_test::Entry> notes = {
            {.start = 2.0f, .noteId = 0, .mustHit = false},
            {.start = 3.5f, .noteId = 3, .mustHit = false},
            {.start = 5.0f, .noteId = 3, .mustHit = true},
            {.start = 6.5f, .noteId = 0, .mustHit = true},
        };
        std::ofstream(data.path() / (songId + ".json")) << play_test::ChartText(notes, 96);

        engine = std::make_unique<eng::Engine>(eng::EngineConfig{.headless = false});
        std::string error;
        desktop = play_window::OpenWindow(&error);
        ASSERT_TRUE(desktop) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The stage and its singers from their templates, as the game loads them.
        RegisterStageComponents();
        RegisterDialogReaders();
        ASSERT_TRUE(StartDesktopPlay(songId, DifficultMode::normal, &error)) << error;
        fs::create_directories(shots);
    }
    void TearDown() override {
        play_window::Close(desktop, engine);
    }

    eng::SdlRenderer& renderer() { return *desktop->renderer(); }

    fs::path Save(const std::string& name) {
        const fs::path file = shots / (name + ".png");
        std::string error;
        EXPECT_TRUE(renderer().SaveScreenshot(file, &error)) << error;
        return file;
    }

    // The last drawn box of a singer's picture; none when it was not drawn.
    std::optional<Box> DrawnBox(const Character& c) {
        const eng::SpriteRenderer* sr = c.spriteRenderer();
        if (!sr || !sr->sprite) return std::nullopt;
        const eng::DrawList& list = renderer().drawList();
        for (size_t i = 0; i < list.worldCount(); ++i) {
            const eng::DrawCommand& cmd = list.commands()[i];
            if (cmd.sprite.get() == sr->sprite.get())
                return Box{static_cast<int>(std::lround(cmd.dst.x)), static_cast<int>(std::lround(cmd.dst.y)),
                           static_cast<int>(std::lround(cmd.dst.w)), static_cast<int>(std::lround(cmd.dst.h))};
        }
        return std::nullopt;
    }

    // A shot of the frame as it stands, then of the same frame with these singers undrawn.
    std::vector<Silhouette> Silhouettes(const std::string& name, const std::vector<Character*>& singers) {
        const fs::path with = Save(name);
        std::vector<Silhouette> out(singers.size());
        std::vector<eng::Color> colours;
        for (size_t i = 0; i < singers.size(); ++i) {
            if (auto box = DrawnBox(*singers[i])) out[i].box = *box;
            eng::SpriteRenderer* sr = singers[i]->spriteRenderer();
            colours.push_back(sr->color);
            sr->color.a = 0;
        }
        const fs::path bare = Save(name + "-bare");
        for (size_t i = 0; i < singers.size(); ++i) singers[i]->spriteRenderer()->color = colours[i];
        const Shot a(with), b(bare);
        if (!a.ok() || !b.ok()) return {};
        for (Silhouette& s : out)
            for (int y = 0; y < s.box.h; ++y)
                for (int x = 0; x < s.box.w; ++x) {
                    const int sx = s.box.x + x, sy = s.box.y + y;
                    const bool inside = sx >= 0 && sy >= 0 && sx < a.w() && sy < a.h();
                    s.covered.push_back(inside && Differs(a.At(sx, sy), b.At(sx, sy)));
                }
        return out;
    }

    std::vector<BoxBase*> Notes() const { return play_window::ActiveNotes(*play_test::CurrentPlay()); }

    test_support::ScratchFolder data;
    std::string songId;
    fs::path shots = fs::path(GAME_BINARY_DIR) / "screenshots";
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Desktop> desktop;
};

// Which picture of its sheet a singer shows.
std::string FrameOf(const Character& c) {
    const eng::SpriteRenderer* sr = c.spriteRenderer();
    if (!sr || !sr->sprite) return "";
    return std::to_string(sr->sprite->u0) + "," + std::to_string(sr->sprite->v0);
}

const std::string& StateOf(const Character& c) {
    static const std::string none;
    const eng::Animator* a = c.gameObject().GetComponent<eng::Animator>();
    return a ? a->currentStateName() : none;
}

TEST_F(StageWindow, TheSongsStageAndItsThreeSingersAreDrawnAndASingerTurnsToTheNoteItSings) {
    // Each side's first note: the singer's shape just before it, and once it sings it.
    struct Side {
        bool opponent = false;
        std::optional<int> lane;              // of its first note, once sung
        std::map<std::string, Silhouette> idle;  // by picture, before its first note
        std::optional<Silhouette> singing;
        std::string singingState;
        float IdleMiddleX() const {
            float sum = 0;
            for (const auto& [frame, s] : idle) sum += s.MiddleX();
            return idle.empty() ? 0.0f : sum / static_cast<float>(idle.size());
        }
    };
    std::array<Side, 2> sides;
    sides[0].opponent = true;
    std::array<std::optional<int>, 4> held;  // frames left of a lane key's tap
    std::set<std::string> idleFrames;        // the girlfriend's pictures while she idles
    std::optional<std::vector<Silhouette>> stage;
    eng::Subscription sub;
    std::array<int, 2> framesSinceSung{};

    // At most 40 s of frames.
    for (int frame = 0; frame < 40 * 60 && !(sides[0].singing && sides[1].singing); ++frame) {
        engine->Frame(desktop->NextFrameTime());
        GameController* gc = play_test::CurrentPlay();
        if (!gc || !gc->motion().IsSongStarted() || !gc->mapData) continue;
        // The stage held where the camera turns to no singer: every singer's box is whole on
        // the screen in every shot.
        if (eng::GameObject* bg = gc->background.Get()) {
            eng::Tweens::KillTweensOf(bg);
            bg->transform().SetLocalPosition({0, 0, 0});
        }
        MapData* map = gc->mapData.Get();
        Character* op = map->opPlayer.Get();
        Character* me = map->myPlayer.Get();
        Character* gf = map->girlFriendPlayer.Get();
        ASSERT_TRUE(op && me && gf);
        if (!sub.Active())
            sub = gc->field().onNote.Connect([&](const NoteEvent& e) {
                Side& side = sides[e.isOpponent ? 0 : 1];
                if (e.kind == NoteEvent::Kind::Hit && !side.lane) side.lane = e.lane;
            });
        idleFrames.insert(FrameOf(*gf));
        if (!stage) stage = Silhouettes("stage", {op, me, gf});

        for (size_t i = 0; i < sides.size(); ++i) {
            Side& side = sides[i];
            Character* singer = side.opponent ? op : me;
            const std::string who = side.opponent ? "opponent" : "player";
            // Each picture of its idle bounce, while it waits for its first note.
            if (!side.lane && StateOf(*singer) == "idle" && !side.idle.count(FrameOf(*singer)))
                side.idle[FrameOf(*singer)] =
                    Silhouettes(who + "-idle-" + std::to_string(side.idle.size()), {singer})[0];
            // A few frames after its first note is sung, it shows the note's pose.
            if (side.lane && !side.singing && ++framesSinceSung[i] >= 4) {
                side.singingState = StateOf(*singer);
                side.singing = Silhouettes(who + "-singing", {singer})[0];
            }
        }
        // Tap the player's notes as they reach the line.
        const float line = gc->JudgeLineY();
        for (int lane = 0; lane < 4; ++lane)
            if (held[lane] && --*held[lane] <= 0) {
                PushKey(kLaneKeys[lane], false);
                held[lane].reset();
            }
        for (BoxBase* box : Notes()) {
            const int lane = box->rules.lane;
            if (box->rules.isOpponent || box->rules.isTouched || lane < 0 || lane > 3 || held[lane]) continue;
            if (const float ahead = box->Y() - line; ahead < 0.25f && ahead > -0.5f) {
                PushKey(kLaneKeys[lane], true);
                held[lane] = 3;
            }
        }
    }
    GameController* gc = play_test::CurrentPlay();
    ASSERT_TRUE(gc && gc->mapData);
    ASSERT_TRUE(stage && stage->size() == 3u);

    // The stage of the song's week, in layers: its back picture fills the screen with many
    // colours, not one backdrop colour.
    const std::shared_ptr<Song> song = LevelController::ins->GetCurrentSong();
    ASSERT_TRUE(song);
    const std::string back = "Art/stages/week" + std::to_string(song->catalogueWeek) + "-back.png";
    bool backDrawn = false;
    for (size_t i = 0; i < renderer().drawList().worldCount(); ++i) {
        const auto& cmd = renderer().drawList().commands()[i];
        backDrawn |= cmd.sprite && cmd.sprite->picture == back && cmd.dst.x <= 0 && cmd.dst.y <= 0 &&
                     cmd.dst.x + cmd.dst.w >= 540 && cmd.dst.y + cmd.dst.h >= 960;
    }
    EXPECT_TRUE(backDrawn) << back << " covers the screen";
    const Shot bare(shots / "stage-bare.png");
    ASSERT_TRUE(bare.ok());
    std::set<int> colours;
    for (int y = 80; y < bare.h() - 100; y += 4)
        for (int x = 0; x < bare.w(); x += 4) {
            const Rgb c = bare.At(x, y);
            colours.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 +
                           static_cast<int>(c.b * 15));
        }
    EXPECT_GT(colours.size(), 80u) << "a stage, not a blank or single-colour background";
    // A lit stage: the upper half holds bright lights as well as its darker parts.
    EXPECT_GT(bare.Bright(0, 80, bare.w(), bare.h() / 2, 0.7f), 0.02f);

    // Each singer covers much of its box on the stage, and stands on the screen.
    const char* names[] = {"opponent", "player", "girlfriend"};
    for (size_t i = 0; i < 3; ++i) {
        const Silhouette& s = (*stage)[i];
        EXPECT_GT(s.box.w, 100) << names[i];
        EXPECT_GT(s.box.x + s.box.w, 0) << names[i];
        EXPECT_LT(s.box.x, 540) << names[i];
        EXPECT_GT(s.Count(), static_cast<int>(s.covered.size()) / 5) << names[i] << " is drawn on the stage";
    }
    // The girlfriend only idles, and bounces on the beat through several pictures.
    EXPECT_GE(idleFrames.size(), 3u);

    // Both sides sang their note, in that note's pose: the singer leans and reaches to the
    // note's side, well past where its bounce takes it.
    for (const Side& side : sides) {
        const char* who = side.opponent ? "opponent" : "player";
        ASSERT_TRUE(side.lane && side.singing) << who;
        EXPECT_EQ(side.singingState.rfind("sing", 0), 0u) << who << " is in " << side.singingState;
        ASSERT_GE(side.idle.size(), 2u) << who << " bounces through its idle pictures";
        float bounce = 0;
        for (const auto& [frame, s] : side.idle) {
            EXPECT_GT(s.Count(), 4000) << who << " idles on the stage";
            bounce = std::max(bounce, std::fabs(s.MiddleX() - side.IdleMiddleX()));
        }
        EXPECT_GT(side.singing->Count(), 4000) << who;
        // Its first note is left for the opponent and right for the player.
        const float turn = side.singing->MiddleX() - side.IdleMiddleX();
        EXPECT_GT(std::fabs(turn), bounce + 8.0f) << who << " turns to sing";
        if (*side.lane == 0)
            EXPECT_LT(turn, 0.0f) << who << " turns left to sing a left note";
        else
            EXPECT_GT(turn, 0.0f) << who << " turns right to sing a right note";
    }
}

}  // namespace
