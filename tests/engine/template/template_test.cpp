/*
 * Writes small JSON templates into a scratch content folder, makes object trees from them and
 * checks the trees, the references inside them and the errors for bad input. A fixture registers
 * the Probe component, points the content root at the folder and empties the caches, so each test
 * writes its files before it instantiates them. Good templates are checked through the objects and
 * Probe fields they yield, while bad ones go in tables of path and expected message to one shared
 * check. Background requests need the engine to run a frame before their results are read.
 */
#include "engine/template/template.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/render/picture_cache.h"
#include "engine/render/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "engine/time/jobs.h"
#include "support/scratch_folder.h"
#include "support/template_checks.h"

namespace {

using nlohmann::json;

// A component of the tests' own, with one field of each kind a reader meets.
class Probe : public eng::Component {
public:
    // These fields keep their defaults unless the template sets them, as the reader hands each
    // one's address or a setter to the context.
    float speed = 0;
    int count = 0;
    std::string label;
    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::SpriteRenderer> renderer;
    std::vector<eng::Ref<eng::GameObject>> list;
    eng::Prefab builder;
    // Set from what OnEnable finds, so it is true only if label or count was filled in before the
    // component was enabled. A template that sets neither leaves it false even when the order is
    // right.
    bool enabledWithFields = false;
    void OnEnable() override { enabledWithFields = !label.empty() || count != 0; }
};

void RegisterProbe() {
    // The reads are chained with &&, so the first field that fails stops the rest and makes the
    // reader return false. The setter for target captures p by value and so does not depend on
    // this function's locals still being there when it is called.
    eng::RegisterComponent("Probe", [](eng::GameObject& g, const json& f, eng::TemplateContext& ctx) {
        auto* p = g.AddComponent<Probe>();
        return ctx.Float(f, "speed", &p->speed) && ctx.Int(f, "count", &p->count) &&
               ctx.String(f, "label", &p->label) &&
               ctx.ObjectRef(f, "target", [p](eng::GameObject* o) { p->target = o->Self(); }) &&
               ctx.ComponentRef(f, "renderer", &p->renderer) && ctx.ObjectRefList(f, "list", &p->list) &&
               ctx.PrefabRef(f, "builder", &p->builder);
    });
}

// Members are destroyed in reverse order, so the engine goes before the scratch folder. TearDown
// runs before either, while both still exist.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This runs before each test of the fixture, so registering the name Probe again has to be
        // accepted.
        RegisterProbe();
        eng::SetContentRoot(dir.path());
        // The caches are reached through free functions and do not belong to the engine member, so
        // they are emptied before and after each test. A file read from one scratch folder must
        // not answer for the same path in the next.
        eng::ClearTemplateCache();
        eng::ClearPictureCache();
        // A picture is read for its size only: a PNG header is enough.
        std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x20", 24);
        // The string is built with an explicit length of 24 because it contains zero bytes. Those
        // are 8 bytes of signature, 4 of chunk length, 4 of chunk type, then width 0x40 = 64 and
        // height 0x20 = 32.
        Write("Art/dot.png", png);
    }
    void TearDown() override {
        eng::ClearTemplateCache();
        eng::ClearPictureCache();
        // The root must leave the scratch folder before that folder's object is destroyed.
        eng::SetContentRoot(GAME_BUILT_CONTENT_DIR);
    }
    // Takes the path with its extension, unlike Instantiate, which is given "t/stage" for
    // t/stage.json. Binary mode keeps the line-end bytes in the PNG header unchanged, and the
    // temporary stream closes at the end of the statement, so the file is complete when the call
    // returns.
    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }

    test_support::ScratchFolder dir;
    eng::Engine engine;
};

