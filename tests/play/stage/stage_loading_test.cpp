// Stage loading in the play scene: which stage and singers the chooser keys put in place, the
// keys used up, templates that do not exist, the side swap, the camera fit and the notes' run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/asset_packs.h"
#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "play/hud/health_bar.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"
#include "engine/time/jobs.h"
#include "play/notes/note_theme_data.h"
#include "support/play_fixture.h"
#include "support/scratch_folder.h"

namespace {

using play_test::PlaySession;

constexpr const char* kSong = "nova-reyes_first-light";   // its second side is open by default
constexpr const char* kLocked = "nova-reyes_paper-rockets";  // its second side is not

// Stages of the tests' own, in a mounted pack: "maps/t-lone" has no girlfriend, tap area or
// note templates; in "maps/t-one" the opponent is also the girlfriend; "maps/t-solo" has only
// an opponent; "maps/t-nodata" is no stage at all. Their singers are marked by an
// offsetShowCam of 7.
class StagePack {
public:
    StagePack() {
        const std::string singer = R"("components": [{"type": "SpriteRenderer"},
            {"type": "Character", "offsetShowCam": 7}])";
        Write("maps/t-lone.json", R"({"name": "t-lone", "components": [{"type": "MapData",
            "myPlayer": {"ref": "me"}, "opPlayer": {"ref": "op"}}], "children": [
            {"id": "me", "name": "Me", "position": [2, 0], )" + singer + R"(},
            {"id": "op", "name": "Op", "position": [-2, 0], )" + singer + "}]}");
        Write("maps/t-one.json", R"({"name": "t-one", "components": [{"type": "MapData",
            "myPlayer": {"ref": "me"}, "opPlayer": {"ref": "op"}, "girlFriendPlayer": {"ref": "op"}}],
            "children": [
            {"id": "me", "name": "Me", "position": [2, 0], )" + singer + R"(},
            {"id": "op", "name": "Op", "position": [-2, 0], )" + singer + "}]}");
        Write("maps/t-solo.json", R"({"name": "t-solo", "components": [{"type": "MapData",
            "opPlayer": {"ref": "op"}}], "children": [
            {"id": "op", "name": "Op", "position": [-2, 0], )" + singer + "}]}");
        Write("maps/t-nodata.json", R"({"name": "t-nodata"})");
        eng::MountPack("stage-loading-test", dir_.path());
        eng::ClearTemplateCache();
    }
    ~StagePack() {
        eng::UnmountPack("stage-loading-test");
        eng::ClearTemplateCache();
    }

private:
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir_ / rel).parent_path());
        std::ofstream(dir_ / rel) << text;
    }
    test_support::ScratchFolder dir_;
};

struct Keys {
    std::string map = {}, note = {}, player = {}, opponent = {}, girlfriend = {};  // empty: not stored
};

void Store(const Keys& k) {
    auto put = [](const char* prefix, const std::string& v) {
        if (!v.empty()) player_keys::kInUseCharacter(prefix).Set(v);
    };
    put("MAP-", k.map);
    put("NOTE-", k.note);
    put("", k.player);
    put("OP-", k.opponent);
    put("GF-", k.girlfriend);
}

bool Stored(const char* prefix) { return player_keys::kInUseCharacter(prefix).Exists(); }

// Chosen singers and themes load as background jobs, here on the calling thread: frames until
// the routine has put the tap area in place (its last wait is before that).
bool RunUntilLoaded(PlaySession& s) {
    for (int i = 0; i < 600; ++i) {
        if (s.gc().tTapArea) {
            s.Frame();  // objects destroyed by the routine leave at the end of a frame
            return true;
        }
        s.Frame();
    }
    return false;
}

struct Loaded {
    std::unique_ptr<PlaySession> session;
    GameController& gc() const { return session->gc(); }
    MapData& stage() const { return *gc().mapData.Get(); }
};

