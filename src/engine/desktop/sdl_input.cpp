/*
 * Turns SDL's event queue into calls on RawInput. Poll drains the queue, translating keys through
 * KeyOf and positions through PointToScreen or NormalToScreen, which both end in the letterbox
 * mapping. Quit, focus and resize events go to the engine and its screen instead. The finger list
 * lives on between polls, because a touch goes down, moves and lifts over many frames.
 */
#include "engine/desktop/sdl_input.h"

#include <SDL.h>

#include <memory>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/draw_list.h"
#include "engine/desktop/sdl_renderer.h"

namespace eng {

namespace {

// Bounds one poll, so a flood of events cannot hold up the frame; the rest wait in SDL's queue for
// the next poll.
constexpr int kMaxEventsPerPoll = 1024;

// Gives Key::Count for a key without a mapping, which Poll then drops. The ranges are moved by
// offset, so Key must list its letters, digits and F keys in order without gaps: SDLK_c is two
// past SDLK_a and gives Key::A + 2. Left and right Shift share one key, and so do left and right
// Control.
Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP: return Key::UpArrow;
        case SDLK_DOWN: return Key::DownArrow;
        case SDLK_LEFT: return Key::LeftArrow;
        case SDLK_RIGHT: return Key::RightArrow;
        case SDLK_SPACE: return Key::Space;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return Key::LeftShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return Key::LeftControl;
        case SDLK_AC_BACK: return Key::Escape;  // a phone's Back
        default: return Key::Count;
    }
}

// Window points (origin top-left) to screen pixels (origin bottom-left), through the
// letterbox the screen sits in.
Vec2 PointToScreen(Uint32 windowId, int x, int y) {
    // The renderer may have more pixels than the window has points. A 540 × 960 window with a 1080
    // × 1920 output scales by 2, so point (100, 200) becomes output pixel (200, 400). An unknown
    // window or a zero size leaves the scale at 1.
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SDL_Renderer* r = SDL_GetRenderer(w);
        // Without an output size, points are taken as pixels.
        if (!r || SDL_GetRendererOutputSize(r, &ow, &oh) != 0) ow = ww, oh = wh;
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(ow) / static_cast<float>(ww);
            sy = static_cast<float>(oh) / static_cast<float>(wh);
        }
    }
    return detail::OutputToScreen(static_cast<float>(x) * sx, static_cast<float>(y) * sy);
}

// A finger's place, as fractions of the window, to screen pixels.
Vec2 NormalToScreen(Uint32 windowId, float x, float y) {
    // The screen's own size stands in when the window or its renderer cannot be found. With an
    // output 1080 wide, x = 0.5 gives pixel 540.
    int ow = Screen::width(), oh = Screen::height();
    if (SDL_Window* w = SDL_GetWindowFromID(windowId))
        if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &ow, &oh);
    return detail::OutputToScreen(x * static_cast<float>(ow), y * static_cast<float>(oh));
}

void SetApplicationPaused(bool paused) {
    // Focus events can be polled while there is no current engine; they are then ignored.
    if (Engine* engine = Engine::Current()) engine->SetApplicationPaused(paused);
}

void WindowResized(Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    SDL_Renderer* r = w ? SDL_GetRenderer(w) : nullptr;
    // The cameras are synced only when SyncScreenToRenderer returns true, and after it, since they
    // follow the screen.
    if (r && SyncScreenToRenderer(r)) SyncCamerasToScreen();
}

}  // namespace

SdlInputSource& SdlInputSource::Install() {
    auto owned = std::make_unique<SdlInputSource>();
    // Taken before ownership moves to Input; the reference is good only as long as Input keeps
    // this source.
    SdlInputSource& ref = *owned;
    Input::SetInputSource(std::move(owned));
    Input::SetMouseAsTouch(true);
    return ref;
}

SdlInputSource::SdlInputSource() { eventsStarted_ = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0; }

