// Every shipped stage, singer and note theme instantiates, and every song has its week's stage
// with the three singers' places and the note templates that play uses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "catalogue/song.h"
#include "core/builtin_songs.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"
#include "online/week_pack_loader.h"
#include "play/notes/box_base.h"
#include "play/stage/character.h"
#include "desktop_play.h"
#include "play/stage/map_data.h"
#include "play/notes/note_theme_data.h"
#include "play/stage/stage_components.h"
#include "support/shipped_packs.h"

namespace {

// GoogleTest builds a new fixture object for each test, and members are constructed before SetUp
// runs, so the registrations and the mounting happen while an engine exists.
class StageContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStageComponents();
        RegisterDialogReaders();
        test_support::MountShippedPacks();  // the stages of pack weeks too
    }
    eng::Engine engine;
};

// Checks one singer, whether it stands on a stage or was instantiated alone; where goes into the
// failure messages. An ASSERT here returns from this helper only, so the calling test carries on
// after a fatal failure.
void ExpectSinger(const Character* c, const std::string& where) {
    ASSERT_TRUE(c) << where;
    EXPECT_TRUE(c->icon && c->iconDie) << where;
    EXPECT_TRUE(c->footTranform && c->focusCameraTranform) << where;
    const eng::Animator* a = c->gameObject().GetComponent<eng::Animator>();
    ASSERT_TRUE(a && a->controller()) << where;
    // hold and miss are sampled at lanes 0 and 3 only, sing at all four. The ASSERT on the index
    // must come before clips is read, because a negative index from FindClip means there is no
    // clip to read.
    for (const char* clip : {"idle", "sing0", "sing1", "sing2", "sing3", "hold0", "hold3", "miss0", "miss3"}) {
        const int i = a->controller()->FindClip(clip);
        ASSERT_GE(i, 0) << where << " " << clip;
        EXPECT_GE(a->controller()->clips[i].keys.size(), 2u) << where << " " << clip << " has one frame";
    }
}

TEST_F(StageContentTest, EverySongHasItsWeeksStageWithThreeSingers) {
    // default-map and the tutorial are added by hand to the built-in ids. An id is both the
    // template's name under maps/ and the name the instantiated object must carry.
    std::vector<std::string> ids{"default-map", std::string(core::kTutorialSongId)};
    for (auto id : core::kBuiltinSongIds) ids.emplace_back(id);
    for (const std::string& id : ids) {
        eng::InstantiateResult r = eng::Instantiate("maps/" + id, nullptr);
        ASSERT_TRUE(r.object) << id << ": " << r.error;
        EXPECT_EQ(r.object->name(), id);
        const MapData* m = r.object->GetComponent<MapData>();
        ASSERT_TRUE(m) << id;
        ExpectSinger(m->myPlayer.Get(), id + " player");
        ExpectSinger(m->opPlayer.Get(), id + " opponent");
        ExpectSinger(m->girlFriendPlayer.Get(), id + " girlfriend");
        EXPECT_TRUE(m->myPlayer->isBoyfriendPrefab) << id;
        EXPECT_TRUE(m->tapArea && m->shortNote && m->longNote) << id;
        eng::GameObject* note = m->longNote(nullptr);
        ASSERT_TRUE(note) << id;
        const BoxBase* box = note->GetComponent<BoxBase>();
        ASSERT_TRUE(box) << id;
        EXPECT_EQ(box->iconSpriteList.size(), 4u);
        EXPECT_EQ(box->lineSpriteList.size(), 4u);
        EXPECT_TRUE(box->line && box->lineEnd && box->lineClone && box->icon);
        eng::Destroy(note);
        eng::Destroy(r.object);
    }
}

TEST_F(StageContentTest, EverySingerAndNoteThemeInstantiates) {
    for (const char* id : {"default-bf", "default-gf", "default-op", "nova", "kip", "mara", "juno", "rio",
                           "lyra", "tempo-twins"}) {
        eng::InstantiateResult r = eng::Instantiate(std::string("chars/") + id, nullptr);
        ASSERT_TRUE(r.object) << id << ": " << r.error;
        ExpectSinger(r.object->GetComponent<Character>(), id);
        eng::Destroy(r.object);
    }
    for (const char* id : {"default-note", "gem-note"}) {
        eng::InstantiateResult r = eng::Instantiate(std::string("notes/") + id, nullptr);
        ASSERT_TRUE(r.object) << id << ": " << r.error;
        const NoteThemeData* t = r.object->GetComponent<NoteThemeData>();
        ASSERT_TRUE(t && t->tapArea && t->shortNote && t->longNote) << id;
        EXPECT_EQ(t->tapArea->children().size(), 4u) << "a receptor a lane";
        eng::Destroy(r.object);
    }
}

// The opponent's icon names the picture its look is drawn from.
std::string OpponentLook(const std::string& songId) {
    // Gives an empty string when the stage does not load or lacks its MapData, opponent or icon,
    // so callers have one thing to test. The picture name is copied into look before Destroy,
    // since m points into the object being destroyed.
    eng::InstantiateResult r = eng::Instantiate("maps/" + songId, nullptr);
    const MapData* m = r.object ? r.object->GetComponent<MapData>() : nullptr;
    std::string look = m && m->opPlayer && m->opPlayer->icon ? m->opPlayer->icon->picture : "";
    if (r.object) eng::Destroy(r.object);
    return look;
}

