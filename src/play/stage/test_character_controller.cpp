/*
 * Drives a singer from the keyboard to try out its animations. The number keys 0 to 2 pick a mode,
 * and the arrow keys then make the character sing, miss, or hold a long note until the key is
 * released. Both arrow handlers fetch the character through its Ref and do nothing when there is
 * none.
 */
#include "play/stage/test_character_controller.h"

#include "engine/input/input.h"
#include "engine/template/template.h"

namespace {
// The index is the direction handed to the character: 0 left, 1 down, 2 up, 3 right.
constexpr eng::Key kArrows[4] = {eng::Key::LeftArrow, eng::Key::DownArrow, eng::Key::UpArrow,
                                 eng::Key::RightArrow};
}  // namespace

void TestCharacterController::Start() {
    // A character named in the template wins; the search is just the fallback.
    if (!character)
        if (Character* c = eng::FindFirstObjectByType<Character>()) character = c->Self<Character>();
}

void TestCharacterController::Update() {
    // Mode keys are read before the arrows, so a mode chosen in this frame already applies to an
    // arrow pressed in it. 1 and 2 clear each other's flag, and 0 clears both, which selects the
    // long note.
    if (eng::Input::GetKeyDown(eng::Key::Alpha0)) singMode = missMode = false;
    if (eng::Input::GetKeyDown(eng::Key::Alpha1)) {
        singMode = true;
        missMode = false;
    }
    if (eng::Input::GetKeyDown(eng::Key::Alpha2)) {
        singMode = false;
        missMode = true;
    }
    for (int d = 0; d < 4; ++d)
        if (eng::Input::GetKeyDown(kArrows[d])) PressDirection(d);
    for (int d = 0; d < 4; ++d)
        if (eng::Input::GetKeyUp(kArrows[d])) ReleaseDirection(d);
}

void TestCharacterController::PressDirection(int direction) {
    Character* c = character.Get();
    if (!c) return;
    if (singMode)
        c->Sing(direction);
    else if (missMode)
        c->MissNote(direction);
    else
        c->SingLongStart(direction);
}

void TestCharacterController::ReleaseDirection(int direction) {
    Character* c = character.Get();
    // Singing and missing are single calls on the press, so a release matters only in the
    // long-note mode.
    if (c && !singMode && !missMode) c->SingLongEnd(direction);
}

void RegisterTestCharacterController() {
    eng::RegisterComponent("TestCharacterController", [](eng::GameObject& g, const nlohmann::json& f, eng::TemplateContext& ctx) {
        auto* t = g.AddComponent<TestCharacterController>();
        return ctx.ComponentRef(f, "character", &t->character);
    });
}