Loaded Load(const Keys& keys, const char* song = kSong,
            std::function<void(GameController&)> before = nullptr, int bpm = 120) {
    Loaded out;
    out.session = std::make_unique<PlaySession>(play_test::PlaySetup{
        .songId = song,
        .testMode = false,  // it moves the miss line before the layout is scaled
        .stageChart = play_test::ChartText({{2.0f, 0}}, bpm),
        .stageClipSeconds = 5.0f,
        .beforeStart = [&](GameController& gc) {
            Store(keys);
            if (before) before(gc);
        }});
    EXPECT_TRUE(RunUntilLoaded(*out.session));
    return out;
}

bool Shown(const Character* c) { return c && c->gameObject().activeInHierarchy(); }
bool Marked(const Character* c) { return c && c->offsetShowCam == 7.0f; }
std::string NameOf(const eng::Ref<Character>& c) { return c ? c->gameObject().name() : "(none)"; }

// A note made by the play's short-note template: a themed one knows a head for each lane.
size_t LaneHeads(GameController& gc) {
    eng::GameObject* note = gc.boxSquarePrefab(nullptr);
    const size_t n = note && note->GetComponent<BoxBase>() ? note->GetComponent<BoxBase>()->iconSpriteList.size() : 0;
    if (note) eng::Destroy(note);
    return n;
}

class StageLoading : public ::testing::Test {
protected:
    void SetUp() override { eng::SetJobMode(eng::JobMode::Inline); }
    void TearDown() override { eng::SetJobMode(eng::JobMode::Threads); }
    StagePack pack;
};

TEST_F(StageLoading, DefaultKeysGiveTheSongsOwnStageSingersAndNotes) {
    for (const Keys& keys : {Keys{}, Keys{"default-map", "default-note", "default-bf", "default-op", "default-gf"}}) {
        Loaded l = Load(keys);
        GameController& gc = l.gc();
        MapData& stage = l.stage();
        EXPECT_EQ(stage.gameObject().name(), kSong);
        EXPECT_EQ(stage.gameObject().parent(), gc.background.Get());
        ASSERT_EQ(gc.background->children().size(), 1u) << "the scene's own stage is gone";
        EXPECT_EQ(NameOf(stage.myPlayer), "Player");
        EXPECT_TRUE(stage.myPlayer->isBoyfriendPrefab);
        for (const Character* c : {stage.myPlayer.Get(), stage.opPlayer.Get(), stage.girlFriendPlayer.Get()}) {
            EXPECT_TRUE(Shown(c));
            EXPECT_EQ(c->gameObject().parent(), &stage.gameObject());
        }
        // A 9:16 screen is what the scene is made for: no scaling.
        EXPECT_FLOAT_EQ(gc.tTapArea->transform().position().y, -2.9f);
        EXPECT_EQ(gc.tTapArea->parent(), &gc.gameObject());
        EXPECT_EQ(LaneHeads(gc), 4u) << "the stage's own note templates";
        // The beat objects: the tap area, the stage, then the stage's own, in that order.
        std::vector<eng::GameObject*> ticks, want{gc.tTapArea.Get(), &stage.gameObject()};
        for (const auto& t : stage.listTick) want.push_back(t.Get());
        for (const auto& t : gc.musicController->listTick) ticks.push_back(t.Get());
        EXPECT_EQ(ticks, want);
        EXPECT_EQ(Stored("MAP-"), !keys.map.empty()) << "only a chosen stage is used up";
    }
}