SdlInputSource::~SdlInputSource() {
    // SDL counts subsystem starts, so only a start that worked is matched by a quit.
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Gives the small engine id for an SDL finger. A known finger keeps its id, even on a second down.
// An unknown one gets a new slot if add is set and -1 otherwise, so Poll can drop a move or lift
// that had no down.
int SdlInputSource::FingerIdOf(int64_t sdlFinger, bool add) {
    for (const FingerSlot& f : fingers_)
        if (f.sdlId == sdlFinger) return f.id;
    if (!add) return -1;
    // The smallest id not in use, as phones number their fingers.
    int id = 0;
    // Tries 0, 1, 2 and so on against the whole list. With ids 0 and 2 in use, 0 is taken and 1 is
    // free; the break comes before the increment, so 1 is returned.
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (const FingerSlot& f : fingers_) taken = taken || f.id == id;
        if (!taken) break;
    }
    fingers_.push_back({sdlFinger, id});
    return id;
}

void SdlInputSource::ForgetFinger(int64_t sdlFinger) {
    std::erase_if(fingers_, [&](const FingerSlot& f) { return f.sdlId == sdlFinger; });
}

void SdlInputSource::Poll(RawInput& raw) {
    SDL_Event e;
    // The count is tested first, so no event is taken off the queue and then left unhandled.
    for (int n = 0; n < kMaxEventsPerPoll && SDL_PollEvent(&e); ++n) {
        switch (e.type) {
            case SDL_QUIT:
                if (Engine* engine = Engine::Current()) engine->RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        WindowResized(e.window.windowID);
                        break;
                    // Losing the window or minimising it sends the application to the
                    // background, as a phone does when another app comes up.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Done as the focus goes, so a key held at that moment does not keep its
                        // finger down through the pause.
                        keyFingers_.ReleaseAll(raw);
                        SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        SetApplicationPaused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED:
                        SetApplicationPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are skipped, so one press gives one KeyDown and a held
                // Ctrl+V pastes once.
                if (e.key.repeat) break;
                const Key key = KeyOf(e.key.keysym.sym);
                if (key == Key::Count) break;
                // Ctrl+V sends the clipboard as typed text, and V still goes on as a key press
                // below. An empty clipboard sends nothing. The string is SDL's allocation, hence
                // SDL_free.
                if (e.type == SDL_KEYDOWN && key == Key::V && (SDL_GetModState() & KMOD_CTRL)) {
                    if (char* clip = SDL_GetClipboardText()) {
                        if (*clip) raw.TextInput(clip);
                        SDL_free(clip);
                    }
                }
                if (e.type == SDL_KEYDOWN)
                    keyFingers_.KeyDown(key, raw);
                else
                    keyFingers_.KeyUp(key, raw);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches also arrive as mouse clicks; they are taken as fingers below.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    raw.MouseDown(PointToScreen(e.button.windowID, e.button.x, e.button.y));
                else
                    raw.MouseUp(PointToScreen(e.button.windowID, e.button.x, e.button.y));
                break;
            case SDL_MOUSEWHEEL: {
                // SDL turns the signs round when the wheel is set to flipped; the factor turns
                // them back, so a scroll has the same sign under either setting.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                raw.Wheel({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
                break;
            }
            case SDL_TEXTINPUT:
                raw.TextInput(e.text.text);
                break;
            case SDL_DROPFILE:
                if (e.drop.file) {
                    raw.FileDrop(e.drop.file);
                    // SDL leaves the dropped path to the receiver to free.
                    SDL_free(e.drop.file);
                }
                break;
            case SDL_MOUSEMOTION:
                // This motion is made up from a touch, and the finger events already carry it.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                raw.MouseMove(PointToScreen(e.motion.windowID, e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
                raw.FingerDown(FingerIdOf(e.tfinger.fingerId, true),
                               NormalToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: {
                const int id = FingerIdOf(e.tfinger.fingerId, false);
                if (id >= 0) raw.FingerMove(id, NormalToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int id = FingerIdOf(e.tfinger.fingerId, false);
                if (id >= 0) raw.FingerUp(id, NormalToScreen(e.tfinger.windowID, e.tfinger.x, e.tfinger.y));
                // Forgotten only after FingerUp has used the id; the next touch may then get the
                // same one.
                ForgetFinger(e.tfinger.fingerId);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace eng
