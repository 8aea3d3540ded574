#include "engine/time/main_thread.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "engine/time/frame_hooks.h"
#include "engine/base/log.h"
#include "engine/time/time_modules.h"

namespace eng {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_pending;  // guarded by g_mutex
std::vector<std::function<void()>> g_running;  // main thread only; kept to reuse its storage
std::atomic<unsigned long long> g_run{0};
}  // namespace

unsigned long long EngineRun() { return g_run.load(); }

void PostToMainThread(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(g_mutex);
    g_pending.push_back(std::move(work));
}

namespace detail {

void BeginEngineRun() { ++g_run; }

void RunMainThreadQueue() {
    {
        std::lock_guard lock(g_mutex);
        g_running.swap(g_pending);
    }
    // Work posted while this runs (from here or elsewhere) waits for the next frame.
    for (auto& work : g_running) {
        try {
            work();
        } catch (const std::exception& e) {
            LogError(std::string("Main-thread work threw: ") + e.what());
        } catch (...) {
            LogError("Main-thread work threw");
        }
    }
    g_running.clear();
}

void ResetMainThreadQueue() {
    std::vector<std::function<void()>> drop;
    {
        std::lock_guard lock(g_mutex);
        drop.swap(g_pending);
    }
    g_running.clear();
}

}  // namespace detail
}  // namespace eng
