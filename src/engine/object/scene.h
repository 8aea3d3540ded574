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
struct ComponentAccess;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const;
    std::vector<GameObject*> RootObjects() const;  // live roots, in creation order
    // Owns its root objects (see game_object.h); destroyed ones leave this list at once.

private:
    friend struct ComponentAccess;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// A background scene load. Progress runs 0..0.9 while loading (0.3 per frame, so 0.9 is reached
// on the third frame); with allowSceneActivation false it holds at 0.9; once activated the switch
// happens at the next safe point, then progress is 1 and isDone true.
class SceneLoadOperation : public AsyncOperation {
public:
    explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}
    bool allowSceneActivation = true;
    bool isDone() const override;
    float progress() const override;
    const std::string& sceneName() const { return sceneName_; }

private:
    friend struct ComponentAccess;
    std::string sceneName_;
    int steps_ = 0;  // frames of loading so far
    bool done_ = false;
};

using SceneBuilder = std::function<void(Scene&)>;

// The registry of builders is cleared when the engine is destroyed, so each Engine (each test)
// registers its own scenes.
struct SceneManager {
    static void RegisterScene(std::string name, SceneBuilder builder);
    static bool HasScene(std::string_view name);
    static std::vector<std::string> SceneNames();  // the registered names, sorted
    // Requests a switch at the frame's safe point; false (and a log line) for an unknown name.
    static bool LoadScene(std::string_view name);
    // nullptr (and a log line) for an unknown name.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Drops a background load that has not switched yet (a held one stays held forever
    // otherwise); nothing for one that has, or for null.
    static void CancelLoad(const std::shared_ptr<SceneLoadOperation>& op);
    static const std::string& ActiveSceneName();
    static Scene* ActiveScene();
};

}  // namespace eng
