// The stage's note-id mapping, and side swaps of singers whose depth scale is already 0.
#include "play/stage/map_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/render/sprite_renderer.h"

namespace {

// Id 2 is listed twice and gives 6, the earlier entry. -1 is looked up like other ids, and 1 stays
// 1 because it occurs only as a target.
TEST(NoteMapping, TheFirstItemWithTheIdWinsAndAnUnknownIdStays) {
    const NoteMappingData mapping{{{0, 3}, {2, 6}, {2, 1}, {5, 5}, {-1, 4}}};
    const struct {
        int id, want;
    } cases[] = {{0, 3}, {2, 6}, {5, 5}, {-1, 4}, {1, 1}, {7, 7}};
    for (const auto& c : cases) EXPECT_EQ(mapping.GetMappingId(c.id), c.want) << c.id;
    EXPECT_EQ(NoteMappingData{}.GetMappingId(4), 4) << "an empty list maps nothing";
}

// Dividing by a scale of 0 gives infinity or NaN. The position checks below compare x and y alone,
// so a broken depth would show only here.
bool Finite(eng::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A swap leaves both singers with a depth scale of 0, and stages may be flat in depth too:
// nothing inverts over that axis, so later swaps still land every foot where it belongs.
TEST(SideSwap, AFlatDepthScaleBreaksNoLaterSwap) {
    eng::Engine engine;
    eng::GameObject* left = eng::CreateObject("LeftPlace");
    eng::GameObject* right = eng::CreateObject("RightPlace");
    left->transform().SetLocalPosition({-1, 0.5f, 2});
    // Scaled and moved across the screen, so the way from world to local still has real work in x
    // and y. Op's foot starts at x = -1 + 1.5 * -2 = -4 and y = 0.5 + 1.5 * (-1 - 1) = -2.5.
    left->transform().SetLocalScale({1.5f, 1.5f, 0});
    right->transform().SetLocalScale({1, 1, 0});
    auto singer = [](const char* name, eng::GameObject* parent, eng::Vec3 at) {
        eng::GameObject* g = eng::CreateObject(name, parent);
        g->transform().SetLocalPosition(at);
        g->transform().SetLocalScale({1, 1, 0});
        g->AddComponent<eng::SpriteRenderer>();
        Character* c = g->AddComponent<Character>();
        eng::GameObject* foot = eng::CreateObject("Foot", g);
        foot->transform().SetLocalPosition({0, -1, 0});  // straight below the origin
        c->footTranform = foot->Self();
        return c;
    };
    Character* me = singer("Me", right, {2, -1, 0});
    Character* op = singer("Op", left, {-2, -1, 0});
    MapData* map = eng::CreateObject("Stage")->AddComponent<MapData>();
    map->myPlayer = me->Self<Character>();
    map->opPlayer = op->Self<Character>();
    // Taken once, before the first swap, so an error that grows from swap to swap shows in later
    // rounds.
    const eng::Vec3 meFoot = me->GetFootPosition(), opFoot = op->GetFootPosition();
    for (int round = 1; round <= 4; ++round) {
        map->SwapCharacter();
        SCOPED_TRACE(round);
        // Odd rounds leave the singers on each other's side, even rounds bring them home.
        const bool swapped = round % 2 == 1;
        for (Character* c : {me, op}) {
            EXPECT_TRUE(Finite(c->transform().position()) && Finite(c->GetFootPosition()));
            EXPECT_EQ(c->transform().localScale().z, 0.0f);
        }
        const eng::Vec3 meNow = me->GetFootPosition(), opNow = op->GetFootPosition();
        const eng::Vec3 meWant = swapped ? opFoot : meFoot, opWant = swapped ? meFoot : opFoot;
        EXPECT_NEAR(meNow.x, meWant.x, 1e-5f);
        EXPECT_NEAR(meNow.y, meWant.y, 1e-5f);
        EXPECT_NEAR(opNow.x, opWant.x, 1e-5f);
        EXPECT_NEAR(opNow.y, opWant.y, 1e-5f);
        EXPECT_EQ(me->gameObject().parent(), swapped ? left : right);
        EXPECT_EQ(map->myPlayer.Get(), swapped ? op : me);
    }
    // Four moves between a parent scaled by 1.5 and one of 1 must also leave the size as it was.
    EXPECT_FLOAT_EQ(me->transform().localScale().x, 1.0f) << "facing restored after an even count";
}

}  // namespace
