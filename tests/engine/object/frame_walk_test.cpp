// The frame keeps its lists of components between frames and walks the hierarchy only after it
// changed, passing by subtrees where nothing ticks. Whatever changes between frames, every
// frame must still update exactly the live, enabled components of active objects, in
// hierarchy order, and activeInHierarchy must agree with the chain of parents.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object/game_object.h"

namespace {

// Writes its id on every Update.
struct Ticking : eng::Component {
    std::vector<int>* log;
    int id;
    Ticking(std::vector<int>* l, int i) : log(l), id(i) {}
    void Update() override { log->push_back(id); }
};

// No per-frame hook: an object holding only these is idle for the frame.
struct Still : eng::Component {};

// Searched for below objects, as the UI layout searches for canvases.
struct Marked : eng::Component {
    static constexpr unsigned char kMark = 0x40;
    Marked() { MarkSearched(kMark); }
};

bool ActiveByChain(const eng::GameObject* g) {
    for (; g; g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}

// What the frame must update: active objects depth-first, their enabled tickers in order.
void Expected(const eng::GameObject* g, std::vector<int>& out) {
    if (!g->activeSelf()) return;
    for (const auto& c : g->components())
        if (auto* t = dynamic_cast<const Ticking*>(c.get()); t && !t->destroyed() && t->enabled())
            out.push_back(t->id);
    for (const eng::GameObject* child : g->children()) Expected(child, out);
}

void Subtree(eng::GameObject* g, std::vector<eng::GameObject*>& out) {
    out.push_back(g);
    for (eng::GameObject* child : g->children()) Subtree(child, out);
}

TEST(FrameWalk, EveryFrameUpdatesWhatTheHierarchyHoldsWhateverChangedBetweenFrames) {
    eng::Engine engine;
    std::vector<int> log;
    std::mt19937 rng(7);
    auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    eng::GameObject* root = eng::CreateObject("root");
    int nextId = 0;
    // A small tree, idle branches among ticking ones.
    std::vector<eng::GameObject*> objects{root};
    for (int i = 0; i < 24; ++i) {
        eng::GameObject* g = eng::CreateObject("o", objects[pick(objects.size())]);
        if (i % 3 == 0)
            g->AddComponent<Ticking>(&log, nextId++);
        else
            g->AddComponent<Still>();
        objects.push_back(g);
    }
    engine.Frame(1.0f / 60);  // every component starts

    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        // Most rounds change one thing; some change nothing, so kept lists are used as they are.
        eng::GameObject* g = objects[pick(objects.size())];
        switch (pick(9)) {
            case 0: g->SetActive(!g->activeSelf()); break;
            case 1: {
                eng::GameObject* to = objects[pick(objects.size())];
                std::vector<eng::GameObject*> below;
                Subtree(g, below);
                if (g != root && std::find(below.begin(), below.end(), to) == below.end())
                    g->SetParent(to);
                break;
            }
            case 2: g->SetAsLastSibling(); break;
            case 3: g->AddComponent<Ticking>(&log, nextId++); break;
            case 4: objects.push_back(eng::CreateObject("n", g)); break;
            case 5:
                for (const auto& c : g->components())
                    if (auto* t = dynamic_cast<Ticking*>(c.get()); t && !t->destroyed()) {
                        if (pick(2) == 0)
                            eng::Destroy(t);
                        else
                            t->SetEnabled(!t->enabled());
                        break;
                    }
                break;
            case 6:
                if (g != root && objects.size() > 12) {
                    std::vector<eng::GameObject*> gone;
                    Subtree(g, gone);
                    eng::Destroy(g);
                    std::erase_if(objects, [&](eng::GameObject* o) {
                        return std::find(gone.begin(), gone.end(), o) != gone.end();
                    });
                }
                break;
            default: break;
        }
        log.clear();
        engine.Frame(1.0f / 60);
        std::vector<int> expected;
        Expected(root, expected);
        ASSERT_EQ(log, expected);
        for (const eng::GameObject* o : objects)
            ASSERT_EQ(o->activeInHierarchy(), ActiveByChain(o)) << o->name();
    }
}

TEST(FrameWalk, AnObjectKnowsWhichSearchedComponentsItsSubtreeMayHold) {
    eng::Engine engine;
    eng::GameObject* a = eng::CreateObject("a");
    eng::GameObject* b = eng::CreateObject("b", a);
    eng::GameObject* c = eng::CreateObject("c", b);
    eng::GameObject* other = eng::CreateObject("other");
    c->AddComponent<Still>();
    EXPECT_FALSE(a->MayHoldBelow(Marked::kMark));
    c->AddComponent<Marked>();
    for (const eng::GameObject* g : {a, b, c}) EXPECT_TRUE(g->MayHoldBelow(Marked::kMark));
    EXPECT_FALSE(other->MayHoldBelow(Marked::kMark));
    EXPECT_FALSE(a->MayHoldBelow(0x01)) << "another mark";
    b->SetParent(other);  // the marked subtree takes its mark to its new parents
    EXPECT_TRUE(other->MayHoldBelow(Marked::kMark));
}

}  // namespace
