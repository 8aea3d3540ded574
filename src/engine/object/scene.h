#pragma once
// Scenes: named builders, switching at the frame's safe point, background loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/time/routine.h"

namespace eng {

class GameObject;

class Scene {
public:
    const std::string& name() const;
    std::vector<GameObject*> RootObjects() const;  // live roots, in creation order
    // ... (owns its objects; see game_object.h)
};

// A background scene load. Progress runs 0..0.9 while loading; with allowSceneActivation false
// it holds at 0.9; once activated the switch happens at the next safe point, then progress is 1
// and isDone true.
class SceneLoadOperation : public AsyncOperation {
public:
    bool allowSceneActivation = true;
    bool isDone() const override;
    float progress() const override;
};

using SceneBuilder = std::function<void(Scene&)>;

struct SceneManager {
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    // Requests a switch at the frame's safe point; false (and a log line) for an unknown name.
    static bool LoadScene(std::string_view name);
    // nullptr (and a log line) for an unknown name.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
    static Scene* ActiveScene();
};

}  // namespace eng