TEST_F(StageContentTest, EverySingerOfTheCatalogueHasALookOfTheirOwn) {
    const auto songs = LoadSongData("Catalogue/main");
    ASSERT_TRUE(songs && !songs->listSong.empty());
    // The two maps together require a one-to-one match: one look for a singer, and one singer for
    // a look.
    std::map<std::string, std::string> lookOf;    // singer -> picture
    std::map<std::string, std::string> singerOf;  // picture -> singer
    for (const auto& song : songs->listSong) {
        if (song->week < 1) continue;  // the tutorial's coach stands where the girlfriend does
        const std::string look = OpponentLook(song->id);
        ASSERT_FALSE(look.empty()) << song->id;
        // emplace leaves an existing entry alone and returns it, so a singer's first song sets the
        // look and later songs are compared with it. If a singer had picture A in one song and B
        // in the next, it->second would still be A and the check would fail.
        auto [it, fresh] = lookOf.emplace(song->singer, look);
        EXPECT_EQ(it->second, look) << song->singer << " changes look in " << song->id;
        auto [other, first] = singerOf.emplace(look, song->singer);
        EXPECT_EQ(other->second, song->singer) << song->singer << " is drawn as " << other->second;
    }
    EXPECT_EQ(lookOf.size(), 8u) << "one singer a story week";
}

TEST_F(StageContentTest, EachCutSceneIsSpokenByItsOwnSingers) {
    // The dialogue's speakers other than the player are the stage's opponent, by character id.
    for (const char* song : {"mara-vale_tide-runner", "juno-park_candy-circuit"}) {
        const std::string look = OpponentLook(song);  // "Art/chars/<id>-icon.png"
        // "Art/chars/" is ten characters long, so the id starts at index 10 and runs up to the
        // last "-icon". For "Art/chars/mara-icon.png" rfind gives 14, the length is 14 - 10 = 4,
        // and the id is "mara".
        const std::string id = look.substr(10, look.rfind("-icon") - 10);
        for (const std::string& text : {std::string("maps/") + song + "Dialogue", std::string("maps/") + song + "-end"}) {
            const eng::TextResource r = eng::LoadText(text);
            // A text that does not load is passed over, so a song need not have both a Dialogue
            // and an -end text.
            if (r.status != eng::ResourceStatus::Ok) continue;
            const std::string& lines = r.text;
            size_t at = 0, opponentLines = 0;
            while (at < lines.size()) {
                size_t end = lines.find('\n', at);
                if (end == std::string::npos) end = lines.size();
                const std::string line = lines.substr(at, end - at);
                at = end + 1;
                if (line.size() < 4) continue;
                // The speaker stands between the first character and the next colon: in
                // ":mara:Hello" the colon is found at 5, and substr(1, 4) gives "mara". Without
                // such a colon the whole rest of the line is compared as the speaker.
                const std::string speaker = line.substr(1, line.find(':', 1) - 1);
                if (speaker == "bf") continue;
                EXPECT_EQ(speaker, id) << text << ": " << line;
                ++opponentLines;
            }
            EXPECT_GT(opponentLines, 0u) << text;
        }
    }
}

}  // namespace

namespace {

// The week pack the build made, as the game loads it: checked, mounted, its stages found by
// their songs' ids, and gone again once the loader lets it go.
TEST(ShippedWeekPack, LoadsThroughTheLoaderAndGoesWhenReleased) {
    // This is a plain TEST with its own engine because the fixture mounts the shipped packs, and
    // here the stage has to be absent until the loader brings it.
    eng::Engine engine;
    RegisterStageComponents();
    RegisterDialogReaders();
    auto songs = LoadSongData(kMainCatalogue);
    ASSERT_TRUE(songs);
    std::string week, song;
    for (const auto& s : songs->listSong)
        if (s && !s->isIncludeInBuild) {
            week = s->weekId;
            song = s->id;
            break;
        }
    ASSERT_FALSE(week.empty()) << "the catalogue has a pack week";
    EXPECT_FALSE(eng::Instantiate("maps/" + song, nullptr).object) << "not built in";

    WeekPackLoader loader(eng::MakeFolderPackClient(eng::ContentRoot() / "packs", 16 * 1024));
    loader.LoadPack(week, nullptr, nullptr);
    int frames = 0;
    std::vector<std::string> texts;
    // The frame limit turns a loader that never finishes into a failed hasAsset check instead of a
    // hang.
    while (!loader.isDone() && frames++ < 10000) {
        loader.Frame();
        texts.push_back(loader.statusText());
    }
    ASSERT_TRUE(loader.hasAsset());
    EXPECT_GT(frames, 2) << "checked over several frames";
    EXPECT_EQ(texts.front().rfind("Downloading data...", 0), 0u);
    eng::InstantiateResult r = eng::Instantiate("maps/" + song, nullptr);
    ASSERT_TRUE(r.object) << r.error;
    EXPECT_TRUE(r.object->GetComponent<MapData>());
    eng::Destroy(r.object);

    loader.LoadPack("no-such-week", nullptr, nullptr);  // releases the held one
    while (!loader.isDone()) loader.Frame();
    EXPECT_FALSE(loader.hasAsset());
    // The same call failed before loading and succeeded while the pack was held, so a failure now
    // shows that the release took the stage away.
    EXPECT_FALSE(eng::Instantiate("maps/" + song, nullptr).object) << "released with its stages";
}

}  // namespace
