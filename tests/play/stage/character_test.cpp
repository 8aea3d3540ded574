/*
 * Drives one singer through notes, holds, misses and beats, and then lets two singers trade places
 * on a stage. CharacterTest gives its singer an animator that has just the parameters a case
 * names, because whether a parameter exists decides which trigger the singer falls back to. Each
 * call is then judged by the triggers left set, the speeds written and the sprite's colour.
 * SwapTest needs no animator and runs no frame: it compares foot positions, parents, drawing
 * orders and scales before and after a swap.
 */
#include "play/stage/character.h"

#include <gtest/gtest.h>

#include "audio/bpm_tick.h"

#include <string>
#include <vector>

#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/anim/animator_controller.h"
#include "engine/engine.h"
#include "play/stage/map_data.h"

namespace {

using nlohmann::json;

// A controller with the parameters a test names ("t:" trigger, "f:" float), an idle clip of
// 0.5 s and hold clips of 0.25 s.
std::shared_ptr<const eng::AnimatorController> Controller(const std::vector<std::string>& params) {
    json ps = json::array();
    // "t:Sing1" becomes a trigger named Sing1. A first letter other than "t" gives a float, and
    // the two-character prefix is cut off unchecked.
    for (const std::string& p : params)
        ps.push_back({{"name", p.substr(2)}, {"type", p[0] == 't' ? "trigger" : "float"}});
    // The one state has no transitions, so nothing uses up a trigger and it stays set until a test
    // resets it. The extra braces keep "states" an array of one object; without them it would turn
    // into the object itself.
    json doc = {{"clips", {{"idle", {{"length", 0.5}}}, {"hold", {{"length", 0.25}}}}},
                {"parameters", ps},
                {"states", {{{"name", "idle"}, {"clip", "idle"}}}}};
    std::string error;
    auto c = eng::AnimatorController::FromJson(doc, "test", &error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Both ends are included: ("t", "Sing", 0, 3) gives "t:Sing0" to "t:Sing3".
std::vector<std::string> Numbered(const char* kind, const char* name, int from, int to) {
    std::vector<std::string> out;
    for (int d = from; d <= to; ++d) out.push_back(std::string(kind) + ":" + name + std::to_string(d));
    return out;
}

class CharacterTest : public ::testing::Test {
protected:
    // May be called again within a test. `animator` then belongs to the newest singer, and Fired()
    // no longer sees the earlier one.
    Character* Make(std::vector<std::string> params) {
        eng::GameObject* g = eng::CreateObject("Singer");
        g->AddComponent<eng::SpriteRenderer>()->color = {0.9f, 0.8f, 0.7f, 1};
        animator = g->AddComponent<eng::Animator>();
        animator->SetController(Controller(params));
        Character* c = g->AddComponent<Character>();
        c->idleClip = "idle";
        engine.Frame(0.016f);  // Start: the base colour is taken
        return c;
    }
    // The triggers set now, then all reset.
    std::vector<std::string> Fired() {
        std::vector<std::string> out;
        for (const auto& p : animator->parameters())
            if (p.type == eng::AnimatorParameterType::Trigger && p.boolValue) out.push_back(p.name);
        // Without the reset a trigger would stay set and be counted again after the next call.
        for (const auto& p : out) animator->ResetTrigger(p);
        return out;
    }
    void Swapped(bool on) { levels->isSwapCharacter = on; }

    // Members are initialised in this order, so the engine exists before the level object below is
    // created, and it is destroyed after the other members.
    eng::Engine engine;
    LevelController* levels = eng::CreateObject("Levels")->AddComponent<LevelController>();
    eng::Animator* animator = nullptr;
};

// The lane of a direction is its low two bits, so 9 falls back to 9 & 3 = 1. Swapped sides trade 0
// with 3 and 4 with 7, but lane 2 stays: a swapped 6 has no trigger of its own and ends at 6 & 3 =
// 2. A direction of -1 sets nothing.
TEST_F(CharacterTest, SingAndHoldFallBackToTheLaneAndFollowSwappedSides) {
    auto params = Numbered("t", "Sing", 0, 3);
    params.push_back("t:Sing7");
    Character* c = Make(params);
    struct Case {
        bool swapped;
        int direction;
        std::vector<std::string> fired;
    } cases[] = {
        {false, 1, {"Sing1"}},
        {false, 5, {"Sing1"}},   // no Sing5: the lane's own direction
        {false, -1, {}},
        {false, 9, {"Sing1"}},
        {false, 7, {"Sing7"}},
        {true, 0, {"Sing3"}},
        {true, 4, {"Sing7"}},    // swapped 4 is 7, which exists
        {true, 6, {"Sing2"}},
        {true, 3, {"Sing0"}},
    };
    for (const Case& k : cases) {
        Swapped(k.swapped);
        c->Sing(k.direction);
        EXPECT_EQ(Fired(), k.fired) << k.swapped << " " << k.direction;
    }
    Swapped(false);
    // Without Sing7 a swapped 4 falls back to 4 & 3 = 0, mapped again to 3.
    Character* plain = Make(Numbered("t", "Sing", 0, 3));
    Swapped(true);
    plain->Sing(4);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"Sing3"}));
}

