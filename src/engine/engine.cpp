#include "engine/engine.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <vector>

#include "engine/analysis/audio_analysis.h"
#include "engine/audio/audio_device.h"
#include "engine/time/frame_hooks.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/object/world.h"
#include "engine/platform/haptics.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/net/web.h"
#include "engine/render/renderer.h"
#include "engine/time/main_thread.h"
#include "engine/anim/anim_readers.h"
#include "engine/render/render_readers.h"
#include "engine/ui/ui_components.h"
#include "engine/time/time.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text_metrics.h"

namespace eng {
namespace {

Engine* g_current = nullptr;

// Started, alive, enabled and active: gets the per-frame hooks.
bool Ticks(const Component* c) {
    return ComponentAccess::Started(*c) && c->isActiveAndEnabled();
}

// Calls hook on each component of a frame list that ticks. With many objects in play the walk
// waits on memory more than it works, so the components a few places ahead, and then their
// objects, are asked for early. A list is made before its components' first frame, when it is
// not yet known which hooks their classes lack; one found lacking leaves the list, so a long
// run of frames without a new object does not visit it again (nor read its object).
template <class Has, class Hook>
void TickEach(std::vector<Component*>& list, Has has, Hook hook) {
    constexpr size_t kAhead = 16;
    const size_t n = list.size();
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(list[i + kAhead]);
        if (i + kAhead / 2 < n) ComponentAccess::PrefetchObject(*list[i + kAhead / 2]);
        Component* c = list[i];
        if (!has(*c)) continue;
        if (Ticks(c)) hook(*c);
        if (has(*c)) list[kept++] = c;
    }
    list.resize(kept);
}

}  // namespace

struct Engine::Impl {
    EngineConfig config;
    detail::World world;
    detail::FrameLists frame;  // kept from frame to frame
    unsigned long long frameVersion = 0;  // the world's structure version it was made at
    bool inFrame = false;
    bool quitDone = false;
    bool quitRequested = false;
    unsigned long long run = 0;
};

Engine::Engine(EngineConfig config) : impl_(std::make_unique<Impl>()) {
#if defined(__GLIBC__)
    // Fast bins put off merging freed small blocks until a later consolidation, which walks
    // them in scattered order: that was half of tearing down a scene of many objects. The
    // per-thread cache still serves a frame's small churn.
    static const bool kNoFastBins = mallopt(M_MXFAST, 0) == 1;
    (void)kNoFastBins;
#endif
    if (g_current) LogError("Engine: another engine is still alive; the new one takes over");
    g_current = this;
    detail::BeginEngineRun();
    impl_->run = EngineRun();
    impl_->config = config;
    detail::ResetClock(config.headless);
    SetGlobalRandomSeed(config.randomSeed);
    impl_->world.active = std::make_unique<Scene>("");
    impl_->world.kept = std::make_unique<Scene>("DontDestroyOnLoad");
    detail::SetCurrentWorld(&impl_->world);
    // The readers of the engine's own components, each beside its component's folder; the
    // game's come with its scenes, registered where the program is composed.
    RegisterRenderReaders();
    RegisterAnimReaders();
    RegisterUiComponents();
}

Engine::~Engine() {
    detail::DestroyEverything(impl_->world);
    detail::ResetAudio();
    detail::InvalidatePendingAnalyses();
    net::detail::AbandonRequests(impl_->run);
    detail::ResetRenderer();
    detail::ResetTimeModules();
    detail::ResetUiInput();
    SetTextMeasurer(nullptr);
    detail::ResetHaptics();
    detail::ClearSceneRegistry();
    if (g_current == this) {
        g_current = nullptr;
        detail::SetCurrentWorld(nullptr);
    }
    detail::ResetClock(true);
}

Engine* Engine::Current() {
    return g_current;
}
unsigned long long Engine::RunId() {
    return EngineRun();
}

