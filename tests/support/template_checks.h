#pragma once
// What every bad template must give: no object, an error that says why, nothing left behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/object/scene.h"
#include "engine/base/log.h"
#include "engine/template/template.h"

namespace test_support {

inline void ExpectNoObject(eng::Engine& engine, const std::string& path, const std::string& message) {
    const size_t before = eng::SceneManager::ActiveScene()->RootObjects().size();
    eng::LogCapture log;  // the error is logged; keep it out of the test's output
    eng::InstantiateResult r = eng::Instantiate(path, nullptr);
    engine.Frame(0.016f);  // destroyed objects leave at the end of the frame
    EXPECT_EQ(r.object, nullptr) << path;
    EXPECT_NE(r.error.find(message), std::string::npos) << path << ": " << r.error;
    EXPECT_EQ(eng::SceneManager::ActiveScene()->RootObjects().size(), before) << path << " left objects behind";
}

}  // namespace test_support
