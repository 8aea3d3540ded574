// The readers of the stage's components (stage data, singer, note theme, notes) in templates:
// what they read, and bad fields from a downloaded stage giving an error and no object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/dialog.h"
#include "engine/engine.h"
#include "engine/resources/resources.h"
#include "engine/template/template.h"
#include "play/stage/map_data.h"
#include "play/notes/note_theme_data.h"
#include "play/stage/stage_components.h"
#include "support/scratch_folder.h"
#include "support/template_checks.h"

namespace {

// Builds small stage templates as JSON text, writes them to a scratch folder mounted as a resource
// pack, and instantiates them through the engine. The fixture owns the folder and the engine and
// puts a chart in place before a test starts. Stage() supplies a valid stage into which a test
// pastes extra component fields, so one test can check what good fields turn into, while the other
// runs a table of faulty texts and expects an error for each of them.
class StageTemplate : public ::testing::Test {
protected:
    // The pack must be mounted before anything is instantiated, since templates and the chart are
    // looked up by resource path. Clearing the cache makes sure that a template read earlier under
    // the same path is not used here.
    void SetUp() override {
        RegisterStageComponents();
        RegisterDialogReaders();
        eng::MountPack("stage-template-test", dir.path());
        eng::ClearTemplateCache();
        Write("Level/t-chart.json", R"({"bpm": 100})");
    }
    // Unmounting comes before the scratch folder goes away with the fixture, and the cache is
    // cleared so that later tests do not see templates read from it.
    void TearDown() override {
        eng::UnmountPack("stage-template-test");
        eng::ClearTemplateCache();
    }
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read straight afterwards.
        std::ofstream(dir / rel) << text;
    }
    // Declared before the engine, so it is destroyed after it: the folder outlives whatever the
    // engine does while it shuts down.
    test_support::ScratchFolder dir;
    eng::Engine engine;
};

// A stage of two singers and a plain object, with the given component fields.
std::string Stage(const std::string& mapFields, const std::string& singerFields = "") {
    // Both arguments are pasted inside a component's braces after an existing field, so non-empty
    // text has to begin with a comma. mapFields goes to MapData and singerFields to "me" only;
    // "op" stays plain and shows the defaults. "plain" has no components, which makes it the
    // target for references of the wrong kind, and "note" is the one node marked as a prefab.
    return R"({"name": "t", "components": [{"type": "MapData", "myPlayer": {"ref": "me"}, "opPlayer": {"ref": "op"})" +
           mapFields + R"(}], "children": [
        {"id": "me", "name": "Me", "components": [{"type": "SpriteRenderer"}, {"type": "Character")" +
           singerFields + R"(}]},
        {"id": "op", "name": "Op", "components": [{"type": "SpriteRenderer"}, {"type": "Character"}]},
        {"id": "plain", "name": "Plain"},
        {"id": "note", "prefab": true, "name": "Note"}]})";
}

TEST_F(StageTemplate, ReadsTheStagesChartsMappingAndSingerFields) {
    Write("maps/t-good.json",
          Stage(R"(, "girlFriendPlayer": {"ref": "op"}, "noteDatas": [{"text": "Level/t-chart"}],
                  "noteMapping": [{"id": 1, "mappingId": 5}, {"id": 1, "mappingId": 6}],
                  "listTick": [{"ref": "plain"}], "shortNote": {"node": "note"},
                  "musicInst": "intro1", "musicVoice": "intro2")",
                R"(, "isBoyfriendPrefab": true, "characterSelectionScale": 2, "singLongClip": ["a", "b"],
                   "colorChangeWhenMiss": [1, 0, 0], "footTranform": {"ref": "plain"})"));
    // The path is given without ".json", as are the charts' paths inside the template.
    eng::InstantiateResult r = eng::Instantiate("maps/t-good", nullptr);
    ASSERT_TRUE(r.object) << r.error;
    const MapData* m = r.object->GetComponent<MapData>();
    ASSERT_TRUE(m && m->myPlayer && m->opPlayer);
    // Two fields may name the same object: the girlfriend here is the opponent singer.
    EXPECT_EQ(m->girlFriendPlayer.Get(), m->opPlayer.Get());
    ASSERT_EQ(m->noteDatas.size(), 1u);
    // The entry holds the chart's text, exactly as SetUp wrote it, and not its path.
    EXPECT_EQ(m->noteDatas[0], R"({"bpm": 100})");
    ASSERT_TRUE(m->noteMappingData);
    // Id 1 is listed twice, with 5 and then 6; the first entry wins.
    EXPECT_EQ(m->noteMappingData->GetMappingId(1), 5);
    EXPECT_EQ(m->listTick.size(), 1u);
    // Node fields left out of the template stay empty and raise no error.
    EXPECT_TRUE(m->shortNote && !m->longNote && !m->tapArea);
    EXPECT_TRUE(m->musicInst && m->musicVoice) << "the song's own clips, from the stage";
    const Character* me = m->myPlayer.Get();
    EXPECT_TRUE(me->isBoyfriendPrefab);
    EXPECT_FLOAT_EQ(me->characterSelectionScale, 2);
    EXPECT_EQ(me->singLongClip, (std::vector<std::string>{"a", "b"}));
    // Three numbers are enough for a colour; alpha is then 1.
    EXPECT_EQ(me->colorChangeWhenMiss, (eng::Color{1, 0, 0, 1}));
    // Children keep the template's order: "me" is 0, "op" is 1 and "plain" is 2.
    EXPECT_EQ(me->footTranform.Get(), r.object->children()[2]);
    EXPECT_FALSE(m->opPlayer->isBoyfriendPrefab);
    // "op" names no miss colour, so this is the default one.
    EXPECT_EQ(m->opPlayer->colorChangeWhenMiss, (eng::Color{85.0f / 255, 40.0f / 255, 193.0f / 255, 1}));
}

