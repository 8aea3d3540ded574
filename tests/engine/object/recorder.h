#pragma once
// A component that writes every hook it gets, tagged with its object's name, into one log.
#include <string>
#include <vector>

#include "engine/object/game_object.h"

struct HookLog {
    std::vector<std::string> lines;
    bool withFixed = false;  // FixedUpdate lines too (frames of 1/60 s hold fixed steps)
    void Add(const std::string& who, const char* hook) { lines.push_back(who + "." + hook); }
    // Only the lines of one hook, in order ("Update" → {"a.Update", "b.Update"}).
    std::vector<std::string> Of(const std::string& hook) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.size() > hook.size() &&
                l.compare(l.size() - hook.size(), hook.size(), hook) == 0 &&
                l[l.size() - hook.size() - 1] == '.')
                out.push_back(l);
        return out;
    }
};

class Recorder : public eng::Component {
public:
    explicit Recorder(HookLog& log) : log_(log) {}
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void Update() override { Add("Update"); }
    void FixedUpdate() override {
        if (log_.withFixed) Add("FixedUpdate");
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    void OnApplicationQuit() override { Add("OnApplicationQuit"); }

private:
    void Add(const char* hook) { log_.Add(gameObject().name(), hook); }
    HookLog& log_;
};
