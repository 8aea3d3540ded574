// Every shipped stage, singer and note theme instantiates, and every song has its week's stage
// with the three singers' places and the note templates that play uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/builtin_songs.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "engine/template/template.h"
#include "play/box_base.h"
#include "play/character.h"
#include "play/map_data.h"
#include "play/note_theme_data.h"
#include "play/stage_components.h"

namespace {

class StageContentTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterStageComponents(); }
    eng::Engine engine;
};

void ExpectSinger(const Character* c, const std::string& where) {
    ASSERT_TRUE(c) << where;
    EXPECT_TRUE(c->icon && c->iconDie) << where;
    EXPECT_TRUE(c->footTranform && c->focusCameraTranform) << where;
    const eng::Animator* a = c->gameObject().GetComponent<eng::Animator>();
    ASSERT_TRUE(a && a->controller()) << where;
    for (const char* clip : {"idle", "sing0", "sing1", "sing2", "sing3", "hold0", "hold3", "miss0", "miss3"}) {
        const int i = a->controller()->FindClip(clip);
        ASSERT_GE(i, 0) << where << " " << clip;
        EXPECT_GE(a->controller()->clips[i].keys.size(), 2u) << where << " " << clip << " has one frame";
    }
}

TEST_F(StageContentTest, EverySongHasItsWeeksStageWithThreeSingers) {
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
    for (const char* id : {"default-bf", "default-gf", "default-op", "nova", "kip", "mara"}) {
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

}  // namespace
