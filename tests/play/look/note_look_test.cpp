// A note theme's look read from template data: fields of the wrong kind are refused, a note
// template is built in its look, and a tap area is dressed in it once.
#include "frontend/dialog.h"
#include "play/notes/note_look.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"
#include "engine/template/template.h"
#include "engine/ui/image_animate.h"
#include "play/stage/stage_components.h"
#include "play/notes/touch_effect.h"

namespace {

using nlohmann::json;

// A frame of the default theme's sheet, as a template gives it.
json Frame(const std::string& name) { return {{"frame", "Art/notes/default-note#" + name}}; }

// Gives one frame for each of the four lanes, with the lane as the list index: Lanes("head") is
// head0, head1, head2, head3.
json Lanes(const std::string& part) {
    json a = json::array();
    for (int lane = 0; lane < 4; ++lane) a.push_back(Frame(part + std::to_string(lane)));
    return a;
}

// Every case sets a single field, so a refusal can be pinned on that field, and the failure
// message dumps it. Reading has to report the refusal twice: by returning false and by marking the
// context as failed.
TEST(NoteLook, FieldsOfTheWrongKindAreRefused) {
    eng::Engine engine;
    json burst = json::array();
    // The same frame 17 times over, so this case turns on the length of the list and not on a mix
    // of entries.
    for (int i = 0; i < 17; ++i) burst.push_back(Frame("burst0"));
    const json cases[] = {
        {{"heads", json::array({Frame("head0"), Frame("head1"), Frame("head2")})}},
        {{"heads", "head0"}},
        {{"receptors", json::array({1, 2, 3, 4})}},
        {{"glow", {{"picture", "Art/no/such/picture"}}}},
        {{"burst", burst}},
        {{"burstFrameTime", 0}},
        {{"laneColours", json::array({json::array({1, 0, 0})})}},
        {{"lineColour", "white"}},
        {{"bodyWidth", "wide"}},
        {{"headOrder", 2.5}},
    };
    for (const json& fields : cases) {
        // A fresh context and look for each case, so a failure recorded for one set of fields
        // cannot pass for the refusal of the next.
        eng::TemplateContext ctx;
        NoteLook look;
        EXPECT_FALSE(NoteLook::Read(fields, ctx, &look)) << fields.dump();
        EXPECT_TRUE(ctx.failed()) << fields.dump();
    }
    eng::TemplateContext ctx;
    NoteLook look;
    // The good counterpart to the cases above. It leaves out headsOpponent to show the fallback,
    // and mixes colours of three numbers with one of four, whose last number is read back as alpha
    // 0.5.
    EXPECT_TRUE(NoteLook::Read({{"heads", Lanes("head")}, {"laneColours", json::array({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0, 0.5}})}},
                               ctx, &look));
    ASSERT_EQ(look.heads.size(), 4u);
    EXPECT_EQ(look.headsOpponent, look.heads) << "without its own, the opponent shows the player's heads";
    EXPECT_EQ(look.LaneColour(3).a, 0.5f);
    EXPECT_EQ(look.LaneColour(4).r, 1.0f) << "outside the lanes: white";
}

