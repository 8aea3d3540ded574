// The cost of drawing the play screen with SDL's software renderer into an off-screen surface:
// the draw list of the scene, the stage and its singers, the sprites and the HUD texts.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "frontend/dialog.h"
#include "catalogue/level_controller.h"
#include "core/game_constants.h"
#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/desktop/sdl_renderer.h"
#include "engine/store/settings.h"
#include "desktop_play.h"
#include "play/session/game_controller.h"
#include "play/stage/stage_components.h"

namespace {

// One play frame's drawing with 32 notes on screen (every eighth a long note) at 540 × 960;
// with direct:1 every picture goes to SDL whole and blended, as before the software path; with
// moving:1 the notes move a little every frame, so only what stays (the stage and the lanes)
// can be kept from the frame before; with stage:1 the song's stage and its three singers are
// drawn behind the lanes (stage:0 hides them, leaving the backdrop), and with stage:2 the camera
// also turns across the stage every frame, so nothing of the frame before can be kept.
void BM_DrawPlayFrame(benchmark::State& state) {
    GameConstants::ResetToDefaults();
    eng::SetSettings(std::make_unique<eng::MemorySettings>());
    {
        eng::Engine engine;
        std::string error;
        RegisterStageComponents();
        RegisterDialogReaders();
        if (!StartDesktopPlay(DefaultSongId(), DifficultMode::normal, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // Built, then started; the stage's singers come in over the frames after.
        engine.RunFrames(10);
        GameController* gc = eng::FindFirstObjectByType<GameController>();
        if (gc && gc->background) gc->background->SetActive(state.range(2) != 0);
        auto renderer = eng::SdlRenderer::Create({.width = 540, .height = 960, .offscreen = true}, &error);
        if (!gc || !renderer) {
            state.SkipWithError(gc ? error.c_str() : "no play controller");
            return;
        }
        eng::SdlRenderer* r = renderer.get();
        r->directBlits = state.range(0) != 0;
        eng::SetRenderer(std::move(renderer));
        // Start times that put the notes between the judge line and the top of the screen.
        for (int i = 0; i < 32; ++i)
            gc->SpawnNote(-1.45f + 0.03f * static_cast<float>(i), i + 1, 1.0f,
                          i % 8 == 7 ? 4.0f : GameConstants::DBSIZE, true, i % 4, 0, true);
        engine.Frame(1.0f / 60);
        r->Draw();  // textures made once, as in play
        const bool moving = state.range(1) != 0;
        eng::Transform& notes = gc->boxsContainer->transform();
        const eng::Vec3 at = notes.localPosition();
        int step = 0, turn = 0;
        eng::Transform* stage = state.range(2) == 2 && gc->background ? &gc->background->transform() : nullptr;
        const long long allocationsBefore = AllocationCount();
        for (auto _ : state) {
            if (moving) notes.SetLocalPosition({at.x, at.y - 0.01f * static_cast<float>(++step % 50), at.z});
            if (stage) stage->SetLocalPosition({-0.02f * static_cast<float>(++turn % 50), 0, 0});
            r->Draw();
        }
        const long long allocations = AllocationCount() - allocationsBefore;
        state.counters["commands"] = static_cast<double>(r->drawList().commands().size());
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
    }
    eng::SetSettings(nullptr);
    GameConstants::ResetToDefaults();
}
BENCHMARK(BM_DrawPlayFrame)
    ->ArgNames({"direct", "moving", "stage"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