// The root's Probe names ids of nodes that come later in the same JSON, so references must resolve
// whatever the order in the text.
TEST_F(TemplateTest, BuildsTheTreeWithFieldsReferencesAndAssets) {
    Write("t/stage.json", R"({"name": "Stage", "components": [
        {"type": "Probe", "speed": 2.5, "count": 3, "label": "hi", "target": {"ref": "b"},
         "renderer": {"ref": "b"}, "list": [{"ref": "a"}, {"ref": "b"}], "builder": {"node": "p"}}],
      "children": [
        {"id": "a", "name": "A", "position": [1, 2], "rotation": 90, "scale": [2, 2, 1]},
        {"id": "b", "name": "B", "active": false, "components": [
           {"type": "SpriteRenderer", "sprite": {"picture": "Art/dot"}, "pixelsPerUnit": 32}]},
        {"id": "p", "name": "Made", "prefab": true, "children": [{"name": "Inner"}]}]})");
    eng::InstantiateResult r = eng::Instantiate("t/stage", nullptr);
    // An assertion that stops the test, as the lines after it dereference the object; the template
    // error is printed with the failure.
    ASSERT_TRUE(r.object) << r.error;
    Probe* p = r.object->GetComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->enabledWithFields) << "OnEnable ran before the fields were read";
    ASSERT_EQ(r.object->children().size(), 2u) << "a prefab node is not made with the tree";
    eng::GameObject* a = r.object->children()[0];
    // The template gives two numbers for the position, and z stays 0. The single rotation number
    // turns about z.
    EXPECT_EQ(a->transform().localPosition(), (eng::Vec3{1, 2, 0}));
    EXPECT_FLOAT_EQ(a->transform().localEulerAngles().z, 90);
    EXPECT_EQ(a->transform().localScale(), (eng::Vec3{2, 2, 1}));
    // Node b is inactive, yet both kinds of reference must still find it.
    EXPECT_EQ(p->target.Get(), r.object->children()[1]);
    EXPECT_FALSE(p->target->activeSelf());
    ASSERT_TRUE(p->renderer);
    EXPECT_EQ(p->renderer->size, (eng::Vec2{2, 1})) << "64 × 32 pixels at 32 a unit";
    ASSERT_EQ(p->list.size(), 2u);
    EXPECT_EQ(p->list[0].Get(), a);
    ASSERT_TRUE(p->builder);
    // Calling the Prefab makes the node that was left out of the tree, together with its child
    // Inner.
    eng::GameObject* made = p->builder(r.object);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Made");
    EXPECT_EQ(made->children().size(), 1u);
}

// An id inside an included template is reached from outside as the including node's id, a slash
// and the inner id, so "left/foot" is the foot of the node with id "left". Two includes of one
// template therefore do not clash.
TEST_F(TemplateTest, IncludesOtherTemplatesWithTheirOwnIdsAndOverrides) {
    Write("chars/singer.json", R"({"name": "Singer", "position": [5, 5],
        "components": [{"type": "Probe", "target": {"ref": "foot"}}],
        "children": [{"id": "foot", "name": "Foot", "position": [0, -1]}]})");
    Write("maps/stage.json", R"({"name": "Stage", "components": [
        {"type": "Probe", "target": {"ref": "left/foot"}, "renderer": {"ref": "right"}}],
      "children": [
        {"id": "left", "template": "chars/singer", "name": "Left", "position": [-2, 0]},
        {"id": "right", "template": "chars/singer", "name": "Right", "position": [2, 0],
         "components": [{"type": "SpriteRenderer"}]}]})");
    eng::InstantiateResult r = eng::Instantiate("maps/stage", nullptr);
    ASSERT_TRUE(r.object) << r.error;
    eng::GameObject* left = r.object->children()[0];
    EXPECT_EQ(left->name(), "Left");
    EXPECT_EQ(left->transform().localPosition(), (eng::Vec3{-2, 0, 0})) << "the including node's placement wins";
    Probe* outer = r.object->GetComponent<Probe>();
    EXPECT_EQ(outer->target.Get(), left->children()[0]);
    // The renderer comes from the including node's own component list, which adds to the included
    // one: the right singer has this SpriteRenderer and still has its Probe.
    EXPECT_TRUE(outer->renderer);
    // Each included singer resolves its own "foot".
    EXPECT_EQ(left->GetComponent<Probe>()->target.Get(), left->children()[0]);
    eng::GameObject* right = r.object->children()[1];
    EXPECT_EQ(right->GetComponent<Probe>()->target.Get(), right->children()[0]);
}

