#include "engine/anim/animator.h"

#include "engine/platform/log.h"

namespace eng {

void Animator::AddParameter(std::string name, AnimatorParameterType type) {
    if (FindParameter(name)) return;
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters_.push_back(std::move(p));
}

const AnimatorParameter* Animator::FindParameter(std::string_view name) const {
    for (auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

AnimatorParameter* Animator::Find(std::string_view name, AnimatorParameterType type) {
    for (auto& p : parameters_)
        if (p.name == name && p.type == type) return &p;
    LogWarning(std::string("Animator parameter '") + std::string(name) + "' does not exist");
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Find(name, AnimatorParameterType::Trigger)) p->boolValue = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Find(name, AnimatorParameterType::Bool)) p->boolValue = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Find(name, AnimatorParameterType::Float)) p->floatValue = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Find(name, AnimatorParameterType::Int)) p->intValue = value;
}

namespace {
const AnimatorParameter* Typed(const Animator& a, std::string_view name,
                               AnimatorParameterType type) {
    const AnimatorParameter* p = a.FindParameter(name);
    return p && p->type == type ? p : nullptr;
}
}  // namespace

bool Animator::IsTriggerSet(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Trigger);
    return p && p->boolValue;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Bool);
    return p && p->boolValue;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Float);
    return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Typed(*this, name, AnimatorParameterType::Int);
    return p ? p->intValue : 0;
}

}  // namespace eng
