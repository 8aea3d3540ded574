// Toasts: the rise and its timeline, the pool's reuse, the missing holder and the scene change;
// the notice that progress is not being saved.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/store/settings.h"
#include "frontend/saving_notice.h"
#include "frontend/toast.h"

namespace {

class Toasts : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::GameObject* holder = nullptr;

    void SetUp() override {
        RegisterToastReaders();
        eng::SceneManager::RegisterScene("Menu", [](eng::Scene&) { MakeHolder(); });
        holder = MakeHolder();
    }
    static eng::GameObject* MakeHolder() {
        eng::GameObject* canvas = eng::CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        eng::GameObject* h = eng::CreateObject("Toasts", canvas);
        h->AddComponent<eng::RectTransform>();
        h->AddComponent<ToastHolder>();
        return h;
    }
    static std::vector<eng::GameObject*> Showing() {
        std::vector<eng::GameObject*> out;
        for (const auto& r : ToastManager::Instance()->pool().activeObjects())
            if (r) out.push_back(r.Get());
        return out;
    }
    static float Y(eng::GameObject* g) { return g->GetComponent<eng::RectTransform>()->anchoredPosition.y; }
};

TEST_F(Toasts, TwoToastsRiseTogetherTheNewestOnTopAndVanishAfterTheirTime) {
    int done = 0;
    ToastManager::Instance()->showToast("first", false, [&] { ++done; });
    ToastManager::Instance()->showToast("second message", false, nullptr);
    auto shown = Showing();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(holder->children().back(), shown[1]);  // drawn above the first
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(Y(shown[0]), -400);
    EXPECT_FLOAT_EQ(Y(shown[1]), -400);
    // Sized to the text once laid out (two fixed steps later): the text plus 10 each way.
    engine.RunFrames(5);
    const eng::Vec2 size = shown[1]->GetComponent<eng::RectTransform>()->Size();
    EXPECT_FLOAT_EQ(size.x, 14 * 26 * 0.5f + 10);
    EXPECT_FLOAT_EQ(size.y, 26 * 1.25f + 10);
    // Half way in time the rise is past half (OutQuad); at 2.5 s both are 50 up and gone.
    engine.RunFrames(69);  // 1.25 s after the start
    EXPECT_GT(Y(shown[0]), -400 + 25);
    EXPECT_LT(Y(shown[0]), -350);
    engine.RunFrames(74);
    EXPECT_TRUE(shown[0]->activeSelf());
    engine.RunFrames(2);
    EXPECT_FALSE(shown[0]->activeSelf());
    EXPECT_FALSE(shown[1]->activeSelf());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(ToastManager::Instance()->pool().freeObjects().size(), 2u);

    // The next toast reuses a free object and is sized for its new text.
    ToastManager::Instance()->showToast("ok", false, nullptr);
    EXPECT_EQ(Showing().size(), 1u);
    EXPECT_EQ(Showing()[0], shown[0]);
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(shown[0]->GetComponent<eng::RectTransform>()->Size().x, 2 * 13 + 10);
    EXPECT_EQ(shown[0]->GetComponentInChildren<eng::Text>()->text, "ok");
}

TEST_F(Toasts, WithoutAHolderNothingShowsAndEachCallLogs) {
    eng::Destroy(holder->parent());
    engine.RunFrames(1);
    eng::LogCapture log;
    bool called = false;
    ToastManager::Instance()->showToast("a", false, [&] { called = true; });
    ToastManager::Instance()->showToast("b", false, nullptr);
    engine.RunFrames(200);
    int logged = 0;
    for (const auto& [level, line] : log.Lines())
        logged += level == eng::LogLevel::Error && line == ToastManager::kNoHolder ? 1 : 0;
    EXPECT_EQ(logged, 2);
    EXPECT_FALSE(called);
    EXPECT_TRUE(ToastManager::Instance()->pool().activeObjects().empty());
}

TEST_F(Toasts, ToastsRisingWhenTheirSceneEndsGoWithItAndTheNextSceneMakesNewOnes) {
    bool called = false;
    ToastManager::Instance()->showToast("leaving", false, [&] { called = true; });
    engine.RunFrames(10);
    ASSERT_TRUE(eng::SceneManager::LoadScene("Menu"));
    engine.RunFrames(200);  // past the old toast's end: its callback never runs
    EXPECT_FALSE(called);
    ToastManager::Instance()->showToast("arrived", false, nullptr);
    auto shown = Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(ToastManager::Instance()->pool().activeObjects().size(), 1u);  // the dead one dropped
    EXPECT_EQ(shown[0]->parent(), &ToastHolder::Instance->gameObject());
}

// Play shows no toasts: the notice waits for the next scene that does, and is shown once for
// each time saving stops.
TEST_F(Toasts, WhenProgressStopsBeingSavedTheNextSceneWithToastsSaysSoOnce) {
    eng::Destroy(holder->parent());
    engine.RunFrames(1);
    SavingNotice::Instance();
    eng::SetNotSavingBecause("the disk is full");
    engine.RunFrames(3);
    EXPECT_TRUE(ToastManager::Instance()->pool().activeObjects().empty());

    ASSERT_TRUE(eng::SceneManager::LoadScene("Menu"));
    engine.RunFrames(2);
    auto shown = Showing();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetComponentInChildren<eng::Text>()->text,
              "Progress is not being saved:\nthe disk is full");
    engine.RunFrames(200);
    EXPECT_TRUE(Showing().empty()) << "told once";

    eng::SetNotSavingBecause("");
    engine.RunFrames(1);
    eng::SetNotSavingBecause("the disk is full");
    engine.RunFrames(1);
    EXPECT_EQ(Showing().size(), 1u) << "a new stop is told again";
    eng::SetNotSavingBecause("");
}

}  // namespace
