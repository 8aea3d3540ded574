#pragma once
// Runs engine frames in real time until a condition holds, for tests that wait on a worker
// thread or a loopback server. Gives false when the limit passed first.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/engine.h"

namespace test_support {

inline bool PumpFrames(eng::Engine& engine, const std::function<bool()>& done,
                       double limitSeconds = 20, float dt = 1.0f / 60) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Frame(dt);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace test_support