TEST_F(CharacterTest, HoldsClearPendingHoldTriggersAndMissesTint) {
    auto params = Numbered("t", "SingLongStart", 0, 3);
    for (auto& p : Numbered("t", "SingLongEnd", 0, 3)) params.push_back(p);
    for (auto& p : Numbered("t", "MissNote", 0, 3)) params.push_back(p);
    Character* c = Make(params);
    eng::SpriteRenderer* sr = c->spriteRenderer();
    // Stands for a hold end that was never played. If the new hold did not clear it, Fired() would
    // list SingLongEnd2 as well.
    animator->SetTrigger("SingLongEnd2");
    c->SingLongStart(2);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"SingLongStart2"}));
    c->MissNote(6);  // no MissNote6 and no fallback for misses: only the tint
    EXPECT_TRUE(Fired().empty());
    EXPECT_EQ(sr->color, c->colorChangeWhenMiss);
    c->SingLongEnd(1);  // the colour stays
    EXPECT_EQ(Fired(), (std::vector<std::string>{"SingLongEnd1"}));
    EXPECT_EQ(sr->color, c->colorChangeWhenMiss);
    // Starting a hold and idling give the colour back; ending a hold does not.
    c->SingLongStart(0);  // back to its own colour
    EXPECT_EQ(sr->color, (eng::Color{0.9f, 0.8f, 0.7f, 1}));
    // Called just for its reset: SingLongStart0 would otherwise show up in the next check.
    Fired();
    c->MissNote(3);
    EXPECT_EQ(Fired(), (std::vector<std::string>{"MissNote3"}));
    // This controller has no Idle trigger or speed, and the colour must return all the same.
    c->Idle(120);
    EXPECT_EQ(sr->color, (eng::Color{0.9f, 0.8f, 0.7f, 1}));
}

TEST_F(CharacterTest, IdleSpeedsLastOneBeat) {
    auto params = Numbered("f", "SingLongSpeed", 0, 7);
    params.push_back("f:IdleSpeed");
    params.push_back("t:Idle");
    Character* c = Make(params);
    // Three clips, so speeds 0 to 2 are written and the fourth keeps its initial 0.
    c->singLongClip = {"hold", "hold", "hold"};
    c->Idle(120);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 1.0f);     // 0.5 s at 0.5 s a beat
    EXPECT_FLOAT_EQ(animator->GetFloat("SingLongSpeed2"), 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SingLongSpeed3"), 0.0f) << "only as many as the hold clips";
    c->Idle(150);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 1.25f);
    // A value no tempo here would give, so that a new computation would show by overwriting it.
    animator->SetFloat("IdleSpeed", 9.0f);
    c->Idle(150);  // the same tempo: not computed again
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 9.0f);
    // A tempo of zero or below has no beat length, so the speeds must stay as they were.
    for (int bpm : {0, -20}) {
        c->Idle(bpm);
        EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 9.0f) << bpm;
    }
    c->idleSpeedScale = 2.0f;
    // A tempo not used just before, so the speed is computed again, now with the scale: 0.5 s / 1
    // s * 2 = 1.
    c->Idle(60);
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 1.0f);
}

TEST_F(CharacterTest, APlainBeatClockIdlesItAtTheClocksTempo) {
    Character* c = Make({"f:IdleSpeed", "t:Idle"});
    auto* clock = eng::CreateObject("clock")->AddComponent<BPMTick>();
    clock->bpm = 100;  // 0.6 s a beat
    // The clock is given the game object, not the Character, and no test code calls Idle here.
    clock->listTick = {c->gameObject().Self()};
    engine.Frame(0.016f);  // starts the clock and raises its first beat
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    EXPECT_FLOAT_EQ(animator->GetFloat("IdleSpeed"), 0.5f / 0.6f);
}

TEST_F(CharacterTest, HiddenWithIsShowCharZeroWhileTheAnimatorRuns) {
    const int old = GameConstants::ISSHOWCHAR;
    // Set before Make, whose frame starts the singer. The value is shared by the whole test
    // program, hence the restore at the end; the checks are EXPECTs, so a failed one still reaches
    // it.
    GameConstants::ISSHOWCHAR = 0;
    Character* c = Make({"t:Idle"});
    EXPECT_FALSE(c->spriteRenderer()->enabled());
    c->Idle(100);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    GameConstants::ISSHOWCHAR = old;
}

// Singers whose foot point is straight below their origin.
class SwapTest : public ::testing::Test {
protected:
    Character* Singer(const char* name, eng::GameObject* parent, eng::Vec3 at, int order, bool bf) {
        eng::GameObject* g = eng::CreateObject(name, parent);
        g->transform().SetLocalPosition(at);
        g->AddComponent<eng::SpriteRenderer>()->sortingOrder = order;
        Character* c = g->AddComponent<Character>();
        eng::GameObject* foot = eng::CreateObject("Foot", g);
        // With no sideways offset, mirroring the singer does not move its foot.
        foot->transform().SetLocalPosition({0, -1.5f, 0});
        c->footTranform = foot->Self();
        c->isBoyfriendPrefab = bf;
        return c;
    }
    eng::Engine engine;
    eng::GameObject* left = eng::CreateObject("LeftPlace");
    eng::GameObject* right = eng::CreateObject("RightPlace");
};