// What each chooser key does, and which keys are gone after the play.
TEST_F(StageLoading, ChooserKeysPutTheirChoiceInPlaceAndUseUpTheOnceOnlyKeys) {
    struct Case {
        const char* what;
        Keys keys;
        const char* stage;
        const char *player, *opponent, *girlfriend;  // object names
        bool mapKeyLeft, opKeyLeft, playerKeyLeft;
        bool outOfBuild = false;  // the song's own stage is not there to lend its singers
    } cases[] = {
        {"a chosen stage is shown with the song's own singers, once", {"t-one"}, "t-one", "Player", "Opponent",
         "Opponent", false, false, false},
        {"a chosen opponent is used once", {"", "", "", "kip"}, kSong, "Player", "kip", "Girlfriend", false, false,
         false},
        {"a chosen player stays for later plays", {"", "", "nova"}, kSong, "nova", "Opponent", "Girlfriend", false,
         false, true},
        {"a chosen girlfriend", {"", "", "", "", "mara"}, kSong, "Player", "Opponent", "mara", false, false, false},
        {"a chosen girlfriend on a stage without one loads nothing", {"t-lone", "", "", "", "mara"}, "t-lone",
         "Player", "Opponent", "(none)", false, false, false},
        {"a chosen stage for a song out of the build keeps its own singers", {"t-lone"}, "t-lone", "Me", "Op",
         "(none)", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded l = Load(c.keys, kSong, [&](GameController&) {
            if (c.outOfBuild) LevelController::ins->GetCurrentSong()->isIncludeInBuild = false;
        });
        MapData& stage = l.stage();
        EXPECT_EQ(stage.gameObject().name(), c.stage);
        EXPECT_EQ(NameOf(stage.myPlayer), c.player);
        EXPECT_EQ(NameOf(stage.opPlayer), c.opponent);
        EXPECT_EQ(NameOf(stage.girlFriendPlayer), c.girlfriend);
        for (const Character* s : {stage.myPlayer.Get(), stage.opPlayer.Get(), stage.girlFriendPlayer.Get()}) {
            if (!s) continue;
            EXPECT_TRUE(Shown(s)) << s->gameObject().name();
            EXPECT_EQ(Marked(s), c.outOfBuild) << "whether a chosen stage's own singer is in place";
            EXPECT_EQ(s->gameObject().parent(), &stage.gameObject());
        }
        EXPECT_EQ(Stored("MAP-"), c.mapKeyLeft);
        EXPECT_EQ(Stored("OP-"), c.opKeyLeft);
        EXPECT_EQ(Stored(""), c.playerKeyLeft);
        // Only the played stage is left: a borrowed stage goes once its singers are taken.
        EXPECT_EQ(l.gc().background->children().size(), 1u);
        int singers = 0;
        for (eng::GameObject* child : stage.gameObject().children())
            if (child->GetComponent<Character>()) ++singers;
        EXPECT_EQ(singers, stage.girlFriendPlayer && stage.girlFriendPlayer != stage.opPlayer ? 3 : 2)
            << "every replaced singer is destroyed";
    }
}

TEST_F(StageLoading, AStageWithoutTapAreaOrNoteTemplatesUsesTheScenesOwn) {
    Loaded l = Load({"t-lone"});
    GameController& gc = l.gc();
    EXPECT_EQ(gc.tTapArea->name(), "TapArea");
    EXPECT_EQ(gc.tTapArea->children().size(), 4u);
    EXPECT_EQ(LaneHeads(gc), 0u) << "the scene's plain note";
}

TEST_F(StageLoading, AChosenNoteThemeBringsItsTapAreaAndNotes) {
    Loaded l = Load({"", "gem-note"});
    GameController& gc = l.gc();
    eng::GameObject* tap = gc.tTapArea.Get();
    ASSERT_TRUE(tap);
    // Out of the hidden theme object, to the object the theme was made under.
    EXPECT_EQ(tap->parent(), &gc.gameObject());
    EXPECT_TRUE(tap->activeInHierarchy());
    EXPECT_FLOAT_EQ(tap->transform().localPosition().y, -2.9f);
    EXPECT_EQ(LaneHeads(gc), 4u);
    bool hiddenTheme = false;
    for (eng::GameObject* child : gc.gameObject().children())
        if (child->GetComponent<NoteThemeData>()) hiddenTheme = !child->activeSelf();
    EXPECT_TRUE(hiddenTheme);
    EXPECT_TRUE(Stored("NOTE-")) << "a note theme stays for later plays";
}

// A template that is not there is logged, and the stage's own is used; play goes on.
TEST_F(StageLoading, AMissingTemplateIsLoggedAndTheStagesOwnKept) {
    struct Case {
        Keys keys;
        const char* folder;
    } cases[] = {{{"", "", "nobody"}, "chars"}, {{"", "", "", "nobody"}, "chars"},
                 {{"", "", "", "", "nobody"}, "chars"}, {{"", "nobody"}, "notes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        eng::LogCapture log;
        Loaded l = Load(c.keys);
        MapData& stage = l.stage();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("Character selection khong ton tai trong Resources/") +
                                                           c.folder + ". Kiem tra lai id"));
        EXPECT_EQ(NameOf(stage.myPlayer), "Player");
        EXPECT_EQ(NameOf(stage.opPlayer), "Opponent");
        EXPECT_EQ(NameOf(stage.girlFriendPlayer), "Girlfriend");
        for (const Character* s : {stage.myPlayer.Get(), stage.opPlayer.Get(), stage.girlFriendPlayer.Get()})
            EXPECT_TRUE(Shown(s));
        EXPECT_EQ(l.gc().tTapArea->parent(), &l.gc().gameObject()) << "the stage's own tap area";
        EXPECT_EQ(LaneHeads(l.gc()), 4u);
        ASSERT_TRUE(l.session->RunUntilPlaying());
    }
}