TEST(NoteLook, ALongNoteTemplateIsBuiltInItsLook) {
    eng::Engine engine;
    RegisterStageComponents();
    RegisterDialogReaders();
    // The opponent's heads use the receptor frames so that the two head lists differ and a head
    // taken from the wrong side is noticed. The two orders, 7 and 20, differ for the same reason.
    const json doc = {{"name", "note"},
                      {"components",
                       {{{"type", "LongNote"}, {"heads", Lanes("head")}, {"headsOpponent", Lanes("receptor")},
                         {"bodies", Lanes("body")}, {"ends", Lanes("end")}, {"bodyWidth", 0.8},
                         {"bodyOrder", 7}, {"headOrder", 20}}}}};
    std::string error;
    auto tpl = eng::Template::Parse(doc, "test/note", &error);
    ASSERT_TRUE(tpl) << error;
    eng::InstantiateResult made = eng::Instantiate(tpl, nullptr);
    ASSERT_TRUE(made.object) << made.error;
    BoxBase* box = made.object->GetComponent<BoxBase>();
    ASSERT_TRUE(box && box->icon && box->line && box->lineEnd && box->lineClone && box->lineCloneEnd);
    EXPECT_EQ(box->iconSpriteList.size(), 4u);
    EXPECT_NE(box->iconSpriteListOpponent, box->iconSpriteList);
    EXPECT_EQ(box->lineSpriteList.size(), 4u);
    EXPECT_EQ(box->icon->sortingOrder, 20);
    // The line and its clone must agree in width and order, and so must their two ends below; a
    // look applied to one of a pair alone fails here.
    for (eng::SpriteRenderer* body : {box->line.Get(), box->lineClone.Get()}) {
        EXPECT_EQ(body->size.x, 0.8f);
        EXPECT_EQ(body->sortingOrder, 7);
    }
    for (eng::SpriteRenderer* cap : {box->lineEnd.Get(), box->lineCloneEnd.Get()}) {
        EXPECT_EQ(cap->size.x, 0.8f);
        // The document gives no height for the ends: with bodyWidth 0.8 they come out 0.4 high,
        // half the width.
        EXPECT_EQ(cap->size.y, 0.4f);
    }
    // The note shows its lane's head for its side.
    box->initBox(1, 1, 1.0f, {0, 0, 0}, 2, 0, true, true);
    // Lane 2 on the opponent's side picks entry 2 of the opponent list. The second call sets up
    // the same note again for lane 1 on the player's side, so both the list and the index have to
    // change, for the line as well as the head.
    EXPECT_EQ(box->icon->sprite, box->iconSpriteListOpponent[2]);
    box->initBox(2, 1, 1.0f, {0, 0, 0}, 1, 0, false, true);
    EXPECT_EQ(box->icon->sprite, box->iconSpriteList[1]);
    EXPECT_EQ(box->line->sprite, box->lineSpriteList[1]);
}

TEST(NoteLook, ATapAreaIsDressedOnceWithItsReceptorsGlowsBurstsAndJudgeLine) {
    eng::Engine engine;
    NoteLook look;
    std::string error;
    ASSERT_TRUE(NoteLook::OfTheme(kDefaultNoteTheme, &look, &error)) << error;
    ASSERT_EQ(look.receptors.size(), 4u);
    ASSERT_FALSE(look.burst.empty());
    ASSERT_TRUE(look.glow && look.line);
    // Each lane in a colour of its own.
    std::set<std::tuple<float, float, float>> colours;
    for (int lane = 0; lane < 4; ++lane)
        colours.insert({look.LaneColour(lane).r, look.LaneColour(lane).g, look.LaneColour(lane).b});
    // The set drops equal triples, so four entries mean that no two lanes share a colour.
    EXPECT_EQ(colours.size(), 4u);

    eng::GameObject* tap = eng::CreateObject("TapArea");
    // The lanes must exist before the look is applied. They all have the same name, so the checks
    // below tell them apart by their order among the children.
    for (int lane = 0; lane < 4; ++lane) eng::CreateObject("lane", tap);
    look.DressTapArea(*tap);
    const size_t children = tap->children().size();
    EXPECT_EQ(children, 5u) << "the four lanes and the judge line";
    look.DressTapArea(*tap);
    EXPECT_EQ(tap->children().size(), children) << "dressed once";
    // These checks run after the second dressing, so the single child under each lane also shows
    // that no second glow was added there; the count on the tap area alone would not reveal it.
    for (int lane = 0; lane < 4; ++lane) {
        eng::GameObject* anchor = tap->children()[static_cast<size_t>(lane)];
        auto* receptor = anchor->GetComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(receptor);
        EXPECT_EQ(receptor->sprite, look.receptors[static_cast<size_t>(lane)]);
        EXPECT_EQ(receptor->size.x, look.receptorSize);
        eng::GameObject* glow = anchor->FindChild("glow");
        ASSERT_TRUE(glow);
        EXPECT_EQ(anchor->children().size(), 1u);
        auto* effect = anchor->GetComponent<LaneTouchEffect>();
        ASSERT_TRUE(effect && effect->animate);
        EXPECT_EQ(effect->animate->spriteList, look.burst);
        EXPECT_EQ(effect->animate->timeChange, look.burstFrameTime);
        EXPECT_EQ(glow->GetComponent<eng::SpriteRenderer>()->color.r, look.LaneColour(lane).r);
    }
    eng::GameObject* line = tap->FindChild("judgeLine");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<eng::SpriteRenderer>()->sprite, look.line);

    NoteLook none;
    // An unknown theme is refused by the return value, and the error must name the theme so that
    // the message is of use.
    EXPECT_FALSE(NoteLook::OfTheme("notes/no-such-theme", &none, &error));
    EXPECT_NE(error.find("no-such-theme"), std::string::npos) << error;
}

}  // namespace