void Engine::Frame(float dt) {
    if (impl_->inFrame) {
        LogError("Engine::Frame called from inside a frame; ignored");
        return;
    }
    impl_->inFrame = true;

    // 1. Clock.
    int fixedSteps = detail::AdvanceClock(dt);
    // The null audio device follows the clock, so Update reads positions of this frame's time.
    detail::AdvanceAudio(Time::unscaledDeltaTime());
    // 2. Input. 3. Work posted to the main thread.
    detail::ReadInput();
    detail::RouteUiInput();
    detail::RunMainThreadQueue();

    // One snapshot of the hierarchy serves the whole frame: components added from here on are
    // not in it, and they also wait for the next frame by their creation stamp. Destroyed ones
    // stay in memory until the end of the frame, so the pointers hold; their flags are checked.
    // Nothing changed since the last snapshot: it is still the hierarchy's, and the walk is
    // skipped (destroying moves the version on, so no freed component is left in it).
    detail::FrameLists& lists = impl_->frame;
    if (impl_->frameVersion != impl_->world.structureVersion) {
        lists.Clear();
        lists.Reserve(impl_->world.liveComponents);
        detail::CollectFrameComponents(lists);
        impl_->frameVersion = impl_->world.structureVersion;
    }
    const long long frame = Time::frameCount();

    // 4. Start, in hierarchy order, before any Update.
    for (Component* c : lists.starts)
        if (!ComponentAccess::Started(*c) && ComponentAccess::CreatedFrame(*c) < frame &&
            c->isActiveAndEnabled()) {
            ComponentAccess::MarkStarted(*c);
            c->Start();
        }
    std::erase_if(lists.starts, [](const Component* c) { return ComponentAccess::Started(*c); });

    // Fixed steps that fell due, after Start so every FixedUpdate follows its Start.
    for (int i = 0; i < fixedSteps; ++i) {
        detail::SetInFixedStep(true);
        TickEach(lists.fixedUpdates, ComponentAccess::HasFixedUpdate,
                 [](Component& c) { c.FixedUpdate(); });
        detail::ResumeFixedStepRoutines();
        detail::SetInFixedStep(false);
    }

    // 5. Update. 6. Routines.
    TickEach(lists.updates, ComponentAccess::HasUpdate, [](Component& c) { c.Update(); });
    detail::ResumeRoutines();

    // 7. LateUpdate, tweens, end-of-frame waits.
    TickEach(lists.lateUpdates, ComponentAccess::HasLateUpdate, [](Component& c) { c.LateUpdate(); });
    detail::AdvanceTweens(Time::deltaTime(), Time::unscaledDeltaTime());
    detail::ResumeEndOfFrameRoutines();

    // 8. Scene switch, then the memory of what died this frame.
    detail::ProcessSceneLoads(impl_->world);
    detail::FreeDead(impl_->world);

    // 9. Drawing belongs to the renderer (the null one headless).
    detail::DrawFrame();
    impl_->inFrame = false;
}

bool Engine::RunUntil(const std::function<bool()>& done, float dt, int maxFrames) {
    if (done()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        Frame(dt);
        if (done()) return true;
    }
    return false;
}

void Engine::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Frame(dt);
}

void Engine::Quit() {
    impl_->quitRequested = true;
    if (impl_->quitDone) return;
    impl_->quitDone = true;
    std::vector<Component*> comps;
    detail::CollectAllComponents(comps);
    for (Component* c : comps)
        if (!c->destroyed()) ComponentAccess::QuitHook(*c);
}

void Engine::SetApplicationPaused(bool paused) {
    std::vector<Component*> comps;
    detail::CollectAllComponents(comps);
    for (Component* c : comps)
        if (!c->destroyed()) c->OnApplicationPause(paused);
}

bool Engine::quitRequested() const {
    return impl_->quitRequested;
}
void Engine::RequestQuit() {
    impl_->quitRequested = true;
}

}  // namespace eng
