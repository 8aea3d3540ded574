#pragma once
// The one background-job service: decoding, analysis, template loading, web requests and the
// house advert network hand their slow work to it, and what the work brings back reaches the
// game only through the main-thread queue (PostToMainThread). Each job runs on a thread of its
// own that is joined, never detached, so no worker outlives the engine's statics. In inline
// mode (headless tests) a job runs at once on the calling thread; its result still waits for
// the next frame's queue, as in a threaded run, so a test steps frames instead of waiting on a
// worker.
#include <functional>

namespace eng {

enum class JobMode { Threads, Inline };

void RunJob(std::function<void()> work);
// Waits for every job started so far (at shutdown; tests that compare runs).
void JoinJobs();
void SetJobMode(JobMode mode);
JobMode CurrentJobMode();

}  // namespace eng
