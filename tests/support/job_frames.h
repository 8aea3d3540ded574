#pragma once
// Frames for tests whose work runs as background jobs (web requests, decoding, adverts): each
// frame comes once the jobs started so far have ended, so their results are in the main-thread
// queue and the run is the same every time. With jobs inline it only steps frames.
#include <functional>

#include "engine/engine.h"
#include "engine/time/jobs.h"

namespace test_support {

// Runs frame() until done holds; false when maxFrames ran first.
inline bool StepFrames(const std::function<void()>& frame, const std::function<bool()>& done,
                       int maxFrames) {
    for (int n = 0; !done(); ++n) {
        if (n == maxFrames) return false;
        eng::JoinJobs();
        frame();
    }
    return true;
}

// Frames of dt until done holds; false when maxFrames ran first.
inline bool StepFrames(eng::Engine& engine, const std::function<bool()>& done, int maxFrames = 600,
                       float dt = 1.0f / 60) {
    return StepFrames([&] { engine.Frame(dt); }, done, maxFrames);
}

// Jobs run on the calling thread while one of these lives.
struct InlineJobs {
    InlineJobs() { eng::SetJobMode(eng::JobMode::Inline); }
    ~InlineJobs() { eng::SetJobMode(eng::JobMode::Threads); }
    InlineJobs(const InlineJobs&) = delete;
    InlineJobs& operator=(const InlineJobs&) = delete;
};

}  // namespace test_support