// A chosen stage that is not there (a stored id of a stage no longer shipped) is logged, and
// the song's own stage is played with its own singers; the key is used up all the same.
TEST_F(StageLoading, AChosenStageThatIsNotThereGivesTheSongsOwn) {
    for (const char* id : {"t-nowhere", "t-nodata"}) {
        SCOPED_TRACE(id);
        eng::LogCapture log;
        Loaded l = Load({id});
        MapData& stage = l.stage();
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, std::string("Cannot load the stage \"maps/") + id));
        EXPECT_EQ(stage.gameObject().name(), kSong);
        EXPECT_EQ(NameOf(stage.myPlayer), "Player");
        EXPECT_EQ(NameOf(stage.girlFriendPlayer), "Girlfriend");
        for (const Character* s : {stage.myPlayer.Get(), stage.opPlayer.Get(), stage.girlFriendPlayer.Get()})
            EXPECT_TRUE(Shown(s));
        EXPECT_EQ(l.gc().background->children().size(), 1u);
        EXPECT_FALSE(Stored("MAP-"));
    }
}

// A loader that holds the pack of one week id ("" : none), for the song records it names.
struct HeldPack : eng::WeekPackService {
    std::string held;
    void LoadPack(std::string, std::function<void()>, std::function<void()>) override {}
    bool isDone() const override { return true; }
    bool hasAsset() const override { return !held.empty(); }
    const std::string& weekId() const override { return held; }
    const std::string& statusText() const override { return held; }
};

// The song is taken out of the build into the pack "pack-w" that holds its stage.
std::function<void(GameController&)> InPack(const char* stageSong) {
    return [stageSong](GameController&) {
        Song& song = *LevelController::ins->GetCurrentSong();
        song.isIncludeInBuild = false;
        song.weekId = "pack-w";
        song.id = stageSong;
    };
}

TEST_F(StageLoading, ASongOutOfTheBuildWithoutItsWeeksPackGoesHome) {
    for (const char* held : {"", "another-week"}) {
        SCOPED_TRACE(held);
        HeldPack packs;
        packs.held = held;
        eng::SetWeekPackProvider([&packs] { return &packs; });
        eng::LogCapture log;
        PlaySession s({.songId = kSong, .beforeStart = InPack("t-lone")});
        s.Frames(10);
        eng::SetWeekPackProvider(nullptr);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Map is not found from downloaded asset pack-w"));
        // The routine ended there: no tap area, no song clock, the scene's own stage untouched.
        EXPECT_FALSE(s.gc().tTapArea);
        EXPECT_FALSE(s.clock().currentSong());
        ASSERT_TRUE(s.gc().mapData);
        EXPECT_EQ(s.gc().mapData->gameObject().name(), "Stage");
        EXPECT_FALSE(s.gc().motion().isStarted);
    }
}

TEST_F(StageLoading, ASongOutOfTheBuildPlaysOnTheStageOfItsHeldPack) {
    HeldPack packs;
    packs.held = "pack-w";
    eng::SetWeekPackProvider([&packs] { return &packs; });
    Loaded l = Load({}, kSong, InPack("t-lone"));
    eng::SetWeekPackProvider(nullptr);
    EXPECT_EQ(l.stage().gameObject().name(), "t-lone");
    EXPECT_TRUE(Marked(l.stage().myPlayer.Get()));
}

