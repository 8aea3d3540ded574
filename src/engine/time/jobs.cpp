/*
 * Runs each piece of work on a thread of its own, or at once on the caller in inline mode. Either
 * way an exception from the work is logged and goes no further. Started threads sit in one list
 * under a mutex, each with a flag raised once its work is over, and are joined by a later start,
 * by JoinJobs or at static destruction.
 */
#include "engine/time/jobs.h"

#include <atomic>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/log.h"

namespace eng {

namespace {

void RunGuarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::exception& e) {
        LogError(std::string("Background job threw: ") + e.what());
    } catch (...) {
        LogError("Background job threw");
    }
}

struct Workers {
    struct Worker {
        std::thread thread;
        // Shared by the list entry and the thread, so moving or erasing the entry cannot leave the
        // thread with a dangling flag.
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::mutex mutex;
    std::list<Worker> workers;

    void Start(std::function<void()> work) {
        std::lock_guard lock(mutex);
        // Threads that are done are joined as new ones start, so the list stays short.
        for (auto it = workers.begin(); it != workers.end();) {
            // A raised flag means the work has returned, so this join does not hold the lock for
            // the length of a job.
            if (it->finished->load()) {
                it->thread.join();
                it = workers.erase(it);
            } else {
                ++it;
            }
        }
        auto finished = std::make_shared<std::atomic<bool>>(false);
        workers.push_back({std::thread([work = std::move(work), finished] {
                               RunGuarded(work);
                               finished->store(true);
                           }),
                           finished});
    }
    void JoinAll() {
        std::list<Worker> all;
        {
            std::lock_guard lock(mutex);
            // Joining happens outside the lock, so a job that itself calls RunJob can still
            // finish. Threads started after the swap are not waited for.
            all.swap(workers);
        }
        for (auto& w : all) w.thread.join();
    }
    ~Workers() { JoinAll(); }
};

Workers& TheWorkers() {
    static Workers w;
    return w;
}

std::atomic<JobMode> g_mode{JobMode::Threads};

}  // namespace

void RunJob(std::function<void()> work) {
    if (!work) return;
    if (g_mode.load() == JobMode::Inline) {
        RunGuarded(work);
        return;
    }
    TheWorkers().Start(std::move(work));
}

void JoinJobs() { TheWorkers().JoinAll(); }

void SetJobMode(JobMode mode) { g_mode.store(mode); }

JobMode CurrentJobMode() { return g_mode.load(); }

}  // namespace eng