TEST_F(SwapTest, SwappingTwiceRestoresPlacesParentsOrdersAndFacing) {
    // The two parents differ, so exchanging local positions alone would miss: Me's foot is at x =
    // 0.5 + 2 = 2.5 in the world.
    right->transform().SetLocalPosition({0.5f, 0, 0});
    Character* me = Singer("Me", right, {2, -1, 0}, 10, true);
    Character* op = Singer("Op", left, {-2, -1.2f, 0}, 7, false);
    MapData* map = eng::CreateObject("Stage")->AddComponent<MapData>();
    map->myPlayer = me->Self<Character>();
    map->opPlayer = op->Self<Character>();
    const eng::Vec3 meFoot = me->GetFootPosition(), opFoot = op->GetFootPosition();

    map->SwapCharacter();
    EXPECT_EQ(map->myPlayer.Get(), op) << "myPlayer is the singer on the player's side";
    EXPECT_EQ(op->gameObject().parent(), right);
    EXPECT_EQ(me->gameObject().parent(), left);
    EXPECT_NEAR(op->GetFootPosition().x, meFoot.x, 1e-5f);
    EXPECT_NEAR(op->GetFootPosition().y, meFoot.y, 1e-5f);
    EXPECT_NEAR(me->GetFootPosition().y, opFoot.y, 1e-5f);
    EXPECT_EQ(op->GetSortingOrder(), 10);
    EXPECT_EQ(me->GetSortingOrder(), 7);
    // Each swap mirrors x, so one leaves -1 and the second brings back 1. The depth scale becomes
    // 0.
    EXPECT_FLOAT_EQ(op->transform().localScale().x, -1.0f);
    EXPECT_FLOAT_EQ(op->transform().localScale().z, 0.0f);

    map->SwapCharacter();
    EXPECT_EQ(map->myPlayer.Get(), me);
    EXPECT_EQ(me->gameObject().parent(), right);
    EXPECT_NEAR(me->GetFootPosition().x, meFoot.x, 1e-5f);
    EXPECT_NEAR(me->GetFootPosition().y, meFoot.y, 1e-5f);
    EXPECT_NEAR(op->GetFootPosition().x, opFoot.x, 1e-5f);
    EXPECT_EQ(me->GetSortingOrder(), 10);
    EXPECT_FLOAT_EQ(me->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(op->transform().localScale().y, 1.0f);
}

// The incoming singer, first argument, grows by its selection scale of 2, and the one it replaces
// shrinks by the same factor, 1 / 2 = 0.5. The sign of x tells which of them was mirrored.
TEST_F(SwapTest, TakingTheSizeScalesByTheSelectionScalesAndMirrorsAcrossKinds) {
    // The new model is mirrored when only one of the two is a player's model; the one it
    // replaces when both are or neither is.
    struct Case {
        bool newIsBf, oldIsBf;
        float expectX, expectOldX;
    } cases[] = {{false, true, -2.0f, 0.5f}, {true, false, -2.0f, 0.5f}, {true, true, 2.0f, -0.5f},
                 {false, false, 2.0f, -0.5f}};
    for (const Case& k : cases) {
        Character* old = Singer("Old", right, {1, 0, 0}, 4, k.oldIsBf);
        old->transform().SetLocalScale({1, 1, 1});
        Character* made = Singer("New", nullptr, {9, 9, 0}, 0, k.newIsBf);
        made->characterSelectionScale = 2.0f;
        MapData::SwapCharacter(*made, *old, true);
        EXPECT_FLOAT_EQ(made->transform().localScale().x, k.expectX) << k.newIsBf << k.oldIsBf;
        EXPECT_FLOAT_EQ(made->transform().localScale().y, 2.0f);
        EXPECT_EQ(made->gameObject().parent(), right);
        EXPECT_NEAR(made->GetFootPosition().x, 1.0f, 1e-5f);
        EXPECT_EQ(made->GetSortingOrder(), 4);
        EXPECT_FLOAT_EQ(old->transform().localScale().x, k.expectOldX) << k.newIsBf << k.oldIsBf;
        EXPECT_FLOAT_EQ(old->transform().localScale().y, 0.5f);
        EXPECT_EQ(old->transform().localScale().z, 0.0f);
        // The new singer had no parent, and the old one takes over that place too.
        EXPECT_EQ(old->gameObject().parent(), nullptr);
        EXPECT_NEAR(old->GetFootPosition().x, 9.0f, 1e-5f);
        EXPECT_EQ(old->GetSortingOrder(), 0);
        eng::Destroy(&old->gameObject());
        eng::Destroy(&made->gameObject());
    }
}

}  // namespace
