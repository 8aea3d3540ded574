#pragma once
// Touches and keys of the current frame, read at step 2 from the input source.
//
//   for (int i = 0; i < eng::Input::touchCount(); ++i) {
//       eng::Touch t = eng::Input::GetTouch(i);   // t.phase, t.position (pixels, bottom-left)
//   }
//   if (eng::Input::GetKeyDown(eng::Key::Escape)) ...
//
// Touches are ordered by first contact. Each frame a touch is Began (the frame it landed),
// Moved (its position changed), Stationary (held still), Ended (lifted: delivered in that frame,
// then gone) or Cancelled (likewise). A touch that lands and lifts within one frame is delivered
// as Began, and as Ended in the next frame, so no tap is lost.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/raw_input.h"
#include "engine/base/math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = -1;
    TouchPhase phase = TouchPhase::Cancelled;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame; zero in the frame it began
};

struct Input {
    // Touches of the world: those that no UI element took.
    static int touchCount();
    // The i-th touch of this frame; a default Touch (and a log line) when i is out of range.
    static Touch GetTouch(int index);
    // Every touch, the ones UI elements took included (for the UI's pointer routing).
    static int allTouchCount();
    static Touch GetAnyTouch(int index);
    // A UI element took this finger: it is no touch of the world until it lifts.
    static void ClaimTouch(int fingerId);
    static bool TouchClaimed(int fingerId);

    // Text typed (or pasted) during this frame, UTF-8; and the wheel's turn in notches.
    static const std::string& inputString();
    // Paths of the files dropped onto the window during this frame, in order.
    static const std::vector<std::string>& droppedFiles();
    static Vec2 mouseScrollDelta();

    static bool GetKey(Key key);      // held
    static bool GetKeyDown(Key key);  // pressed during this frame
    static bool GetKeyUp(Key key);    // released during this frame

    // Primary mouse button (button 0; other buttons read as not pressed) and pointer position.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();  // screen pixels, origin bottom-left

    // Where the desktop has no touch screen: the primary mouse button also acts as the finger
    // kMouseFingerId, so play reads one touch either way.
    static constexpr int kMouseFingerId = -1;
    static void SetMouseAsTouch(bool on);

    // The source read each frame; none: no touches, no keys. Replaced by engine teardown.
    static void SetInputSource(std::unique_ptr<InputSource> source);
    static InputSource* source();
};

}  // namespace eng