// The template sits at x = 1 and the parent at x = 10. Local placement adds them to 11; World
// keeps 1 as the world position, although the object still becomes a child of the parent.
TEST_F(TemplateTest, PlacesTheRootLocallyOrInTheWorld) {
    Write("t/one.json", R"({"name": "One", "position": [1, 0, 0]})");
    eng::GameObject* parent = eng::CreateObject("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    eng::GameObject* local = eng::Instantiate("t/one", parent, eng::Placement::Local).object;
    eng::GameObject* world = eng::Instantiate("t/one", parent, eng::Placement::World).object;
    ASSERT_TRUE(local && world);
    EXPECT_EQ(local->parent(), parent);
    EXPECT_EQ(world->parent(), parent);
    EXPECT_FLOAT_EQ(local->transform().position().x, 11);
    EXPECT_FLOAT_EQ(world->transform().position().x, 1);
}

// Every bad template gives a clear error, no object and nothing left in the scene.
TEST_F(TemplateTest, BadInputGivesAnErrorAndNoObject) {
    // One root with 40 levels nested below it makes 41 objects on a single path. The second loop
    // closes one object and one array for each level.
    std::string deep = R"({"name": "d")";
    for (int i = 0; i < 40; ++i) deep += R"(, "children": [{"name": "d")";
    for (int i = 0; i < 40; ++i) deep += "}]";
    deep += "}";
    // 5000 empty children and the root make 5001 objects, all but the root at the same level. The
    // comma is skipped for i = 0 to keep the JSON valid.
    std::string wide = R"({"name": "w", "children": [)";
    for (int i = 0; i < 5000; ++i) wide += std::string(i ? "," : "") + "{}";
    wide += "]}";
    // The first two templates include each other, and the third names itself on its own root node.
    Write("t/cycle-a.json", R"({"name": "A", "children": [{"template": "t/cycle-b"}]})");
    Write("t/cycle-b.json", R"({"name": "B", "children": [{"template": "t/cycle-a"}]})");
    Write("t/self.json", R"({"name": "S", "template": "t/self"})");
    // A row takes one of three forms: text holds the JSON, or text is null and extra holds a
    // string built above, or path names a template already written. When path is set, nothing is
    // written for the row.
    struct Case {
        const char* text;  // null: use `path` as it is
        std::string extra;
        const char* path;
        const char* message;
    } cases[] = {
        {"{not json", "", nullptr, "not valid JSON"},
        {"[1, 2]", "", nullptr, "must be a JSON object"},
        {R"({"name": 5})", "", nullptr, "\"name\" must be a string"},
        {R"({"nmae": "typo"})", "", nullptr, "unknown key \"nmae\""},
        {R"({"components": [{"type": "NoSuchThing"}]})", "", nullptr, "unknown component type"},
        {R"({"components": [{"speed": 1}]})", "", nullptr, "needs a \"type\""},
        {R"({"components": [{"type": "Probe", "speed": "fast"}]})", "", nullptr, "\"speed\" must be a number"},
        {R"({"components": [{"type": "Probe", "count": 1.5}]})", "", nullptr, "\"count\" must be a whole number"},
        {R"({"components": [{"type": "Probe", "target": {"ref": "nobody"}}]})", "", nullptr, "no object has the id \"nobody\""},
        {R"({"components": [{"type": "Probe", "target": "b"}]})", "", nullptr, "{\"ref\": id}"},
        {R"({"components": [{"type": "Probe", "renderer": {"ref": "x"}}], "children": [{"id": "x"}]})", "", nullptr, "without that component"},
        {R"({"components": [{"type": "Probe", "builder": {"node": "x"}}], "children": [{"id": "x"}]})", "", nullptr, "no prefab node"},
        {R"({"components": [{"type": "Probe", "builder": {"template": "t/none"}}]})", "", nullptr, "missing template \"t/none\""},
        {R"({"components": [{"type": "Probe", "builder": {"template": "t/self", "node": "x"}}]})", "", nullptr, "has no node \"x\""},
        {R"({"components": [{"type": "SpriteRenderer", "sprite": {"picture": "Art/none"}}]})", "", nullptr, "missing picture"},
        {R"({"components": [{"type": "SpriteRenderer", "sprite": {"frame": "Art/none#a"}}]})", "", nullptr, "missing sprite sheet"},
        {R"({"children": [{"id": "x"}, {"id": "x"}]})", "", nullptr, "used twice"},
        {R"({"position": [1, "2"]})", "", nullptr, "\"position\""},
        {R"({"children": [{"template": "t/none"}]})", "", nullptr, "missing template"},
        {nullptr, "", "t/cycle-a", "includes itself"},
        {nullptr, "", "t/self", "includes itself"},
        {nullptr, deep, nullptr, "too deep"},
        {nullptr, wide, nullptr, "too many objects"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The counter moves only for rows without a path, since the other branch is not evaluated.
        // Each written row thus gets its own name, t/bad0, t/bad1 and so on, and no cached
        // template can stand in for a later row.
        std::string path = c.path ? c.path : "t/bad" + std::to_string(n++);
        if (!c.path) Write(path + ".json", c.text ? c.text : c.extra);
        test_support::ExpectNoObject(engine, path, c.message);
    }
}

TEST_F(TemplateTest, BackgroundInstantiationFinishesOrIsDropped) {
    eng::SetJobMode(eng::JobMode::Inline);  // read at once; made in a later frame all the same
    Write("t/bg.json", R"({"name": "Bg", "children": [{"name": "Child"}]})");
    eng::GameObject* parent = eng::CreateObject("Parent");
    auto kept = eng::InstantiateAsync("t/bg", parent);
    auto dropped = eng::InstantiateAsync("t/bg", parent);
    auto missing = eng::InstantiateAsync("t/nothing", parent);
    // Cancelled before any frame has run, so this request must not add a child to the parent.
    dropped->Cancel();
    auto allDone = [&] { return kept->done() && dropped->done() && missing->done(); };
    // This proves only that at least one of the three requests is still open.
    EXPECT_FALSE(allDone()) << "the tree is made on the main thread, in the next frame";
    engine.Frame(1.0f / 60);
    // Threads mode is put back before the next assertion, because a failed one leaves the test at
    // once and the fixture's TearDown does not reset the mode.
    eng::SetJobMode(eng::JobMode::Threads);
    ASSERT_TRUE(allDone());
    ASSERT_TRUE(kept->result());
    EXPECT_EQ(kept->result()->parent(), parent);
    // A cancelled request and a failed one both end as done with a null result; the failed one
    // also carries an error text.
    EXPECT_EQ(dropped->result(), nullptr);
    EXPECT_EQ(missing->result(), nullptr);
    EXPECT_NE(missing->error().find("missing template"), std::string::npos);
    EXPECT_EQ(parent->children().size(), 1u) << "the dropped request made nothing";
    // Dropping after it is done destroys what it made.
    kept->Cancel();
    // The child's removal is checked after a further frame, not straight after Cancel.
    engine.Frame(0.016f);
    EXPECT_TRUE(parent->children().empty());
}

}  // namespace

namespace {

// Templates from a pack that each look fine alone but make too much, or point at what is not
// there, once put together: the same clear error, no object.
TEST_F(TemplateTest, BadInputAcrossIncludesGivesAnErrorAndNoObject) {
    // The root and its 100 children make 101 objects, which is allowed on its own, as the end of
    // this test checks.
    std::string hundred = R"({"name": "h", "children": [)";
    for (int i = 0; i < 100; ++i) hundred += std::string(i ? "," : "") + "{}";
    Write("t/hundred.json", hundred + "]}");
    // This file lists only 91 nodes itself. Each including node becomes the root of what it
    // includes, so the whole comes to 90 × 101 + 1 = 9091 objects.
    std::string many = R"({"name": "m", "children": [)";
    for (int i = 0; i < 90; ++i) many += std::string(i ? "," : "") + R"({"template": "t/hundred"})";
    Write("t/many.json", many + "]}");  // 90 × 101 objects
    // Each link includes the next, so chain0 reaches chain12 through 12 includes and is refused,
    // while chain6 gets there through 6 and is made. The tree itself is just 13 objects deep, so
    // the limit met here is the one on includes.
    for (int i = 0; i < 12; ++i)
        Write("t/chain" + std::to_string(i) + ".json",
              R"({"name": "c", "children": [{"template": "t/chain)" + std::to_string(i + 1) + R"("}]})");
    Write("t/chain12.json", R"({"name": "end"})");
    // The wrong count is in the included file, and t/wrong-inner has no fault of its own: the
    // error must come up through the include.
    Write("t/singer.json", R"({"name": "S", "children": [{"id": "foot", "name": "Foot"}],
        "components": [{"type": "Probe", "count": "three"}]})");
    Write("t/plain-singer.json", R"({"name": "S", "children": [{"id": "foot", "name": "Foot"}]})");
    Write("t/wrong-inner.json", R"({"name": "W", "children": [{"id": "s", "template": "t/singer"}]})");
    // The id "s" exists, but the template behind it has only "foot", so the second half of the
    // path finds nothing.
    Write("t/wrong-ref.json", R"({"name": "W", "components": [{"type": "Probe", "target": {"ref": "s/hand"}}],
        "children": [{"id": "s", "template": "t/plain-singer"}]})");
    // From out here the child would be "s/foot"; the bare "foot" must not match it.
    Write("t/inner-scope.json", R"({"name": "W", "components": [{"type": "Probe", "target": {"ref": "foot"}}],
        "children": [{"id": "s", "template": "t/plain-singer"}]})");
    Write("t/prefab-ref.json", R"({"name": "P", "components": [{"type": "Probe", "target": {"ref": "p"}}],
        "children": [{"id": "p", "prefab": true}]})");
    Write("t/include-kind.json", R"({"name": "K", "children": [{"template": 5}]})");
    // 1e300 is a valid JSON number and fits a double, but a float ends near 3.4e38. The 1e39 and
    // -1e39 below pass that limit on either side.
    Write("t/huge-number.json", R"({"name": "N", "components": [{"type": "Probe", "speed": 1e300}]})");
    Write("t/huge-position.json", R"({"name": "N", "position": [1e39, 0]})");
    Write("t/huge-rotation.json", R"({"name": "N", "rotation": -1e39})");
    struct Case {
        const char* path;
        const char* message;
    } cases[] = {
        {"t/many", "too many objects"},
        {"t/chain0", "include each other too deep"},
        {"t/wrong-inner", "\"count\" must be a whole number"},
        {"t/wrong-ref", "no object has the id \"s/hand\""},
        {"t/inner-scope", "no object has the id \"foot\""},  // an included template's ids are its own
        {"t/prefab-ref", "no object has the id \"p\""},      // a prefab node is not made with the tree
        {"t/include-kind", "\"template\""},
        {"t/huge-number", "\"speed\" must be a number"},
        {"t/huge-position", "\"position\" is not a finite number"},  // beyond float range
        {"t/huge-rotation", "\"rotation\" must be a number of degrees"},
    };
    for (const Case& c : cases) test_support::ExpectNoObject(engine, c.path, c.message);
    // Under the limits the same pieces are fine.
    EXPECT_TRUE(eng::Instantiate("t/chain6", nullptr).object);
    EXPECT_TRUE(eng::Instantiate("t/hundred", nullptr).object);
}

}  // namespace
