/*
 * Picks between loading at once and waiting for an advert, with the load callback held in a
 * GateRun that the advert callbacks and the waiting routine share.
 */
#include "core/interstitial_gate.h"

#include <memory>

#include "core/game_constants.h"
#include "core/play_counter.h"
#include "engine/platform/adverts.h"
#include "engine/base/log.h"
#include "engine/time/time.h"

namespace {

struct GateRun {
    eng::Ref<eng::Component> owner;
    std::function<void()> load;
    bool loaded = false;

    void Load() {
        // Marked before load runs, so the advert callbacks and the time limit cannot start it
        // twice.
        if (loaded) return;
        loaded = true;
        if (owner && load) load();
    }
};

}  // namespace

bool InterstitialGate::WantsAdvert() {
    return PlayCounter::GetPlayGameCount() >= GameConstants::TPGSCSA;
}

eng::Routine InterstitialGate::Pass(eng::Ref<eng::Component> owner, std::function<void()> load,
                                    bool isMain) {
    // Shared, since the advert control may call back after the routine has ended.
    auto run = std::make_shared<GateRun>();
    run->owner = owner;
    run->load = std::move(load);
    eng::AdvertService* adverts = WantsAdvert() ? eng::CurrentAdvertService() : nullptr;
    if (!adverts) {
        run->Load();
        co_return;
    }
    adverts->ShowAdsAndLoading(
        isMain, [run](bool shown) { if (!shown) run->Load(); }, [run] { run->Load(); });
    // A callback may already have run inside the call above.
    if (run->loaded) co_return;
    const double start = eng::Time::realtimeSinceStartup();
    auto closedOrLate = eng::WaitUntil([run, start] {
        // Started at 100.0, the wait gives up from 130.0 on.
        return run->loaded || eng::Time::realtimeSinceStartup() - start >= kTimeLimit;
    });
    co_await closedOrLate;
    if (!run->loaded) {
        eng::LogWarning("The advert did not close in time; the scene loads without waiting");
        run->Load();
    }
}