TEST_F(StageLoading, WithoutAPackLoaderASongOutOfTheBuildPlaysOnWeekZerosStage) {
    // A tool or a test run of the catalogue has no pack loader.
    Loaded l = Load({}, kSong, InPack("t-lone"));
    EXPECT_EQ(l.stage().gameObject().name(), LevelController::ins->GetWeekSong(0).front()->id);
}

// The singers share one object on some stages: replacing it keeps both references on the new
// singer, so nothing destroyed is shown, swapped or ticked.
TEST_F(StageLoading, AnOpponentThatIsAlsoTheGirlfriendIsReplacedAsOne) {
    struct Case {
        Keys keys;
        const char* singer;
    } cases[] = {{{"t-one", "", "", "kip"}, "kip"}, {{"t-one", "", "", "", "mara"}, "Opponent"},
                 {{"t-one"}, "Opponent"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.singer);
        Loaded l = Load(c.keys);
        MapData& stage = l.stage();
        ASSERT_TRUE(stage.opPlayer);
        EXPECT_EQ(stage.girlFriendPlayer.Get(), stage.opPlayer.Get());
        EXPECT_EQ(NameOf(stage.opPlayer), c.singer);
        EXPECT_TRUE(Shown(stage.opPlayer.Get()));
        // A beat reaches the singers that are left.
        l.gc().musicController->onBPMTick.Raise(120);
        stage.SwapCharacter();
        EXPECT_EQ(NameOf(stage.myPlayer), c.singer);
    }
}

TEST_F(StageLoading, TheSidesSwapOnlyWhenTheSongsSecondSideIsOpen) {
    struct Case {
        const char* song;
        bool unlockedByKey;
        bool swapped;
    } cases[] = {{kLocked, false, false}, {kLocked, true, true}, {kSong, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.song) + (c.unlockedByKey ? " unlocked" : ""));
        Loaded l = Load({}, c.song, [&](GameController&) {
            LevelController::ins->isSwapCharacter = true;
            if (c.unlockedByKey) player_keys::kUnlockChar2(c.song).Set(1);
        });
        MapData& stage = l.stage();
        EXPECT_EQ(NameOf(stage.myPlayer), c.swapped ? "Opponent" : "Player");
        EXPECT_EQ(NameOf(stage.opPlayer), c.swapped ? "Player" : "Opponent");
        EXPECT_EQ(LevelController::ins->isSwapCharacter, c.swapped);
    }
}

// The camera keeps 6.4 units across a narrow screen, and what was laid out for the authored
// size scales with it; a size of 0 cannot be scaled from and is left.
TEST_F(StageLoading, TheCameraFitsTheScreenAndTheLayoutScalesWithIt) {
    struct Case {
        int width, height;
        float authored;  // 0: the scene's own
        float size, ratio;
    } cases[] = {
        {720, 1280, 0, 5.6889f, 1.0f},
        {960, 1280, 0, 5.3333f, 0.9375f},
        {720, 1280, 5.0f, 5.6889f, 1.1378f},
        {1280, 720, 5.0f, 5.3333f, 1.0667f},
        {720, 1280, -1, 0.0f, 1.0f},  // an authored size of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.authored));
        float top = 0, miss = 0, bgScale = 0;
        Loaded l = Load({}, kSong, [&](GameController& gc) {
            gc.mainCamera->pixelWidth = c.width;
            gc.mainCamera->pixelHeight = c.height;
            if (c.authored != 0) gc.mainCamera->orthographicSize = c.authored > 0 ? c.authored : 0.0f;
            top = gc.topTransform->transform().localPosition().y;
            miss = gc.bottom1Transform->transform().localPosition().y;
            bgScale = gc.background->transform().localScale().x;
        });
        GameController& gc = l.gc();
        EXPECT_NEAR(gc.mainCamera->orthographicSize, c.size, 1e-3f);
        EXPECT_NEAR(gc.topTransform->transform().localPosition().y, top * c.ratio, 1e-3f);
        EXPECT_NEAR(gc.bottom1Transform->transform().localPosition().y, miss * c.ratio, 1e-3f);
        EXPECT_NEAR(gc.background->transform().localScale().x, bgScale * c.ratio, 1e-4f);
        EXPECT_NEAR(gc.tTapArea->transform().localPosition().y, -2.9f * c.ratio, 1e-4f);
        // The notes' run: from the first lane anchor down to the judge line.
        const float anchor = gc.defaulBoxPos[0]->transform().position().y;
        EXPECT_NEAR(gc.motion().distanceMoving, anchor - gc.tTapArea->transform().position().y, 1e-4f);
        EXPECT_NEAR(gc.motion().distanceMoving, anchor + 2.9f * c.ratio, 1e-4f);
    }
}

