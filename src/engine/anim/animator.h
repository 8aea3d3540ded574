#pragma once
// Animator parameters: named values of four kinds that game code sets and the animation state
// machine reads. A trigger stays set until something consumes or resets it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/game_object.h"

namespace eng {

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

private:
    AnimatorParameter* Find(std::string_view name, AnimatorParameterType type);
    std::vector<AnimatorParameter> parameters_;
};

}  // namespace eng
