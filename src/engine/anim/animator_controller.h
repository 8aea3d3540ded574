#pragma once
// What an animator plays: clips of sprite-sheet frames with timed events, states that play a
// clip at a speed (optionally times a float parameter such as "IdleSpeed"), and transitions on
// triggers, bools or the end of a clip. A controller is data, read once and shared by every
// animator that uses it; each animator keeps only its own playback.
//
// Clip events reach only the operations registered by name in a fixed table
// (RegisterAnimationOperation); a controller naming any other operation does not load, and
// nothing is ever called by an arbitrary method name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/render/sprite.h"

namespace eng {

class GameObject;

struct AnimationEventArg {
    std::string text;
    float number = 0;
};
using AnimationOperation = std::function<void(GameObject& target, const AnimationEventArg& arg)>;
// The table of operations clip events may call; registering a name again replaces it.
void RegisterAnimationOperation(std::string name, AnimationOperation op);
const AnimationOperation* FindAnimationOperation(std::string_view name);

struct AnimationClip {
    struct Key {
        float time = 0;
        std::shared_ptr<const Sprite> sprite;
    };
    struct Event {
        float time = 0;
        const AnimationOperation* op = nullptr;
        std::string opName;
        AnimationEventArg arg;
    };
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<Key> keys;  // by time
    std::vector<Event> events;  // by time
    // Where the animated object stands (its local x and y) along the clip, straight between
    // keys: a cut-scene walks its actors in.
    struct MoveKey {
        float time = 0;
        Vec2 position;
    };
    std::vector<MoveKey> moves;  // by time
    // The key shown at a time of the clip (its last key at or before it).
    const Key* KeyAt(float t) const;
    // The position at a time of the clip; false when the clip has no moves.
    bool PositionAt(float t, Vec2* out) const;
};

struct AnimatorCondition {
    enum class Mode { Trigger, If, IfNot };
    Mode mode = Mode::Trigger;
    std::string parameter;
};

struct AnimatorTransition {
    int from = -1;  // a state index; -1: any state
    int to = 0;
    bool atEnd = false;  // only once the clip of `from` has played to its end
    std::vector<AnimatorCondition> conditions;
};

struct AnimatorStateData {
    std::string name;
    int clip = -1;  // none: the state shows nothing new
    float speed = 1;
    std::string speedParameter;  // a float parameter multiplying the speed; empty: none
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;  // with their starting values
    std::vector<AnimationClip> clips;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view state) const;
    int FindClip(std::string_view clip) const;

    // {"sheet": picture sheet, "clips": {name: {"frames": [...], "fps", "loop", "events"}},
    //  "parameters": [{"name", "type": "trigger|bool|float|int", "default"}],
    //  "states": [{"name", "clip", "speed", "speedParameter"}], "default": state,
    //  clips may hold "moves": [{"time", "position": [x, y]}] and a "length" of their own,
    //  "transitions": [{"from": state or "any", "to", "trigger"|"if"|"ifNot": parameter,
    //                   "atEnd": bool}]}
    // Nothing (and *error says why) for anything it cannot use.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& doc,
                                                              std::string name,
                                                              std::string* error);
};

// Reads a controller once by resource path ("anim/default-bf"); later calls share it.
std::shared_ptr<const AnimatorController> LoadAnimatorController(std::string_view path,
                                                                 std::string* error = nullptr);
void ClearAnimatorControllerCache();

}  // namespace eng
