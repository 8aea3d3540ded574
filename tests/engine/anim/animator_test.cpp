/*
 * Declares one parameter of each kind on an animator, sets each through its own setter, then tries
 * a setter of the wrong kind and an undeclared name.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/base/log.h"

namespace {

TEST(Animator, ParametersAreSetOnlyByTheirOwnKind) {
    eng::Engine engine;
    auto* a = eng::CreateObject("singer")->AddComponent<eng::Animator>();
    a->AddParameter("hit", eng::AnimatorParameterType::Trigger);
    a->AddParameter("idle", eng::AnimatorParameterType::Bool);
    a->AddParameter("speed", eng::AnimatorParameterType::Float);
    a->AddParameter("lane", eng::AnimatorParameterType::Int);
    a->AddParameter("lane", eng::AnimatorParameterType::Bool);  // kept as first declared

    a->SetTrigger("hit");
    a->SetBool("idle", true);
    a->SetFloat("speed", 1.5f);
    a->SetInteger("lane", 3);
    EXPECT_TRUE(a->IsTriggerSet("hit"));
    EXPECT_TRUE(a->GetBool("idle"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1.5f);
    EXPECT_EQ(a->GetInteger("lane"), 3);
    // Five declarations leave four parameters, as the second "lane" adds none.
    EXPECT_EQ(a->parameters().size(), 4u);
    a->ResetTrigger("hit");
    EXPECT_FALSE(a->IsTriggerSet("hit"));

    // Starts after the valid calls, so the warning found below comes from the wrong ones.
    eng::LogCapture log;
    a->SetBool("hit", true);      // a trigger is not a bool
    a->SetInteger("missing", 1);  // not declared
    // The trigger was reset above, so if it were set here SetBool would have done it.
    EXPECT_FALSE(a->IsTriggerSet("hit"));
    EXPECT_EQ(a->FindParameter("missing"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "missing"));
}

}  // namespace
