#pragma once
// The animator: named parameters of four kinds that game code sets, and the playback of a
// shared controller (animator_controller.h): the current state, its time, the frame it shows
// on the object's sprite renderer and the clip events due. A trigger stays set until a
// transition consumes it or something resets it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace eng {

class AnimatorController;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float floatValue = 0.0f;
    int intValue = 0;
    bool boolValue = false;  // also the trigger's state
};

class Animator : public Component {
public:
    // Declares a parameter; declaring a name again keeps the first declaration.
    void AddParameter(std::string name, AnimatorParameterType type);
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const AnimatorParameter* FindParameter(std::string_view name) const;

    // Setting a name that is not declared with that kind logs a warning and changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);

    bool IsTriggerSet(std::string_view name) const;
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Replaces the controller (ChangeAnimator): playback starts over in its default state; the
    // parameters become the controller's, keeping the values of those of the same name and kind.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    int currentState() const { return state_; }  // -1 without a controller
    const std::string& currentStateName() const;
    float stateTime() const { return time_; }  // seconds into the state's clip
    // Jumps to a state of the controller by name; false when it has none of that name.
    bool Play(std::string_view state);
    float speed = 1.0f;  // multiplies every state's speed

    // One step of playback: at most one transition, then the time advances, events fire and
    // the frame is shown. Update calls it with the frame time.
    void Step(float dt);
    void Update() override;

private:
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
    bool ConditionsHold(const struct AnimatorTransition& t) const;
    void Enter(int state);
    void FireEvents(float from, float to);
    void ShowFrame();
    std::vector<AnimatorParameter> parameters_;
    std::shared_ptr<const AnimatorController> controller_;
    int state_ = -1;
    float time_ = 0;
    bool eventsAtStart_ = true;  // events at time 0 of the state are still due
    Ref<SpriteRenderer> target_;  // found when a frame is first shown
};

}  // namespace eng