// Every object named so, anywhere in the scene.
int CountNamed(const std::string& name) {
    int n = 0;
    std::function<void(eng::GameObject*)> walk = [&](eng::GameObject* g) {
        if (g->name() == name) ++n;
        for (eng::GameObject* c : g->children()) walk(c);
    };
    for (eng::GameObject* root : eng::SceneManager::ActiveScene()->RootObjects()) walk(root);
    return n;
}

// A chosen singer that finds no place, or whose play is gone before it has loaded, leaves
// nothing behind in the scene.
TEST_F(StageLoading, AChosenSingerWithoutAPlaceLeavesNothingBehind) {
    {
        Loaded l = Load({"t-solo", "", "kip", "", "mara"}, kSong, [](GameController&) {
            LevelController::ins->GetCurrentSong()->isIncludeInBuild = false;  // nothing to borrow
        });
        EXPECT_FALSE(l.stage().myPlayer);
        EXPECT_EQ(NameOf(l.stage().opPlayer), "Op");
        EXPECT_EQ(CountNamed("kip"), 0);
        EXPECT_EQ(CountNamed("mara"), 0);
        ASSERT_TRUE(l.session->RunUntilPlaying()) << "play goes on without a player's singer";
    }
    PlaySession s({.songId = kSong, .beforeStart = [](GameController&) { Store({"", "", "kip"}); }});
    eng::Destroy(&s.gc().gameObject());  // the play ends while the singer loads
    for (int i = 0; i < 250; ++i) s.Frame();
    EXPECT_EQ(CountNamed("kip"), 0);
}

// The bar's icons are those of the singers on each side once the stage is set up.
TEST_F(StageLoading, TheHealthBarShowsTheIconsOfTheSingersInPlace) {
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap);
        eng::Image *mine = nullptr, *theirs = nullptr;
        Loaded l = Load({"", "", "kip"}, kSong, [&](GameController& gc) {
            auto icon = [](const char* name) {
                eng::GameObject* g = eng::CreateObject(name);
                g->AddComponent<eng::RectTransform>()->sizeDelta = {80, 80};
                return g->AddComponent<eng::Image>();
            };
            mine = icon("MyIcon");
            theirs = icon("OpIcon");
            gc.healthBar->myIcon = mine->Self<eng::Image>();
            gc.healthBar->opIcon = theirs->Self<eng::Image>();
            LevelController::ins->isSwapCharacter = swap;
        });
        MapData& stage = l.stage();
        EXPECT_EQ(NameOf(stage.myPlayer), swap ? "Opponent" : "kip");
        ASSERT_TRUE(stage.myPlayer->icon && stage.opPlayer->icon);
        EXPECT_EQ(mine->sprite, stage.myPlayer->icon);
        EXPECT_EQ(theirs->sprite, stage.opPlayer->icon);
        EXPECT_NE(mine->sprite, theirs->sprite);
    }
}

// The camera turns to the other singer every NUMBCFCHAR beats; a chart without a tempo plays
// at the song clock's own, 120.
TEST_F(StageLoading, TheCameraTurnsEveryFewBeatsOfTheSongsTempo) {
    const struct {
        int bpm, beats;
        float seconds;
    } cases[] = {{120, 4, 2.0f}, {7, 4, 240.0f / 7.0f}, {90, 3, 2.0f}, {0, 4, 2.0f}, {-30, 4, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpm);
        Loaded l = Load({}, kSong, [&](GameController&) { GameConstants::NUMBCFCHAR = c.beats; }, c.bpm);
        EXPECT_FLOAT_EQ(l.gc().focus().focusInterval, c.seconds);
    }
}

}  // namespace
