// The desktop input source: SDL's fingers, the mouse and keys that stand for fingers all arrive
// as touches with phases, read through the same Input calls as scripted touches.
#include "engine/desktop/sdl_input.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/object/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/build.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/widgets.h"
#include "support/touch_list.h"

using eng::Input;
using eng::Key;
using eng::KeyFingers;
using eng::Vec2;
using test_support::Touches;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void PushButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// Points along a line at screen height 200: D and the left arrow at x 100, F 200, J 300, K 400
// and the right arrow 400; other keys have none.
std::optional<Vec2> Anchor(Key key) {
    switch (key) {
        case Key::D:
        case Key::LeftArrow: return Vec2{100, 200};
        case Key::F: return Vec2{200, 200};
        case Key::J: return Vec2{300, 200};
        case Key::K:
        case Key::RightArrow: return Vec2{400, 200};
        default: return std::nullopt;
    }
}

class SdlInput : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::SdlInputSource& source = eng::SdlInputSource::Install();

    void SetUp() override {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        KeyFingers::SetProvider(Anchor);
    }
    void TearDown() override { KeyFingers::ClearProvider(); }
    void Frame() { engine.Frame(1.0f / 60); }
};

TEST_F(SdlInput, AFingerKeyHoldsAFingerAtItsPointUntilReleased) {
    PushKey(SDLK_d, true);
    Frame();
    const int id = KeyFingers::kFingerIdBase + static_cast<int>(Key::D);
    EXPECT_THAT(Touches(), ElementsAre(std::to_string(id) + ":Began"));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 200}));
    EXPECT_TRUE(Input::GetKeyDown(Key::D));  // still a key as well
    PushKey(SDLK_d, true, /*repeat=*/true);  // held keys repeat; the finger just stays
    Frame();
    EXPECT_THAT(Touches(), ElementsAre(std::to_string(id) + ":Stationary"));
    PushKey(SDLK_d, false);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre(std::to_string(id) + ":Ended"));
    EXPECT_TRUE(Input::GetKeyUp(Key::D));
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
}

TEST_F(SdlInput, EachFingerKeyPressesAtItsOwnPoint) {
    struct Case {
        SDL_Keycode key;
        float x;
    } cases[] = {{SDLK_d, 100}, {SDLK_f, 200}, {SDLK_j, 300}, {SDLK_k, 400}, {SDLK_RIGHT, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        PushKey(c.key, true);
        Frame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).position.x, c.x);
        PushKey(c.key, false);
        Frame();
        Frame();
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(SdlInput, TwoKeysAtOnePointAreTwoFingersAndOtherKeysNone) {
    PushKey(SDLK_d, true);
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_p, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_TRUE(Input::GetKeyDown(Key::P));
    EXPECT_TRUE(Input::GetKeyDown(Key::LeftArrow));
}

TEST_F(SdlInput, WithoutAProviderKeysAreOnlyKeys) {
    KeyFingers::ClearProvider();
    PushKey(SDLK_f, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetKey(Key::F));
    // A provider set while the key is held does not press it afterwards.
    KeyFingers::SetProvider(Anchor);
    PushKey(SDLK_f, false);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // A provider with nothing for a key leaves that key as a key.
    KeyFingers::SetProvider([](Key key) -> std::optional<Vec2> {
        if (key == Key::F) return std::nullopt;
        return Vec2{1, 1};
    });
    PushKey(SDLK_f, true);
    PushKey(SDLK_j, true);
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(SdlInput, LosingTheKeyboardLiftsKeyFingers) {
    PushKey(SDLK_k, true);
    Frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, eng::TouchPhase::Ended);
}

// Lane keys on a screen whose buttons sit where the keys press: the key's finger plays, it
// never presses the button; a key that is a finger does not move the focus, other keys do.
TEST_F(SdlInput, AKeyFingerNeverPressesAWidgetAndMovesNoFocus) {
    eng::GameObject* canvas = eng::CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    // Over the D finger's point (100, 200), counted from the bottom.
    eng::Button* button = eng::ui::MakeButton(canvas, "Under", "", eng::ui::Box::TopLeft({50, 1030}, {100, 100}));
    int clicks = 0;
    button->onClick.Connect(*button, [&] { ++clicks; });
    auto focused = [] { return eng::FocusedUiObject() != nullptr; };
    Frame();

    struct Case {
        const char* what;
        SDL_Keycode key;
        int worldTouches;  // in the frame of the press
        bool focuses;
    } cases[] = {
        {"a lane letter", SDLK_d, 1, false},
        {"an arrow that is a finger", SDLK_LEFT, 1, false},
        {"an arrow that is only a key", SDLK_UP, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SetFocus(nullptr);
        PushKey(c.key, true);
        Frame();
        EXPECT_EQ(Input::touchCount(), c.worldTouches) << "the finger is play's";
        PushKey(c.key, false);
        Frame();
        Frame();
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(focused(), c.focuses);
    }
    // The button itself still works: by the focus and Enter, and by the mouse.
    PushKey(SDLK_RETURN, true);
    PushKey(SDLK_RETURN, false);
    Frame();
    EXPECT_EQ(clicks, 1);
    PushButton(true, 100, 1280 - 200);
    Frame();
    PushButton(false, 100, 1280 - 200);
    Frame();
    EXPECT_EQ(clicks, 2);
}

class PauseRecorder : public eng::Component {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(SdlInput, LosingTheWindowOrMinimisingPausesTheApplicationAndComingBackUnpausesIt) {
    auto* recorder = eng::CreateObject("recorder")->AddComponent<PauseRecorder>();
    for (Uint8 event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                        SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                        SDL_WINDOWEVENT_MOVED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    Frame();
    EXPECT_EQ(recorder->calls, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlInput, ThePrimaryMouseButtonIsOneTouchWithPhases) {
    PushButton(true, 100, 280);  // window y runs down; the screen's y runs up
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("-1:Began"));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{100, 1280 - 280}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    PushMotion(120, 300);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("-1:Moved"));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{120, 980}));
    PushButton(false, 120, 300);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("-1:Ended"));
    // Other buttons, and clicks that a touch screen makes up from a finger, are no touch.
    PushButton(true, 10, 10, SDL_BUTTON_RIGHT);
    PushButton(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
    // The pointer moving without the button pressed is no touch either.
    PushMotion(50, 50);
    Frame();
    EXPECT_THAT(Touches(), IsEmpty());
    EXPECT_EQ(Input::mousePosition(), (Vec2{50, 1230}));
}

TEST_F(SdlInput, ScreenFingersGetSmallIdsAndScreenPositions) {
    PushFinger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 9002, 0.5f, 1.0f);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Began", "1:Began"));
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{180, 960}));
    EXPECT_EQ(Input::GetTouch(1).position, (Vec2{360, 0}));
    PushFinger(SDL_FINGERMOTION, 9002, 0.5f, 0.5f);
    PushFinger(SDL_FINGERUP, 7001, 0.25f, 0.25f);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("0:Ended", "1:Moved"));
    // A new finger takes the free id 0; an unknown finger's motion is ignored.
    PushFinger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    PushFinger(SDL_FINGERMOTION, 12345, 0.1f, 0.1f);
    Frame();
    EXPECT_THAT(Touches(), ElementsAre("1:Stationary", "0:Began"));
}

TEST_F(SdlInput, ClosingTheWindowAsksTheEngineToQuit) {
    EXPECT_FALSE(engine.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    Frame();
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