// Each case breaks one thing in a template that would otherwise load, so the message can be tied
// to that field. Limits are tested one step beyond: four charts where three are allowed, nine
// clips where eight are. The last text is not valid JSON: the colon after "type" is absent on its
// third line, and the error has to name that line.
TEST_F(StageTemplate, BadStageFieldsGiveAnErrorAndNoObject) {
    const std::string nine = R"(["a","b","c","d","e","f","g","h","i"])";
    struct Case {
        std::string text;
        // A telling part of the error, such as the field's name or the missing path, and not
        // always the whole sentence.
        const char* message;
    } cases[] = {
        {Stage(R"(, "girlFriendPlayer": {"ref": "plain"})"), "\"girlFriendPlayer\" refers to an object without that component"},
        {Stage(R"(, "girlFriendPlayer": {"ref": "nobody"})"), "no object has the id \"nobody\""},
        {Stage(R"(, "listStartAnimation": {"ref": "plain"})"), "\"listStartAnimation\""},
        {Stage(R"(, "listTick": [{"ref": "plain"}, "plain"])"), "holds something other than {\"ref\": id}"},
        {Stage(R"(, "tapArea": {"ref": "plain"})"), "\"tapArea\" must be {\"node\": id}"},
        {Stage(R"(, "shortNote": {"node": "plain"})"), "no prefab node has the id \"plain\""},
        {Stage(R"(, "longNote": {"template": "notes/none", "node": "long"})"), "notes/none"},
        {Stage(R"(, "noteDatas": [{"text": "Level/none"}])"), "missing text \"Level/none\""},
        {Stage(R"(, "noteDatas": "Level/t-chart")"), "\"noteDatas\" must list at most three charts"},
        {Stage(R"(, "noteDatas": [{"text": "Level/t-chart"}, {"text": "Level/t-chart"}, {"text": "Level/t-chart"},
                                  {"text": "Level/t-chart"}])"), "at most three charts"},
        {Stage(R"(, "noteMapping": [{"id": 1, "mappingId": 2}, {"id": 1}])"), "\"noteMapping\" must list"},
        {Stage(R"(, "noteMapping": [{"id": "2", "mappingId": 3}])"), "\"id\" must be a whole number"},
        {Stage(R"(, "noteMapping": {"id": 1, "mappingId": 3})"), "\"noteMapping\" must list"},
        {Stage("", R"(, "characterSelectionScale": 0)"), "\"characterSelectionScale\" must be above 0"},
        {Stage("", R"(, "characterSelectionScale": -1)"), "\"characterSelectionScale\" must be above 0"},
        {Stage("", R"(, "singLongClip": )" + nine), "at most eight clip names"},
        {Stage("", R"(, "singLongClip": ["a", 2])"), "\"singLongClip\" must list clip names"},
        {Stage("", R"(, "idleSpeedScale": "fast")"), "\"idleSpeedScale\" must be a number"},
        {Stage("", R"(, "isBoyfriendPrefab": 1)"), "\"isBoyfriendPrefab\" must be true or false"},
        {Stage("", R"(, "colorChangeWhenMiss": [1, 0])"), "\"colorChangeWhenMiss\""},
        {Stage("", R"(, "animator": {"ref": "plain"})"), "\"animator\" refers to an object without that component"},
        {Stage("", R"(, "icon": {"picture": "Art/none"})"), "missing picture"},
        {R"({"name": "n", "components": [{"type": "NoteThemeData", "tapArea": {"ref": "tap"}}]})",
         "no object has the id \"tap\""},
        {R"({"name": "n", "components": [{"type": "ShortNote", "heads": [{"picture": "Art/none"}]}]})",
         "\"heads\" must list four pictures"},
        {R"({"name": "n", "components": [{"type": "LongNote", "bodies": "x"}]})", "\"bodies\" must list four pictures"},
        {R"({"name": "n", "components": [{"type": "LaneTouchEffect", "isLoop": "yes"}]})", "\"isLoop\" must be true or false"},
        // A misspelt field is refused, not dropped.
        {Stage(R"(, "musicVoise": "intro1")"), "unknown field \"musicVoise\""},
        {Stage("", R"(, "idleClipp": "idle")"), "unknown field \"idleClipp\""},
        {Stage(R"(, "noteMapping": [{"id": 1, "mappingId": 2, "mapingId": 3}])"), "unknown field \"mapingId\""},
        {R"({"name": "n", "components": [{"type": "NoteThemeData", "shortnote": {"node": "x"}}]})",
         "unknown field \"shortnote\""},
        {Stage(R"(, "musicInst": "no-such-sound")"), "no sound \"no-such-sound\""},
        {"{\"name\": \"t\",\n \"components\": [\n  {\"type\" \"MapData\"}]}", "line 3, column"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new path for each case, t-bad0, t-bad1 and so on, keeps a template cached for one case
        // from answering for the next. The number is also the case's index in the table, which
        // helps to find a failing one.
        const std::string path = "maps/t-bad" + std::to_string(n++);
        Write(path + ".json", c.text);
        test_support::ExpectNoObject(engine, path, c.message);
    }
}

}  // namespace
