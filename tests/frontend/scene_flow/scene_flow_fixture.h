/*
 * Gives scene tests a running engine whose first scene, "From", is already active when the test
 * body begins. SetUp installs the overlay and advert providers before that scene loads, so every
 * later scene change finds them. Tests advance time with Run and read the outcome from the load
 * counts, the scripted adverts and the active scene's name.
 */
#pragma once
// A headless engine with in-memory settings, the overlay installed as the loading seam and a
// scripted advert service (support/scene_flow_fakes.h); scenes "From", "Target" and "Other" that record how often each loads.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/game_constants.h"
#include "core/play_counter.h"
#include "engine/engine.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/platform/adverts.h"
#include "engine/platform/loading_overlay.h"
#include "engine/store/settings.h"
#include "frontend/alpha_loading.h"
#include "frontend/loading_screen.h"
#include "frontend/scene_loading.h"
#include "support/scene_flow_fakes.h"

namespace flow_test {

inline constexpr float kDt = 0.1f;

using test_support::AdOutcome;
using test_support::ScriptedAdverts;

class SceneFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConstants::ResetToDefaults();
        eng::SetSettings(nullptr);
        RegisterAlphaLoadingReaders();
        RegisterSceneLoadingReaders();
        RegisterLoadingScreenReaders();
        eng::SetLoadingOverlayProvider([] { return AlphaLoading::Instance(); });
        eng::SetAdvertServiceProvider([this] { return &adverts; });
        for (const char* name : {"From", "Target", "Other"})
            eng::SceneManager::RegisterScene(name, [this, name](eng::Scene&) {
                // Counted in the scene's builder, so a scene loaded twice shows 2 even if its name
                // never changed in between.
                ++loads[name];
                eng::CreateObject(std::string(name) + "Root");
            });
        eng::SceneManager::LoadScene("From");
        engine.Frame(kDt);
    }
    void TearDown() override {
        // The provider captures this fixture and hands out its member, so it must not outlive the
        // test.
        eng::SetAdvertServiceProvider(nullptr);
        eng::SetLoadingOverlayProvider(nullptr);
    }
    void Run(float seconds) {
        // The margin absorbs rounding in t, so Run(1.0f) is ten frames and not eleven.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.Frame(kDt);
    }
    const std::string& Active() const { return eng::SceneManager::ActiveSceneName(); }

    eng::Engine engine;
    ScriptedAdverts adverts;
    std::map<std::string, int> loads;
};

}  // namespace flow_test
